#!/usr/bin/env bash
# Frame rate of the real window under Xvfb, printed, not judged: the game page's animation-frame
# intervals in named places beside a clear-only page's in the same run, which is the ceiling the
# web view's compositing leaves on this machine's software GL. Places: the demo room ("Demo"),
# the maze of "03 Main Scene" (the player put in a corridor by the page's start-point override),
# the intro (scene 0: its frames from the timeline on, which ends on the title) and, on request,
# the title alone ("01 MAIN MENU") and the first room of "03 Main Scene" ("room01"). In the places a
# player walks (demo, room01, maze) the pointer is captured as a player's is, by a click, and the mouse
# keeps moving a few pixels to and fro through the frame window. Prints frames per second, the worst frame, the ratio to
# the ceiling, the CPU time per frame of the web process and of the whole window (shell, web and
# network processes, X server) and the web process's memory (PSS) after a minute. Other programs on
# the machine move the frame rates (the rasterizer needs the cores); the ratio and the CPU time per
# frame are what to compare between builds.
#   bench_window_fps [RUNS]   (default 1; each run takes about four minutes)
# Environment: KV_BENCH_SIZE (default 1280x720), KV_BENCH_SECONDS (frame window, default 20),
# KV_BENCH_MEMORY_AT (seconds after start for PSS, default 60), KV_BENCH_POINTER ("captured", the
# default, "free", or both: "captured free" measures each walking place both ways), KV_BENCH_MEMORY_DETAIL (any value:
# each place's PSS by mapping beside the bare view's: anonymous memory, heap, each library's code),
# KV_BENCH_GAME_ARGS (more test-shell
# options for the game runs, e.g. "--render-scale 0.75" to pin the 3D scene's scale, which otherwise
# follows the frame rate between 0.4 and 0.75), KV_BENCH_PLACES (default "demo maze intro"; also "title"),
# KV_BENCH_LIGHTS (e.g. "1 2 4 8": the maze again with at most that many lights per object, no
# memory wait, to price a light), KV_BENCH_PAGE_JS (page-script lines added for every game page, e.g.
# "window.kvDepthPrepass = false;" to try a renderer switch). Variables of the web view (WEBKIT_*)
# pass through to the window.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shell="$here/karvaleescapedesktop_testshell"
runs=${1:-1}
size=${KV_BENCH_SIZE:-1280x720}
window=${KV_BENCH_SECONDS:-20}
memory_at=${KV_BENCH_MEMORY_AT:-60}
warmup=12  # seconds of frames dropped after the page first draws (shader warm-up, first uploads)
[ -x "$shell" ] || { echo "bench_window_fps: $shell is missing" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "bench_window_fps: xvfb-run is missing" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# The places: a user script for the game page that picks the scene and the start point.
place_script() {
    local file="$out/place-$1.js"
    case "$1" in
        demo) echo 'if (document.getElementById("game-canvas")) window.kvStartScene = "Demo";' >"$file" ;;
        # A long corridor in the middle of the maze, looking west along it (the body 1 m above the floor).
        maze) echo 'if (document.getElementById("game-canvas")) { window.kvStartScene = "03 Main Scene"; window.kvStartAt = "80,6,-43,-90"; }' >"$file" ;;
        # Room 01 from the player's start, looking at the safes.
        room01) echo 'if (document.getElementById("game-canvas")) { window.kvStartScene = "03 Main Scene"; window.kvStartAt = "6,6,-13,0"; }' >"$file" ;;
        intro) echo '' >"$file" ;;
        # The title: its 3D floor and spot under the full-window backdrop panel and the logo.
        title) echo 'if (document.getElementById("game-canvas")) window.kvStartScene = "01 MAIN MENU";' >"$file" ;;
        *) echo "bench_window_fps: unknown place $1" >&2; return 1 ;;
    esac
    [ -n "${2:-}" ] && echo "if (document.getElementById(\"game-canvas\")) window.kvLightsPerObject = $2;" >>"$file"
    [ -n "${KV_BENCH_PAGE_JS:-}" ] && echo "if (document.getElementById(\"game-canvas\")) { $KV_BENCH_PAGE_JS }" >>"$file"
    echo "$file"
}

# The process $1 and all its descendants, one pid a line.
tree() {
    echo "$1"
    local child
    for child in $(pgrep -P "$1"); do tree "$child"; done
}

# The web processes below $1.
web_processes() {
    local pid
    for pid in $(tree "$1"); do
        grep -q WebKitWebProcess "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"
    done
}

# Sum of the PSS (kB) of the web processes below $1.
web_pss() {
    local total=0 pid
    for pid in $(web_processes "$1"); do
        total=$((total + $(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)))
    done
    echo "$total"
}

