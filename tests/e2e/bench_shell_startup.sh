#!/usr/bin/env bash
# Start-up of the shell under Xvfb, printed, not judged. In one run, on one X server: the bare
# view (the same shell whose front page is replaced by one WebGL2 canvas that only clears) to its
# first presented WebGL2 frame, then the real window to the engine's first presented frame of
# scene 0, with every stage between (front page, game page, each build file's fetch through the
# app scheme, the loader's "engine started"), all in milliseconds after the process started, and
# the ratio of the two first frames; at the end the medians over all runs (this machine is shared
# and one run can be far off).
#   bench_shell_startup [RUNS]   (default 3; pairs of bare and real starts)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shell="$here/karvaleescapedesktop_testshell"
runs=${1:-3}
[ -x "$shell" ] || { echo "bench_shell_startup: $shell is missing" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "bench_shell_startup: xvfb-run is missing" >&2; exit 1; }

if [ -z "${KV_BENCH_INSIDE_X:-}" ]; then
    KV_BENCH_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Starts the shell with the given options and waits (60 s at most) for the stage $1; prints
# "STAGE MS_AFTER_START" for every stage line seen. Returns 1 when the stage never came.
start_until() {
    local until=$1; shift
    local log="$out/run.log"
    local started pid
    started=$(date +%s%3N)
    "$shell" --startup-probe "$@" >"$log" 2>&1 &
    pid=$!
    local waited=0
    until grep -q "^CONSOLE LOG \[startup\] $until " "$log" 2>/dev/null || ((waited >= 600)); do
        sleep 0.1
        ((++waited))
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    sed -n 's/^CONSOLE LOG \[startup\] \(.*\) \([0-9]*\)$/\1 \2/p' "$log" |
        awk -v t0="$started" '{ ms = $NF - t0; $NF = ""; sub(/ $/, ""); printf "%s %d\n", $0, ms }'
    grep -q "^CONSOLE LOG \[startup\] $until " "$log"
}

bares=() reals=() pages=()
for ((i = 1; i <= runs; ++i)); do
    bare=$(start_until bare-first-frame --clear-only) || { echo "run $i: the bare view never drew"; continue; }
    real=$(start_until engine-first-frame) || { echo "run $i: the engine never drew"; echo "$real"; continue; }
    bare_ms=$(awk '/^bare-first-frame /{ print $2 }' <<<"$bare")
    echo "run $i: bare view first WebGL2 frame ${bare_ms} ms after process start"
    awk '{ print $NF, $0 }' <<<"$real" | sort -n | cut -d' ' -f2- |
        awk '{ ms = $NF; $NF = ""; printf "run '"$i"':   %-46s %6d ms\n", $0, ms }'
    real_ms=$(awk '/^engine-first-frame /{ print $2 }' <<<"$real")
    awk -v r="$real_ms" -v b="$bare_ms" -v i="$i" \
        'BEGIN { printf "run %d: engine first frame %d ms = %.2f x the bare view\n", i, r, r / b }'
    page_ms=$(awk '/^front-page-navigation /{ print $2 }' <<<"$real")
    echo "run $i: front page to the engine's first frame $((real_ms - page_ms)) ms (the part the web view's own start does not set)"
    bares+=("$bare_ms") reals+=("$real_ms") pages+=("$((real_ms - page_ms))")
    awk -v p="$page_ms" '{ ms = $NF; $NF = ""; sub(/ $/, ""); printf "%s\t%d\n", $0, ms - p }' <<<"$real" >>"$out/stages.tsv"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
if ((${#bares[@]} > 0)); then
    awk -v b="$(median "${bares[@]}")" -v r="$(median "${reals[@]}")" -v n="${#bares[@]}" \
        'BEGIN { printf "median of %d runs: bare view %d ms, engine first frame %d ms = %.2f x the bare view\n", n, b, r, r / b }'
    echo "median of ${#pages[@]} runs: front page to the engine's first frame $(median "${pages[@]}") ms"
    # Each stage's median after the front page's navigation: on a busy machine the stages of one
    # run drift together, the medians of each stage show where the time goes.
    echo "median of each stage after the front page's navigation:"
    sort -t$'\t' -k1,1 -k2,2n "$out/stages.tsv" |
        awk -F'\t' '{ v[$1] = v[$1] " " $2; n[$1]++ }
            END { for (s in v) { split(substr(v[s], 2), a, " "); m = n[s] % 2 ? a[(n[s] + 1) / 2] : (a[n[s] / 2] + a[n[s] / 2 + 1]) / 2
                                 printf "%d\t%s\n", m, s } }' |
        sort -n | awk -F'\t' '{ printf "  %-46s %6d ms\n", $2, $1 }'
fi
