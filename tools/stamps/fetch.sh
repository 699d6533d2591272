#!/usr/bin/env bash
# Makes sure the emoji drawings are in an npm cache folder and prints the path of
# their icons.json.
#   tools/stamps/fetch.sh [CACHE_DIR]
# CACHE_DIR defaults to $TINTABEL_NPM_CACHE, else ~/.cache/tintabel/npm.
set -euo pipefail

package=@iconify-json/fluent-emoji-flat
version=1.2.6
dir=${1:-${TINTABEL_NPM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tintabel/npm}}
icons=$dir/node_modules/$package/icons.json

if [ ! -f "$icons" ]; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-save --no-audit --no-fund "$package@$version" >&2
fi
[ -f "$icons" ] || { echo "fetch.sh: $icons is missing after npm install" >&2; exit 1; }

have=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' \
  "$dir/node_modules/$package/package.json")
if [ "$have" != "$version" ]; then
  echo "fetch.sh: note: $package is $have in $dir, the stamps were made from $version" >&2
fi
echo "$icons"
