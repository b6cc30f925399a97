#!/usr/bin/env bash
# Start-up figures of the shell under Xvfb, printed, not judged: process start to the first
# painted page (the "Loading KARVALE ESCAPE..." text), over a few runs of the window test.
# The time to the engine's first frame is to be added beside it once the engine draws.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs=${1:-3}
for ((i = 1; i <= runs; ++i)); do
    xvfb-run -a -s "-screen 0 1920x1080x24" "$here/e2e_window_tests" \
        --gtest_filter='*OpensOneWindow*' 2>/dev/null | grep -E "^text overlay first seen" | sed "s/^/run $i: /"
done
