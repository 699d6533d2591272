#!/bin/sh
# Fetches the MIT-licensed Fluent Emoji Flat icon set into DIR (default /work/cache/npm).
# Point TINTABEL_EMOJI_JSON at DIR/node_modules/@iconify-json/fluent-emoji-flat/icons.json
# when it is not the default place.
set -e
DIR="${1:-/work/cache/npm}"
npm install --prefix "$DIR" @iconify-json/fluent-emoji-flat
