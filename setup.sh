#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), builds Tintabel, then starts it or runs the tests.
#   ./setup.sh run    build and start the program
#   ./setup.sh test   build and run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2;; esac

packages=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libsqlite3-dev libcurl4-openssl-dev
  qt6-qpa-plugins)
if [ "$mode" = test ]; then
  packages+=(libopencv-imgproc-dev libopencv-imgcodecs-dev poppler-utils libbenchmark-dev python3-pil python3-numpy
    tinyproxy xvfb xauth openbox x11-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  # The tests start tinyproxy themselves; the system service the package brings is not wanted.
  if [[ " ${missing[*]} " == *" tinyproxy "* ]]; then
    if [ -d /run/systemd/system ]; then
      $sudo systemctl disable --now tinyproxy.service >/dev/null 2>&1 || true
    else
      $sudo service tinyproxy stop >/dev/null 2>&1 || true
      $sudo update-rc.d tinyproxy disable >/dev/null 2>&1 || true
    fi
  fi
fi

build=build
if [ "$mode" = run ]; then
  # The program alone: no test is configured or built.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target tintabel
  exec "$build/bin/tintabel"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTABEL_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