# The PSS (kB) of the web processes below $1 by mapping, one "KB GROUP" a line: "anonymous",
# "[heap]" and the like, and each file as "NAME code" (executable) or "NAME data".
web_pss_groups() {
    local pid
    for pid in $(web_processes "$1"); do cat "/proc/$pid/smaps" 2>/dev/null; done | awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            group = $6 == "" ? "anonymous" : $6
            if (group ~ /^\//) { sub(/.*\//, "", group); group = group ($2 ~ /x/ ? " code" : " data") }
            next
        }
        /^Pss:/ { kb[group] += $2 }
        END { for (g in kb) print kb[g], g }'
}

# Prints the groups of two runs side by side, in MB, the largest differences first: $1 the bare
# view's groups file, $2 the place's, $3 the place's name.
report_groups() {
    awk '
        NR == FNR { k = $1; $1 = ""; bare[substr($0, 2)] = k; next }
        { k = $1; $1 = ""; here[substr($0, 2)] = k }
        END {
            for (g in bare) if (!(g in here)) here[g] = 0
            for (g in here) {
                d = here[g] - bare[g]
                if (here[g] >= 1024 || bare[g] >= 1024) printf "%10.1f %10.1f %+10.1f   %s\n", bare[g] / 1024, here[g] / 1024, d / 1024, g
            }
        }' "$1" "$2" | sort -k3 -g -r | awk -v place="$3" 'NR == 1 { printf "    %10s %10s %10s   PSS by mapping, MB\n", "bare view", place, "difference" } { print "    " $0 }'
}

# CPU seconds (user + system) used so far by the web processes below $1, and by every process
# below it: "WEB ALL".
web_cpu_seconds() {
    local web=0 all=0 pid ticks
    for pid in $(tree "$1"); do
        ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
        all=$((all + ticks))
        grep -q WebKitWebProcess "/proc/$pid/cmdline" 2>/dev/null && web=$((web + ticks))
    done
    awk -v w="$web" -v a="$all" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f %.2f", w / hz, a / hz}'
}

# Ends the shell below xvfb-run $1 (xvfb-run then stops its server), then anything left.
stop() {
    local pids
    pids=$(tree "$1")
    pkill -TERM -f "^$shell" --parent "$(echo $pids | tr ' ' ',')" 2>/dev/null
    for _ in 1 2 3 4 5 6; do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.5
    done
    # shellcheck disable=SC2086  # one pid a word
    kill -KILL $pids 2>/dev/null
    wait "$1" 2>/dev/null
}

# Runs the shell ("$@") under the X server of xvfb-run; with $KV_BENCH_HOLD set, once the page draws
# (its first probe line in $KV_BENCH_LOG) it clicks the window's centre, which captures the pointer
# in a walking place, and then moves the mouse 6 px right and back every 40 ms, in one xdotool.
# A file, since xvfb-run's shell drops exported functions.
cat >"$out/hold-pointer" <<'HOLD'
#!/usr/bin/env bash
"$@" &
shell=$!
if [ -n "${KV_BENCH_HOLD:-}" ]; then
    while kill -0 "$shell" 2>/dev/null && ! grep -qs '\[fps\] frames' "$KV_BENCH_LOG"; do sleep 0.5; done
    moves=()
    for _ in $(seq 1500); do moves+=(mousemove_relative 6 0 sleep 0.02 mousemove_relative -- -6 0 sleep 0.02); done
    xdotool mousemove 640 360 click 1 sleep 1 "${moves[@]}" >/dev/null 2>&1 &
fi
wait "$shell"
HOLD
chmod +x "$out/hold-pointer"

