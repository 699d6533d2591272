#!/bin/sh
# Configures SOURCE as "./setup.sh run" does, with OpenCV hidden, in a scratch folder, and
# checks that the program is a target and no test is.
# Usage: run_mode.sh CMAKE SOURCE
set -eu
cmake=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
hidden="/usr/include/opencv4;/usr/include/x86_64-linux-gnu/opencv4;/usr/lib/x86_64-linux-gnu/cmake/opencv4"
if ! "$cmake" -S "$source" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_DISABLE_FIND_PACKAGE_OpenCV=ON "-DCMAKE_IGNORE_PATH=$hidden" >"$scratch.log" 2>&1; then
    cat "$scratch.log"
    rm -f "$scratch.log"
    echo "run mode does not configure without OpenCV" >&2
    exit 1
fi
rm -f "$scratch.log"
targets=$("$cmake" --build "$scratch" --target help)
echo "$targets" | grep -q '^tintabel:' || { echo "run mode has no tintabel target" >&2; exit 1; }
if echo "$targets" | grep -E '(^|_)tst_|bench_|testsupport'; then
    echo "run mode configures test or benchmark targets (above)" >&2
    exit 1
fi
echo "run mode configures the program alone"
