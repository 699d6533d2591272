#!/bin/sh
# Runs a test program on the real xcb platform: a 1920x1080 Xvfb screen of its own with
# openbox as the window manager. Both end with it, and openbox's log goes to a scratch
# folder removed afterwards.
# Usage: run_on_x.sh PROGRAM [options]
exe=${1:?usage: run_on_x.sh PROGRAM [options]}
shift
cache=$(mktemp -d) || exit 1
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
    XDG_CACHE_HOME="$0" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill $wm 2>/dev/null
    wait $wm 2>/dev/null
    exit $status' "$cache" "$exe" "$@"
status=$?
rm -rf "$cache"
exit $status
