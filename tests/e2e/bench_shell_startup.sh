#!/usr/bin/env bash
# Start-up figures of the shell under Xvfb, printed, not judged, over a few runs of the window
# tests: process start to the first painted page (the "Loading KARVALE ESCAPE..." text), and
# process start to the loader's "engine started" (when a web build is embedded; measured by
# polling the console every 100 ms). The engine's first drawn frame is to be added beside them.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs=${1:-3}
for ((i = 1; i <= runs; ++i)); do
    xvfb-run -a -s "-screen 0 1920x1080x24" "$here/e2e_window_tests" \
        --gtest_filter='*OpensOneWindow*:*LoaderStreams*' 2>/dev/null |
        grep -E "^(text overlay first seen|engine started)" | sed "s/^/run $i: /"
done
