#!/bin/sh
# Rebuilds every song-panel resource (21 note clips, 8 song-button pictures, 2 masks)
# into Resources/ of this source tree from assets/notes/.
set -e
here=$(dirname "$0")
/usr/bin/python3 "$here/make_notes.py"
/usr/bin/python3 "$here/../songbuttons/make_songbuttons.py" "$@"
