#!/usr/bin/env bash
# Pictures of a scene from a place, in the real window under Xvfb (the test shell, 1280x720):
#   tools/scene_shot.sh OUT.png X,Y,Z,YAW [SECONDS...]
# The scene is "03 Main Scene" unless KV_SHOT_SCENE names another.
# One picture per time given (seconds after the window opens; default 14): with several times the
# pictures are OUT-1.png, OUT-2.png, ... Extra page-script lines may come on stdin (for example
# window.kvLightsPerObject = 2; to try a light cap).
set -euo pipefail
out=$1 at=$2
shift 2
times=("${@:-14}")
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shell="$root/build/bin/karvaleescapedesktop_testshell"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
{
    echo "if (document.getElementById(\"game-canvas\")) { window.kvStartScene = \"${KV_SHOT_SCENE:-03 Main Scene}\"; window.kvStartAt = \"$at\"; }"
    [ -t 0 ] || cat
} >"$tmp/place.js"
shots=""
elapsed=0
for i in "${!times[@]}"; do
    name=$out
    [ ${#times[@]} -gt 1 ] && name="${out%.png}-$((i + 1)).png"
    shots+="sleep $(awk -v t="${times[$i]}" -v e="$elapsed" 'BEGIN {print t - e}'); import -window root \"$name\"; echo \"$name\"; "
    elapsed=${times[$i]}
done
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
    \"$shell\" 1280x720 --script \"$tmp/place.js\" >\"$tmp/log\" 2>&1 &
    pid=\$!
    $shots
    kill \$pid; wait \$pid 2>/dev/null || true"
