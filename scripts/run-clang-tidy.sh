#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs clang-tidy (the checks in .clang-tidy) over the sources of the core (src/), the
# rendering library (render/), the web service client (network/), the store library (store/),
# the calendar library (calendar/), the QML module (qml/), the tool and the thumbnailer
# (tools/), the viewer (apps/) and what the programs share (programs/), with the compile
# commands of a Qt 6 build that has been built (moc's and the generated headers must exist).
# Fails on any finding.
#
#   scripts/run-clang-tidy.sh [BUILD_DIR]    (default: build/, configured with
#                                            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
#
# Environment: TESSERA_JOBS (files checked in parallel, default: the number of cores).
set -eu
cd "$(dirname "$0")/.."
src=$(pwd -P) # as CMake writes the paths
build=${1:-build}
jobs=${TESSERA_JOBS:-$(nproc)}

if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json is missing: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON and build" >&2
    exit 2
fi
for folder in src render network store calendar qml tools apps programs; do
    if ! grep -q "\"file\": \"$src/$folder/" "$build/compile_commands.json"; then
        echo "$build/compile_commands.json has no file of $folder/: nothing would be checked there" >&2
        exit 2
    fi
done

# The build's flags are g++'s; clang need not know every warning among them. Findings in the
# build tree (moc's output, configured headers) are not ours to fix. run-clang-tidy-14 colours
# its output and echoes each command: the log keeps the findings only.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet \
    -header-filter "^$src/(src|render|network|store|calendar|qml|tools|apps|programs|include)/" \
    -extra-arg=-Wno-unknown-warning-option \
    "^$src/(src|render|network|store|calendar|qml|tools|apps|programs)/.*\\.cpp\$" >"$log" 2>&1 || status=$?
sed -e 's/\x1b\[[0-9;]*m//g' "$log" \
    | sed -e '/^clang-tidy-14 --use-color /d' -e '/^[0-9]* warnings\{0,1\} generated\.$/d'
if [ "$status" -ne 0 ]; then
    echo "clang-tidy found the above (or could not run)" >&2
    exit 1
fi
