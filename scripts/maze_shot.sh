#!/usr/bin/env bash
# A picture of the main scene from a place, in the real window under Xvfb (the test shell, 1280x720):
#   scripts/maze_shot.sh OUT.png X,Y,Z,YAW [SECONDS]   (default: 14 s after start, then the picture)
# Extra page script lines may come on stdin (e.g. to try a light cap: window.kvLightsPerObject = 2;).
set -euo pipefail
out=$1 at=$2 wait=${3:-14}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shell="$root/build/bin/karvaleescapedesktop_testshell"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
{
    echo "if (document.getElementById(\"game-canvas\")) { window.kvStartScene = \"03 Main Scene\"; window.kvStartAt = \"$at\"; }"
    [ -t 0 ] || cat
} >"$tmp/place.js"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
    \"$shell\" 1280x720 --script \"$tmp/place.js\" >\"$tmp/log\" 2>&1 &
    pid=\$!
    sleep $wait
    import -window root \"$out\"
    kill \$pid; wait \$pid 2>/dev/null || true"
echo "$out"
