#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# LeakSanitizer), seeds them and runs each for SECONDS, in parallel (one core each). Reports
# the executions and findings per target; exits non-zero if any target found something. A
# leak is a finding: detection stays on, and only leaks in system libraries that Tessera
# cannot avoid are suppressed, by name with their reason, in .ci/lsan.supp.
#
#   fuzz/run.sh SECONDS
#   fuzz/run.sh --build-only      (builds the targets and stops, as CI does for both Qt majors)
#
# Environment: TESSERA_QT_MAJOR_VERSION (6, the default, or 5),
# TESSERA_FUZZ_BUILD_DIR (default build-fuzz beside the sources),
# TESSERA_CORPUS_DIR (default ../shared/corpus), TESSERA_FUZZ_JOBS (build jobs, default 8),
# TESSERA_FUZZ_TARGETS (the targets to run, separated by spaces; default all),
# TESSERA_FUZZ_PARALLEL (how many targets fuzz at once; default all of them).
# The growing corpora stay in BUILD/corpus/<target>, findings land in BUILD/findings/<target>,
# logs in BUILD/logs/<target>.log. Reproduce a finding with: BUILD/fuzz/<target> FILE
set -euo pipefail

build_only=0
if [[ $# -eq 1 && $1 == --build-only ]]; then
    build_only=1
elif [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS | --build-only" >&2
    exit 2
fi
seconds=$1
src=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSERA_FUZZ_BUILD_DIR:-$src/build-fuzz}
corpus_dir=${TESSERA_CORPUS_DIR:-$src/../shared/corpus}
jobs=${TESSERA_FUZZ_JOBS:-8}
all_targets=(fuzz_pass fuzz_catalogue fuzz_texts fuzz_format fuzz_bundle fuzz_semantics fuzz_render fuzz_verify
    fuzz_webservicereply fuzz_calendar)
read -r -a targets <<<"${TESSERA_FUZZ_TARGETS:-${all_targets[*]}}"
parallel=${TESSERA_FUZZ_PARALLEL:-${#targets[@]}}

examples=OFF
[[ -f $src/examples/CMakeLists.txt ]] && examples=ON
tests=OFF
[[ -f $src/autotests/tst_hostilepackages.cpp ]] && tests=ON

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSERA_QT_MAJOR_VERSION="${TESSERA_QT_MAJOR_VERSION:-6}" \
    -DTESSERA_BUILD_FUZZERS=ON -DTESSERA_SANITIZE=address,undefined \
    -DTESSERA_BUILD_TOOLS=OFF -DTESSERA_BUILD_EXAMPLES=$examples -DBUILD_TESTING=$tests \
    -DTESSERA_INSTALL=OFF -DTESSERA_CORPUS_DIR="$corpus_dir" >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
if [[ $build_only == 1 ]]; then
    cmake --build "$build" -j"$jobs" --target "${all_targets[@]}" >"$build/build.log" 2>&1 \
        || { tail -50 "$build/build.log"; exit 1; }
    echo "built ${all_targets[*]} in $build/fuzz"
    exit 0
fi
build_targets=("${targets[@]}")
[[ $tests == ON ]] && build_targets+=(tst_hostilepackages)
cmake --build "$build" -j"$jobs" --target "${build_targets[@]}" >"$build/build.log" 2>&1 \
    || { tail -50 "$build/build.log"; exit 1; }
if [[ $examples == ON ]]; then
    cmake --build "$build" -j"$jobs" >>"$build/build.log" 2>&1 || echo "note: sample passes not packed"
fi

# Seeds: the sample passes, the test fixtures and the real packages.
rm -rf "$build/seeds" "$build/fixtures"
seed_sources=("$corpus_dir")
[[ -d $build/examples ]] && seed_sources+=("$build/examples")
if [[ $tests == ON ]]; then
    mkdir -p "$build/fixtures"
    # Only the packages are wanted here; the sanitizer runs of the test are CI's business.
    LSAN_OPTIONS=suppressions=$src/.ci/lsan.supp TESSERA_WRITE_FIXTURES="$build/fixtures" \
        QT_QPA_PLATFORM=offscreen \
        "$build/autotests/tst_hostilepackages" hostilePackages >"$build/fixtures.log" 2>&1 \
        || echo "note: tst_hostilepackages failed while writing fixtures, see $build/fixtures.log"
    seed_sources+=("$build/fixtures")
fi
python3 "$src/fuzz/make-seeds.py" "$build/seeds" "${seed_sources[@]}"

declare -A max_len=([fuzz_pass]=262144 [fuzz_catalogue]=65536 [fuzz_texts]=4096 [fuzz_format]=64 [fuzz_bundle]=1048576 [fuzz_semantics]=16384 [fuzz_render]=262144 [fuzz_verify]=65536 [fuzz_webservicereply]=70000 [fuzz_calendar]=16384)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0:handle_abort=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/.ci/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen

mkdir -p "$build/logs"
running=0
for target in "${targets[@]}"; do
    if [[ $running -ge $parallel ]]; then
        wait -n || true
        running=$((running - 1))
    fi
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    # -timeout catches hangs, -rss_limit_mb and -malloc_limit_mb unbounded memory.
    # The card is drawn from whole packages: the renderer starts from the loader's seeds.
    seeds=$build/seeds/$target
    [[ $target == fuzz_render ]] && seeds=$build/seeds/fuzz_pass
    [[ $target == fuzz_calendar ]] && seeds=$build/seeds/fuzz_semantics
    dict=$src/fuzz/pkpass.dict
    [[ $target == fuzz_semantics || $target == fuzz_calendar ]] && dict=$src/fuzz/semantics.dict
    [[ $target == fuzz_webservicereply ]] && dict=$src/fuzz/webservice.dict
    # Qt 5's JSON parser leaks a repeated key's earlier value from frames without names; its
    # suppression in .ci/lsan.supp matches only on full stacks, which slow every allocation, so
    # only the Qt 5 runs of the targets that parse JSON the most get them (a web service's
    # answers are JSON through and through).
    asan_options=$ASAN_OPTIONS
    if [[ ${TESSERA_QT_MAJOR_VERSION:-6} == 5 && ($target == fuzz_semantics || $target == fuzz_pass
        || $target == fuzz_webservicereply || $target == fuzz_calendar) ]]; then
        asan_options+=:fast_unwind_on_malloc=0
    fi
    ASAN_OPTIONS=$asan_options "$build/fuzz/$target" -max_total_time="$seconds" -dict="$dict" \
        -max_len="${max_len[$target]}" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        "$build/corpus/$target" "$seeds" >"$build/logs/$target.log" 2>&1 &
    running=$((running + 1))
done
wait || true
status=0

printf '%-16s %14s %10s %8s %10s  %s\n' target executions seconds "exec/s" corpus findings
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
    units=$(ls "$build/corpus/$target" | wc -l)
    findings=$(ls "$build/findings/$target" | wc -l)
    [[ $findings -gt 0 ]] && status=1
    [[ -z $execs ]] && status=1
    printf '%-16s %14s %10s %8s %10s  %s\n' "$target" "${execs:-?}" "$seconds" "${rate:-?}" "$units" \
        "$findings$( [[ $findings -gt 0 ]] && echo " in $build/findings/$target" )"
done
exit $status
