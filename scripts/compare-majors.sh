#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the tessera tool of a Qt 5 build and of a Qt 6 build over the sample passes and the
# corpus, "show" and "json" in a fixed environment, and fails with a diff on any difference.
#
#   scripts/compare-majors.sh QT5_BUILD_DIR QT6_BUILD_DIR [CORPUS_DIR]
#
# CORPUS_DIR defaults to ../shared/corpus beside the source tree. Exit status 0 when every
# output (standard output, standard error and exit status) is the same, 1 otherwise, 2 for a
# wrong command line.
set -u

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 QT5_BUILD_DIR QT6_BUILD_DIR [CORPUS_DIR]" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
qt5_tool=$1/tools/tessera
qt6_tool=$2/tools/tessera
corpus=${3:-$source_dir/../shared/corpus}
for tool in "$qt5_tool" "$qt6_tool"; do
    if [ ! -x "$tool" ]; then
        echo "$0: no tool at $tool (build with TESSERA_BUILD_TOOLS=ON)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same interface language, locale, time zone and platform for both runs; nothing of the
# caller's environment that Qt reads is passed on.
run() {
    env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC \
        QT_QPA_PLATFORM=offscreen "$@"
}

packages=$(mktemp -p "$work")
ls "$1"/examples/*.pkpass > "$packages" 2>/dev/null
if [ -d "$corpus" ]; then
    find "$corpus" -name '*.pkpass' -type f | LC_ALL=C sort >> "$packages"
fi
if [ ! -s "$packages" ]; then
    echo "$0: no packages found (samples in $1/examples, corpus in $corpus)" >&2
    exit 2
fi

compared=0
differing=0
while IFS= read -r package; do
    for command in show json; do
        for lang in "" en-US de fr; do
            set -- "$command" "$package"
            [ -n "$lang" ] && set -- --lang "$lang" "$@"
            for major in 5 6; do
                if [ $major = 5 ]; then tool=$qt5_tool; else tool=$qt6_tool; fi
                out=$work/qt$major
                run "$tool" "$@" > "$out.out" 2> "$out.err"
                echo "exit status $?" >> "$out.err"
                cat "$out.out" "$out.err" > "$out.all"
            done
            compared=$((compared + 1))
            if ! cmp -s "$work/qt5.all" "$work/qt6.all"; then
                differing=$((differing + 1))
                echo "=== tessera $* (${lang:-LC_ALL=C.UTF-8}): Qt 5 (-) and Qt 6 (+) differ"
                diff -u --label "Qt 5" --label "Qt 6" "$work/qt5.all" "$work/qt6.all"
            fi
        done
    done
done < "$packages"

echo "compared $compared runs of $(wc -l < "$packages") packages: $differing differ"
[ $differing -eq 0 ]
