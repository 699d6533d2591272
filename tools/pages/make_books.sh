#!/bin/sh
# Regenerates every Resources/CB*.cb. Needs rsvg-convert, python3-pil, python3-numpy,
# python3-scipy and the Fluent Emoji Flat icons (see fetch_emoji.sh).
set -e
cd "$(dirname "$0")/../.."
exec /usr/bin/python3 tools/pages/make_books.py "$@"
