#!/bin/sh
# Fetches the Fluent Emoji Flat (MIT) and Noto Emoji (Apache-2.0) icon sets into DIR (default /work/cache/npm).
# Point TINTABEL_EMOJI_JSON at DIR/node_modules/@iconify-json/fluent-emoji-flat/icons.json
# when it is not the default place.
set -e
DIR="${1:-/work/cache/npm}"
npm install --prefix "$DIR" --no-save @iconify-json/fluent-emoji-flat@1.2.6 @iconify-json/noto@1.2.9
