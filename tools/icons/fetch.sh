#!/bin/sh
# Installs the two icon sets that make_icons.py draws from, unless they are there already.
#   tools/icons/fetch.sh [CACHE_DIR]      (default: /work/cache/npm-icons)
# A folder of its own: an npm install without a package.json removes the packages it does
# not name, so a cache shared with the book pages' sets would lose them.
# Prints the node_modules folder to pass to make_icons.py --npm.
set -eu
cache=${1:-/work/cache/npm-icons}
mods="$cache/node_modules"
need=""
[ -f "$mods/@iconify-json/fluent-emoji-flat/icons.json" ] || need="$need @iconify-json/fluent-emoji-flat@1.2.6"
[ -f "$mods/@tabler/icons/LICENSE" ] || need="$need @tabler/icons@3.56.0"
if [ -n "$need" ]; then
    mkdir -p "$cache"
    # shellcheck disable=SC2086
    npm install --prefix "$cache" --no-save --no-audit --no-fund $need >&2
fi
# The splash and banner letters use this font; without it the generator falls back to DejaVu.
if [ ! -f /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf ]; then
    echo "note: install the Debian package fonts-comic-neue for the splash lettering" >&2
fi
echo "$mods"
