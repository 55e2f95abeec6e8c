#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Tessera with its tests, samples and tool, then runs the whole test suite: for Qt 6 in
# build/, or with --qt5 for Qt 5 in build-qt5/. Further arguments go to CMake, e.g.
#
#   scripts/test.sh --qt5 -DTESSERA_WARNINGS_AS_ERRORS=ON
#
# Environment: TESSERA_JOBS (parallel compile and test jobs, default: the number of cores).
set -eu
cd "$(dirname "$0")/.."

major=6
build=build
case "${1:-}" in
--qt6) shift ;;
--qt5) major=5 build=build-qt5; shift ;;
esac
jobs=${TESSERA_JOBS:-$(nproc)}

scripts/install-deps.sh --qt$major --tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_QT_MAJOR_VERSION=$major \
    -DBUILD_TESTING=ON "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