# One page: runs the shell for the frame window and the memory moment ($2 seconds after start,
# 0: none), then prints "FPS WORST_MS PSS_MB WEB_CPU_MS_PER_FRAME ALL_CPU_MS_PER_FRAME SLOW" (SLOW: the
# frames over 50 ms, in thousandths of all frames) from its
# probe lines and the CPU time over the frame window.
measure() {
    local log="$out/$1.log" memory_at=$2
    KV_BENCH_HOLD="${KV_BENCH_HOLD:-}" KV_BENCH_LOG="$log" xvfb-run -a -s "-screen 0 1920x1080x24" "$out/hold-pointer" \
        "$shell" "$size" --frame-probe "${@:3}" >"$log" 2>&1 &
    local runner=$!
    # The frame window starts with the probe line after the warm-up.
    local first=$((warmup / 2 + 1)) last=$(((warmup + window) / 2 + 1)) cpu0="" cpu1="" have
    local started=$SECONDS
    while [ $((SECONDS - started)) -lt 120 ]; do
        have=$(grep -cs '\[fps\] frames' "$log" || true)
        have=${have:-0}
        if [ -z "$cpu0" ] && [ "$have" -ge "$first" ]; then cpu0=$(web_cpu_seconds "$runner"); fi
        if [ "$have" -ge "$last" ]; then cpu1=$(web_cpu_seconds "$runner"); break; fi
        sleep 0.5
    done
    local pss=0
    if [ "$memory_at" -gt 0 ]; then
        local rest=$((memory_at - (SECONDS - started)))
        if [ "$rest" -gt 0 ]; then sleep "$rest"; fi
        pss=$(web_pss "$runner")
        [ -n "${KV_BENCH_MEMORY_DETAIL:-}" ] && web_pss_groups "$runner" >"$out/$1.groups"
    fi
    stop "$runner"
    grep -o '\[fps\] frames [0-9]* mean_ms [0-9.]* worst_ms [0-9.]* over_50ms [0-9]*' "$log" |
        awk -v skip="$first" -v keep=$((last - first)) -v pss="$pss" -v cpu0="${cpu0:-0 0}" -v cpu1="${cpu1:-0 0}" '
            NR > skip && NR <= skip + keep { frames += $3; ms += $3 * $5; if ($7 > worst) worst = $7; slow += $9 }
            END {
                split(cpu0, a, " "); split(cpu1, b, " ")
                if (frames == 0) { printf "0 0 %.0f 0 0 0\n", pss / 1024; exit }
                printf "%.1f %.0f %.0f %.1f %.1f %.1f\n", 1000 * frames / ms, worst, pss / 1024,
                       1000 * (b[1] - a[1]) / frames, 1000 * (b[2] - a[2]) / frames, 1000 * slow / frames
            }'
}

# One result line: LABEL FPS WORST PSS WEB_CPU ALL_CPU SLOW against the ceiling's FPS and PSS.
report() {
    awk -v l="$1" -v f="$2" -v w="$3" -v p="$4" -v c="$5" -v a="$6" -v s="$7" -v cf="$8" -v cp="$9" 'BEGIN {
        printf "%-38s %5.1f fps (%.2f of the ceiling), worst %4d ms (%.1f of 1000 over 50), CPU ms/frame: web %5.1f, window %5.1f", \
               l, f, (cf > 0 ? f / cf : 0), w, s, c, a
        if (p > 0) printf ", PSS %4d MB (%.2fx the bare view)", p, (cp > 0 ? p / cp : 0)
        printf "\n"
    }'
}

echo "window $size, Xvfb software GL; frames over ${window} s after ${warmup} s; PSS at ${memory_at} s"
for ((i = 1; i <= runs; ++i)); do
    read -r cfps cworst cpss ccpu call cslow < <(measure "clear-$i" "$memory_at" --clear-only)
    report "run $i: clear-only (ceiling)" "$cfps" "$cworst" "$cpss" "$ccpu" "$call" "$cslow" "$cfps" "$cpss"
    for place in ${KV_BENCH_PLACES:-demo room01 maze intro}; do
        script=$(place_script "$place") || continue
        pointers=free
        case "$place" in demo | room01 | maze) pointers=${KV_BENCH_POINTER:-captured} ;; esac
        for pointer in $pointers; do
            label="$place" hold=""
            [ "$pointers" != free ] && label="$place, pointer $pointer"
            [ "$pointer" = captured ] && hold=1
            # shellcheck disable=SC2086  # the options are meant to split
            read -r gfps gworst gpss gcpu gall gslow < <(KV_BENCH_HOLD=$hold measure "$place-$pointer-$i" "$memory_at" --script "$script" ${KV_BENCH_GAME_ARGS:-})
            report "run $i: $label" "$gfps" "$gworst" "$gpss" "$gcpu" "$gall" "$gslow" "$cfps" "$cpss"
            if [ -n "$hold" ] && ! grep -qs '\[fps\] pointer captured' "$out/$place-$pointer-$i.log"; then
                echo "    (the click did not capture the pointer: the mouse moved a free pointer)"
            fi
            if [ -s "$out/clear-$i.groups" ] && [ -s "$out/$place-$pointer-$i.groups" ]; then
                report_groups "$out/clear-$i.groups" "$out/$place-$pointer-$i.groups" "$place"
            fi
        done
    done
    for lights in ${KV_BENCH_LIGHTS:-}; do
        script=$(place_script maze "$lights") || continue
        # shellcheck disable=SC2086
        read -r gfps gworst gpss gcpu gall gslow < <(measure "maze-lights$lights-$i" 0 --script "$script" ${KV_BENCH_GAME_ARGS:-})
        report "run $i: maze, <= $lights lights/object" "$gfps" "$gworst" 0 "$gcpu" "$gall" "$gslow" "$cfps" "$cpss"
    done
    echo "run $i: machine load average $(cut -d' ' -f1 /proc/loadavg)"
done
