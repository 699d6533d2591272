#!/usr/bin/env bash
# Regenerates Resources/Stamp*.png from assets/stamps/stamps.txt.
#   tools/stamps/generate.sh [CACHE_DIR] [--sheet SHEET.png]
# Needs /usr/bin/python3 with PIL and numpy, rsvg-convert and npm (Debian:
# python3-pil python3-numpy librsvg2-bin npm).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

cache=()
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then cache=("$1"); shift; fi
icons=$("$root/tools/stamps/fetch.sh" "${cache[@]}")

exec /usr/bin/python3 "$root/tools/stamps/make_stamps.py" \
  "$icons" "$root/assets/stamps/stamps.txt" "$root/Resources" "$@"
