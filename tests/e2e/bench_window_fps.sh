#!/usr/bin/env bash
# Frame rate of the real window under Xvfb, printed, not judged: the game page's animation-frame
# intervals (scene 0 of the build list) beside a clear-only page's in the same run, which is the
# ceiling the web view's compositing leaves on this machine's software GL. Prints frames per
# second, the worst frame, the ratio to the ceiling, the web process's CPU time per frame and its
# memory (PSS) after a minute. Other programs on the machine move the frame rates (the rasterizer
# needs the cores); the ratio and the CPU time per frame are what to compare between builds.
#   bench_window_fps [RUNS]   (default 1; each run takes about two minutes)
# Environment: KV_BENCH_SIZE (default 1280x720), KV_BENCH_SECONDS (frame window, default 20),
# KV_BENCH_MEMORY_AT (seconds after start for PSS, default 60), KV_BENCH_GAME_ARGS (more test-shell
# options for the game run, e.g. "--render-scale 0.5").
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shell="$here/karvaleescapedesktop_testshell"
runs=${1:-1}
size=${KV_BENCH_SIZE:-1280x720}
window=${KV_BENCH_SECONDS:-20}
memory_at=${KV_BENCH_MEMORY_AT:-60}
warmup=6  # seconds of frames dropped after the page first draws (shader warm-up, first uploads)
[ -x "$shell" ] || { echo "bench_window_fps: $shell is missing" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "bench_window_fps: xvfb-run is missing" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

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

# CPU seconds (user + system) used so far by the web processes below $1.
web_cpu_seconds() {
    local ticks=0 pid
    for pid in $(web_processes "$1"); do
        ticks=$((ticks + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)))
    done
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}'
}

# Ends the shell below xvfb-run $1 (xvfb-run then stops its server), then anything left.
stop() {
    local pids
    pids=$(tree "$1")
    pkill -TERM -P "$1" -f karvaleescapedesktop_testshell 2>/dev/null
    for _ in 1 2 3 4 5 6; do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.5
    done
    # shellcheck disable=SC2086  # one pid a word
    kill -KILL $pids 2>/dev/null
    wait "$1" 2>/dev/null
}

# One page: runs the shell for the frame window and the memory moment, then prints
# "FPS WORST_MS PSS_MB CPU_MS_PER_FRAME" from its probe lines and the web process's CPU time
# over the frame window.
measure() {
    local log="$out/$1.log"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$shell" "$size" --frame-probe "${@:2}" >"$log" 2>&1 &
    local runner=$!
    # The frame window starts with the probe line after the warm-up.
    local first=$((warmup / 2 + 1)) last=$(((warmup + window) / 2 + 1)) cpu0="" cpu1="" have
    local started=$SECONDS
    while [ $((SECONDS - started)) -lt 120 ]; do
        have=$(grep -c '\[fps\] frames' "$log" || true)
        if [ -z "$cpu0" ] && [ "$have" -ge "$first" ]; then cpu0=$(web_cpu_seconds "$runner"); fi
        if [ "$have" -ge "$last" ]; then cpu1=$(web_cpu_seconds "$runner"); break; fi
        sleep 0.5
    done
    local rest=$((memory_at - (SECONDS - started)))
    if [ "$rest" -gt 0 ]; then sleep "$rest"; fi
    local pss
    pss=$(web_pss "$runner")
    stop "$runner"
    grep -o '\[fps\] frames [0-9]* mean_ms [0-9.]* worst_ms [0-9.]*' "$log" |
        awk -v skip="$first" -v keep=$((last - first)) -v pss="$pss" -v cpu0="${cpu0:-0}" -v cpu1="${cpu1:-0}" '
            NR > skip && NR <= skip + keep { frames += $3; ms += $3 * $5; if ($7 > worst) worst = $7 }
            END {
                if (frames == 0) { printf "0 0 %.0f 0\n", pss / 1024; exit }
                printf "%.1f %.0f %.0f %.1f\n", 1000 * frames / ms, worst, pss / 1024, 1000 * (cpu1 - cpu0) / frames
            }'
}

echo "window $size, Xvfb software GL; frames over ${window} s after ${warmup} s; PSS at ${memory_at} s"
for ((i = 1; i <= runs; ++i)); do
    read -r cfps cworst cpss ccpu < <(measure "clear-$i" --clear-only)
    # shellcheck disable=SC2086  # the options are meant to split
    read -r gfps gworst gpss gcpu < <(measure "game-$i" ${KV_BENCH_GAME_ARGS:-})
    awk -v i="$i" -v cf="$cfps" -v cw="$cworst" -v cp="$cpss" -v cc="$ccpu" -v gf="$gfps" -v gw="$gworst" -v gp="$gpss" -v gc="$gcpu" 'BEGIN {
        printf "run %d: clear-only page  %5.1f fps, worst %4d ms, web process %5.1f CPU ms/frame, PSS %4d MB\n", i, cf, cw, cc, cp
        printf "run %d: scene 0          %5.1f fps, worst %4d ms, web process %5.1f CPU ms/frame, PSS %4d MB;" \
               " %.2f of the ceiling, %.2fx its PSS\n", i, gf, gw, gc, gp, (cf > 0 ? gf / cf : 0), (cp > 0 ? gp / cp : 0)
    }'
    echo "run $i: machine load average $(cut -d' ' -f1 /proc/loadavg)"
done
