#!/bin/sh
# SPDX-License-Identifier: MIT
# Compares the ABI of the built shared libraries (libTesseraQt6.so, libTesseraRenderQt6.so,
# libTesseraNetworkQt6.so, libTesseraStoreQt6.so, libTesseraCalendarQt6.so and their Qt 5 twins, in build/ and build-qt5/) with the baseline in
# abi/, using libabigail (scripts/install-deps.sh --abi). Fails on an incompatible change while the SOVERSION stays,
# and on a SOVERSION that moved while the baseline did not. Additions pass, listed.
# With --update, writes the baseline from those builds instead: done for each release, or on
# purpose together with a new SOVERSION (CONTRIBUTING.md, "ABI"). The builds must be shared
# and carry debug information (RelWithDebInfo, as scripts/test.sh builds).
#
#   scripts/check-abi.sh [--update]
set -eu
cd "$(dirname "$0")/.."

update=0
case "${1:-}" in
"") ;;
--update) update=1 ;;
*) echo "usage: $0 [--update]" >&2; exit 2 ;;
esac

# The dump leaves out what differs between builds of the same code (the build's folders,
# source locations) and what is no part of the ABI (parameter names), and keeps to the
# exported interfaces and the types that the public headers declare. The compiled files'
# names are made relative to the sources.
dump() { # LIBRARY BUILD OUTPUT
    abidw --no-corpus-path --no-comp-dir-path --no-show-locs --no-parameter-names \
        --type-id-style hash --exported-interfaces-only --drop-undefined-syms \
        --headers-dir include/Tessera --headers-dir "$2/include/Tessera" --drop-private-types \
        --out-file "$3.tmp" "$1"
    sed "s|path='$(pwd)/|path='|" "$3.tmp" >"$3"
    rm "$3.tmp"
}
soname() {
    sed -n "s/.*<abi-corpus .*soname='\([^']*\)'.*/\1/p" "$1" | head -n 1
}

status=0
checked=0
for pair in build:6 build-qt5:5; do
    build=${pair%:*}
    major=${pair#*:}
    [ -d "$build" ] || { echo "$build/: not built, skipped"; continue; }
    mkdir -p "$build/abi"
    for name in TesseraQt$major TesseraRenderQt$major TesseraNetworkQt$major TesseraStoreQt$major TesseraCalendarQt$major; do
        library=$(find "$build" -maxdepth 3 -name "lib$name.so" | head -n 1)
        if [ -z "$library" ]; then
            echo "$build/: no lib$name.so (a static build?)" >&2
            status=1
            continue
        fi
        if ! readelf -S "$library" | grep -q '\.debug_info'; then
            echo "$library has no debug information: build it with RelWithDebInfo" >&2
            status=1
            continue
        fi
        checked=$((checked + 1))
        if [ $update = 1 ]; then
            mkdir -p abi
            dump "$library" "$build" "abi/$name.abi"
            echo "abi/$name.abi written from $library ($(soname "abi/$name.abi"))"
            continue
        fi
        baseline=abi/$name.abi
        current=$build/abi/$name.abi
        if [ ! -f "$baseline" ]; then
            echo "$name: no baseline $baseline; write it with $0 --update" >&2
            status=1
            continue
        fi
        dump "$library" "$build" "$current"
        if [ "$(soname "$baseline")" != "$(soname "$current")" ]; then
            echo "$name: the SOVERSION moved ($(soname "$baseline") in $baseline," \
                "$(soname "$current") built); if on purpose, regenerate the baseline with" \
                "$0 --update and commit it" >&2
            status=1
            continue
        fi
        # abidiff's exit status is a bit set: 1 error, 2 usage, 4 a change, 8 an incompatible one.
        result=0
        abidiff --no-show-locs --suppressions abi/suppressions.ini "$baseline" "$current" >"$build/abi/$name.diff" || result=$?
        if [ $((result & 11)) -ne 0 ]; then
            cat "$build/abi/$name.diff" >&2
            echo "$name: incompatible with $baseline while the SOVERSION stays" \
                "$(soname "$current"); keep the old ABI, or move the SOVERSION" \
                "(CONTRIBUTING.md, \"ABI\")" >&2
            status=1
        elif [ $result -ne 0 ]; then
            cat "$build/abi/$name.diff"
            echo "$name: compatible with $baseline, with the additions above"
        else
            echo "$name: as in $baseline"
        fi
    done
done
if [ $checked = 0 ]; then
    echo "no shared library found in build/ or build-qt5/" >&2
    exit 1
fi
exit $status
