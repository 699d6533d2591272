#!/bin/sh
# Regenerates every Resources/CB*.cb, the shape record, the provenance list and the credits.
# Needs rsvg-convert, python3-pil, python3-numpy, python3-scipy, python3-skimage, the
# openclipart-svg package and the icon sets (see fetch_emoji.sh).
set -e
cd "$(dirname "$0")/../.."
exec /usr/bin/python3 tools/pages/make_books.py "$@"
