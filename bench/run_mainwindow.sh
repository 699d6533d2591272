#!/bin/sh
# Runs bench_mainwindow on a 1920x1080 and a 3840x2160 X screen (Xvfb with a window manager),
# one process per size; the peak memory is taken in a process of its own at each size.
# Usage: bench/run_mainwindow.sh BUILD_DIR [benchmark options]
set -e
build=${1:?usage: run_mainwindow.sh BUILD_DIR [options]}
shift
for size in 1920x1080 3840x2160; do
    echo "=== screen $size"
    xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
        openbox >/dev/null 2>&1 &
        wm=$!
        sleep 1
        QT_QPA_PLATFORM=xcb "$0" --benchmark_counters_tabular=true \
            --benchmark_filter="^BM_(Open|Bucket|Textured|Crayon|Stamp|PageStep)" "$@" &&
        QT_QPA_PLATFORM=xcb "$0" --benchmark_counters_tabular=true --benchmark_filter=PeakMemory "$@"
        status=$?
        kill $wm
        exit $status' "$build/bin/bench_mainwindow" "$@"
done
