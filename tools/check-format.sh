#!/usr/bin/env bash
# Checks (or with --fix rewrites) the layout of every tracked C++ file against .clang-format.
#   tools/check-format.sh          list the files clang-format would change, show the change, exit 1
#   tools/check-format.sh --fix    rewrite those files in place
# Each file takes its style from the nearest .clang-format above it. Only clang-format 14 is
# accepted: other versions lay out the same file differently, so their verdict means nothing here.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=0
case "${1:-}" in
    --fix) fix=1 ;;
    "") ;;
    *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

clang_format="${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}"
if [[ -z "$clang_format" ]]; then
    echo "error: clang-format-14 not found (make deps installs it)" >&2
    exit 2
fi
version="$("$clang_format" --version)"
if [[ ! "$version" =~ version\ 14\. ]]; then
    echo "error: $clang_format is not clang-format 14: $version" >&2
    exit 2
fi

# Tracked C++ sources, without test data (fixtures are inputs, kept as they were written).
mapfile -d '' files < <(git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' '*.inl' \
    ':(exclude)**/fixtures/**')
if ((${#files[@]} == 0)); then
    echo "error: no C++ files found (not a git checkout?)" >&2
    exit 2
fi

if ((fix)); then
    printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$clang_format" -i --style=file
    exit 0
fi

# One line per file that would change; clang-format's own verdict, not a guess from a diff.
mapfile -t changed < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" sh -c \
        '"$0" --dry-run -Werror --ferror-limit=1 --style=file "$1" >/dev/null 2>&1 || echo "$1"' \
        "$clang_format" | sort)

if ((${#changed[@]} == 0)); then
    echo "format: ${#files[@]} files match .clang-format"
    exit 0
fi
for f in "${changed[@]}"; do
    "$clang_format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - || true
done
echo
echo "format: ${#changed[@]} of ${#files[@]} files differ from .clang-format:"
printf '  %s\n' "${changed[@]}"
echo "run 'make format' to rewrite them"
exit 1
