#!/bin/bash
# Prints the size of the generated art before and after gzip, in total and per kind, as the game's
# data container will carry it (one gzip stream over all files). Usage: art_size.sh [ART_DIR]
set -euo pipefail
dir=${1:-build/native/art}
[ -f "$dir/manifest.txt" ] || { echo "no manifest in $dir (build the kv_art target first)" >&2; exit 1; }
printf '%-9s %6s %12s %12s\n' kind files raw gzip-9
for kind in texture sprite clip font page icon; do
    mapfile -t files < <(awk -F'\t' -v k="$kind" '$1==k {print $3}' "$dir/manifest.txt")
    [ ${#files[@]} -gt 0 ] || continue
    raw=$(cd "$dir" && cat "${files[@]}" | wc -c)
    gz=$(cd "$dir" && cat "${files[@]}" | gzip -9 | wc -c)
    printf '%-9s %6d %12d %12d\n' "$kind" ${#files[@]} "$raw" "$gz"
done
mapfile -t all < <(awk -F'\t' '!/^#/ {print $3}' "$dir/manifest.txt")
raw=$(cd "$dir" && cat "${all[@]}" | wc -c)
gz=$(cd "$dir" && cat "${all[@]}" | gzip -9 | wc -c)
printf '%-9s %6d %12d %12d  (%.2f MB compressed)\n' total ${#all[@]} "$raw" "$gz" "$(echo "$gz / 1048576" | bc -l)"
