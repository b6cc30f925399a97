#!/usr/bin/env bash
# Pictures of "03 Main Scene" from the real window (the test shell under its own Xvfb), one per
# place: room02_shots.sh OUT_DIR NAME=x,y,z,yaw [NAME=x,y,z,yaw ...]
# Environment: KV_SHOT_WAIT (seconds from start to the picture, default 35), KV_SHOT_DISPLAY (:77).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shell="$root/build/bin/karvaleescapedesktop_testshell"
out="$1"; shift
wait_s=${KV_SHOT_WAIT:-35}
display=${KV_SHOT_DISPLAY:-:77}
mkdir -p "$out"
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
sleep 2
for place in "$@"; do
    name="${place%%=*}"; at="${place#*=}"
    script="$(mktemp)"
    echo "if (document.getElementById(\"game-canvas\")) { window.kvStartScene = \"03 Main Scene\"; window.kvStartAt = \"$at\"; }" >"$script"
    DISPLAY="$display" "$shell" 1280x720 --script "$script" >"$out/$name.log" 2>&1 &
    pid=$!
    sleep "$wait_s"
    import -display "$display" -window root "$out/$name.png"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    rm -f "$script"
    echo "$out/$name.png"
done
kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
