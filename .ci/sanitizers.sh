#!/bin/sh
# SPDX-License-Identifier: MIT
# CI: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (leak
# detection on) in build-asan/, the fuzz targets' seeds and findings replayed among its tests,
# then the concurrency test built with ThreadSanitizer in build-tsan/. Fails on any failing
# test and on any sanitizer report, including reports from child processes (the tool run by
# its tests, the sample packer run by the build): every report is also written to
# <build>/sanitizer-logs/, which must stay empty.
#
# gcc brings its sanitizer runtimes with it; CXX=clang++ works as well when
# scripts/install-deps.sh --fuzzers has installed clang's.
set -eu
cd "$(dirname "$0")/.."
src=$(pwd)

scripts/install-deps.sh --tests --sanitizers
jobs=${TESSERA_JOBS:-$(nproc)}

# Debug information for the reports, -O1 so that the suite still runs quickly.
configure() {
    build=$1
    sanitize=$2
    shift 2
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DTESSERA_SANITIZE="$sanitize" -DTESSERA_INSTALL=OFF -DBUILD_TESTING=ON "$@"
}

# Fails when a sanitizer wrote a report anywhere, and shows the reports.
check_logs() {
    logs=$1
    if [ -n "$(ls -A "$logs")" ]; then
        for log in "$logs"/*; do
            echo "=== $log"
            cat "$log"
        done
        echo "sanitizer reports found in $logs" >&2
        return 1
    fi
}

# --- AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer: the whole suite ----------
logs=$src/build-asan/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
# With log_path the reports go to files (pid appended), which check_logs prints.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan"
# Suppressions cover uninstrumented system libraries only (Qt's offscreen platform plugin).
export LSAN_OPTIONS="suppressions=$src/.ci/lsan.supp:print_suppressions=0"

configure build-asan address,undefined -DTESSERA_BUILD_TOOLS=ON -DTESSERA_BUILD_EXAMPLES=ON
cmake --build build-asan -j "$jobs"
status=0
# With the frame-pointer unwinder, LeakSanitizer reports the textures of Qt Quick's software
# scene graph as indirect leaks (no direct leak holds them, nothing of ours is among them)
# and its stacks end in Qt, where lsan.supp cannot name them. With full stacks it finds the
# offscreen screen only, which lsan.supp covers. Full stacks cost too much for the whole
# suite: the test that shows Qt Quick scenes, and the viewer it runs, get them alone.
quick_tests='^tst_qmlmodule$'
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E "$quick_tests" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" \
    ctest --test-dir build-asan --output-on-failure -R "$quick_tests" || status=1
check_logs "$logs" || status=1
[ $status -eq 0 ] || exit $status

# --- ThreadSanitizer: the concurrency test -----------------------------------------------
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
logs=$src/build-tsan/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$src/.ci/tsan.supp:log_path=$logs/tsan"

configure build-tsan thread -DTESSERA_BUILD_TOOLS=OFF -DTESSERA_BUILD_EXAMPLES=OFF
cmake --build build-tsan -j "$jobs" --target tst_concurrency
ctest --test-dir build-tsan --output-on-failure --no-tests=error -R '^tst_concurrency$' || status=1
check_logs "$logs" || status=1
exit $status
