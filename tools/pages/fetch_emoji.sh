#!/bin/sh
# Fetches the icon sets the pages are drawn from into DIR (default /work/cache/npm): Fluent
# Emoji Flat and High Contrast (MIT), Noto Emoji (Apache-2.0) and OpenMoji (CC BY-SA 4.0; the
# openmoji package is fetched for its licence text and the designer of each drawing). Point
# TINTABEL_EMOJI_NPM at DIR/node_modules when it is not the default place.
set -e
DIR="${1:-/work/cache/npm}"
npm install --prefix "$DIR" --no-save --no-audit --no-fund @iconify-json/fluent-emoji-flat@1.2.6 \
    @iconify-json/noto@1.2.9 @iconify-json/fluent-emoji-high-contrast@1.2.6 \
    @iconify-json/openmoji@1.2.29 openmoji@17.0.0
