#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a tracked C++ file differs from what clang-format makes of it with .clang-format,
# and names the lines. Changes nothing; to format a file: clang-format -i FILE.
#
#   scripts/check-format.sh [FILE...]     (default: every tracked *.cpp and *.h)
#
# Environment: CLANG_FORMAT (default clang-format-14, else clang-format).
set -eu
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null 2>&1; then
            clang_format=$candidate
            break
        fi
    done
fi
if [ -z "$clang_format" ]; then
    echo "check-format: clang-format is missing (scripts/install-deps.sh --format)" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    files=$(printf '%s\n' "$@")
else
    files=$(git ls-files -- '*.cpp' '*.h')
fi
[ -n "$files" ] || { echo "check-format: no files" >&2; exit 2; }

status=0
# Batches of 20 files; a failing batch does not stop the others.
printf '%s\n' "$files" | xargs -r -n 20 "$clang_format" --dry-run --Werror --style=file || status=1
count=$(printf '%s\n' "$files" | wc -l)
if [ $status -ne 0 ]; then
    echo "check-format: the files above differ from .clang-format ($count checked)" >&2
else
    echo "check-format: all $count checked files match .clang-format"
fi
exit $status
