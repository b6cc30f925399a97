#!/usr/bin/env bash
# Start-up of the shell under Xvfb, printed, not judged. In one run, on one X server: the bare
# view (the same shell whose front page is replaced by one WebGL2 canvas that only clears) to its
# first presented WebGL2 frame, then the real window to the engine's first presented frame of
# scene 0, with every stage between (front page, game page, each build file's fetch through the
# app scheme, the loader's "engine started"), all in milliseconds after the process started, and
# the ratio of the two first frames; at the end the medians over all runs (this machine is shared
# and one run can be far off).
#   bench_shell_startup [RUNS] [SHELL...]   (default 3 runs of the test shell beside this script)
# With several shells (an A/B comparison of two builds), every run starts the bare view and then
# each shell in turn, so that they share the machine's load; the figures are printed per shell.
# KV_BENCH_CORES (default "all 2") names the passes: all the machine's cores, or a count of cores
# the whole run (X server, shell, web processes) is pinned to with taskset.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs=${1:-3}
shift $(($# > 0 ? 1 : 0))
shells=("$@")
((${#shells[@]} > 0)) || shells=("$here/karvaleescapedesktop_testshell")
for shell in "${shells[@]}"; do
    [ -x "$shell" ] || { echo "bench_shell_startup: $shell is missing" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "bench_shell_startup: xvfb-run is missing" >&2; exit 1; }

if [ -z "${KV_BENCH_INSIDE_X:-}" ]; then
    for cores in ${KV_BENCH_CORES:-all 2}; do
        if [ "$cores" = all ]; then
            echo "== all $(nproc) cores"
            KV_BENCH_INSIDE_X=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$runs" "${shells[@]}"
        else
            # The first $cores processors this process may run on.
            cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
                awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }' | head -n "$cores" | paste -sd,)
            echo "== pinned to $cores cores ($cpus)"
            KV_BENCH_INSIDE_X=1 taskset -c "$cpus" xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$runs" "${shells[@]}"
        fi
    done
    exit 0
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Starts the shell $1 with the given options and waits (60 s at most) for the stage $2; prints
# "STAGE MS_AFTER_START" for every stage line seen. Returns 1 when the stage never came.
start_until() {
    local shell=$1 until=$2; shift 2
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

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for ((k = 0; k < ${#shells[@]}; ++k)); do : >"$out/bares.$k"; : >"$out/reals.$k"; : >"$out/pages.$k"; : >"$out/stages.$k"; done
for ((i = 1; i <= runs; ++i)); do
    bare=$(start_until "${shells[0]}" bare-first-frame --clear-only) || { echo "run $i: the bare view never drew"; continue; }
    bare_ms=$(awk '/^bare-first-frame /{ print $2 }' <<<"$bare")
    echo "run $i: bare view first WebGL2 frame ${bare_ms} ms after process start"
    for ((k = 0; k < ${#shells[@]}; ++k)); do
        tag="run $i"
        ((${#shells[@]} > 1)) && tag="run $i, ${shells[k]}"
        real=$(start_until "${shells[k]}" engine-first-frame) || { echo "$tag: the engine never drew"; echo "$real"; continue; }
        awk '{ print $NF, $0 }' <<<"$real" | sort -n | cut -d' ' -f2- |
            awk -v tag="$tag" '{ ms = $NF; $NF = ""; printf "%s:   %-46s %6d ms\n", tag, $0, ms }'
        real_ms=$(awk '/^engine-first-frame /{ print $2 }' <<<"$real")
        awk -v r="$real_ms" -v b="$bare_ms" -v tag="$tag" \
            'BEGIN { printf "%s: engine first frame %d ms = %.2f x the bare view\n", tag, r, r / b }'
        page_ms=$(awk '/^front-page-navigation /{ print $2 }' <<<"$real")
        echo "$tag: front page to the engine's first frame $((real_ms - page_ms)) ms (the part the web view's own start does not set)"
        echo "$bare_ms" >>"$out/bares.$k"
        echo "$real_ms" >>"$out/reals.$k"
        echo "$((real_ms - page_ms))" >>"$out/pages.$k"
        awk -v p="$page_ms" '{ ms = $NF; $NF = ""; sub(/ $/, ""); printf "%s\t%d\n", $0, ms - p }' <<<"$real" >>"$out/stages.$k"
    done
done
for ((k = 0; k < ${#shells[@]}; ++k)); do
    mapfile -t bares <"$out/bares.$k"
    mapfile -t reals <"$out/reals.$k"
    mapfile -t pages <"$out/pages.$k"
    ((${#reals[@]} > 0)) || continue
    ((${#shells[@]} > 1)) && echo "${shells[k]}:"
    awk -v b="$(median "${bares[@]}")" -v r="$(median "${reals[@]}")" -v n="${#reals[@]}" \
        'BEGIN { printf "median of %d runs: bare view %d ms, engine first frame %d ms = %.2f x the bare view\n", n, b, r, r / b }'
    # The ratio of each run's own pair, whose median is steadier than the ratio of the medians
    # when the machine's load drifts between runs.
    paste "$out/reals.$k" "$out/bares.$k" | awk '{ print $1 / $2 }' | sort -n |
        awk '{ v[NR] = $1 } END { printf "median of the %d runs'"'"' own ratios: %.2f\n", NR, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    echo "median of ${#pages[@]} runs: front page to the engine's first frame $(median "${pages[@]}") ms"
    # Each stage's median after the front page's navigation: on a busy machine the stages of one
    # run drift together, the medians of each stage show where the time goes.
    echo "median of each stage after the front page's navigation:"
    sort -t$'\t' -k1,1 -k2,2n "$out/stages.$k" |
        awk -F'\t' '{ v[$1] = v[$1] " " $2; n[$1]++ }
            END { for (s in v) { split(substr(v[s], 2), a, " "); m = n[s] % 2 ? a[(n[s] + 1) / 2] : (a[n[s] / 2] + a[n[s] / 2 + 1]) / 2
                                 printf "%d\t%s\n", m, s } }' |
        sort -n | awk -F'\t' '{ printf "  %-46s %6d ms\n", $2, $1 }'
done
