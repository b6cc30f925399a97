#!/usr/bin/env bash
# Runs clang-tidy (14, with .clang-tidy) over the files listed in tools/tidy-clean.txt and fails,
# printing the findings, if any of them has one. The compile database comes from a configure-only
# folder, build/tidy, without the unity batches (whose database names only the batches).
#   tools/check-tidy.sh [FILE...]   the listed files, or the ones given
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tidy="${CLANG_TIDY:-$(command -v clang-tidy-14 || true)}"
if [[ -z "$tidy" ]]; then
    echo "error: clang-tidy-14 not found (make deps installs it)" >&2
    exit 2
fi
if (($# > 0)); then
    files=("$@")
else
    mapfile -t files < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tools/tidy-clean.txt)
fi
mkdir -p build
cmake --preset native -B build/tidy -DKV_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DKV_BIN_DIR="$PWD/build/tidy/bin" >build/tidy.log 2>&1 || {
    cat build/tidy.log >&2
    exit 2
}
findings="$(mktemp -d)"
trap 'rm -rf "$findings"' EXIT
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} sh -c '
    out=$("$1" -p build/tidy --quiet --extra-arg=-Wno-unknown-warning-option "$2" 2>&1)
    if printf "%s\n" "$out" | grep -qE "(warning|error):"; then
        printf "%s\n" "$out" >"$3/$(printf "%s" "$2" | tr / _)"
    fi' tidy "$tidy" {} "$findings"
if compgen -G "$findings/*" >/dev/null; then
    cat "$findings"/*
    echo "clang-tidy: $(ls "$findings" | wc -l) of ${#files[@]} files have findings" >&2
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
