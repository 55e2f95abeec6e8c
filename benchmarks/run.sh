#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmarks when needed, runs them and prints one table of medians and of the
# ratios between rows measured side by side in the same run.
#
#   benchmarks/run.sh [--quick] [extra Google Benchmark options...]
#
# Environment: QT_MAJOR (5, the default, or 6: the Qt major of a build made here), BUILD_DIR
# (default <project>/build-bench, <project>/build-bench-qt6 for Qt 6), JOBS (parallel build
# jobs, default the number of processors), REPETITIONS (default 60, 5 with
# --quick), MIN_TIME (seconds per repetition, default 0.02), FILTER (a
# --benchmark_filter regular expression), INSTRUCTIONS (1, the default, also counts the
# instructions of one load, one card's front and its floor of each sample pass with
# callgrind when valgrind is installed; 0 skips that). The raw results are kept in $BUILD_DIR/benchmarks/results/.
# Single-threaded throughout, but for the update rows, which talk to the tests' pass web
# service (python3, a process of its own) through Qt's HTTP thread: any machine of two cores or
# more will do, though figures are steadier on one left otherwise idle.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
qt_major=${QT_MAJOR:-5}
if [ "$qt_major" = 5 ]; then
    build=${BUILD_DIR:-$project/build-bench}
else
    build=${BUILD_DIR:-$project/build-bench-qt$qt_major}
fi
# Many short repetitions, shuffled together: a machine that slows down for a few seconds
# then spoils a few repetitions of every row instead of all of one, and the medians stay put.
repetitions=${REPETITIONS:-60}
min_time=${MIN_TIME:-0.02}
if [ "${1:-}" = "--quick" ]; then
    shift
    repetitions=${REPETITIONS:-5}
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^TESSERA_BUILD_BENCHMARKS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSERA_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF \
        -DTESSERA_QT_MAJOR_VERSION="$qt_major" >&2
fi
if ! grep -q "^TESSERA_QT_MAJOR_VERSION:STRING=$qt_major\$" "$build/CMakeCache.txt"; then
    echo "warning: $build is not built with Qt $qt_major" >&2
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"; then
    echo "warning: $build is not a Release build; the figures will not be comparable" >&2
fi
cmake --build "$build" -j "$jobs" --target tessera_benchmarks tessera_bench_memory tessera_bench_profile >&2

results="$build/benchmarks/results"
mkdir -p "$results"

# The image rows decode real PNGs, some of which make libpng warn on every decode.
echo "Running the benchmarks ($repetitions repetitions of ${min_time}s each)..." >&2
"$build/benchmarks/tessera_benchmarks" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_min_time="$min_time" \
    --benchmark_filter="${FILTER:-.}" \
    --benchmark_format=json \
    --benchmark_out_format=json \
    --benchmark_out="$results/benchmarks.json" \
    "$@" >/dev/null 2>"$results/benchmarks.log" || {
    echo "tessera_benchmarks failed; see $results/benchmarks.log" >&2
    exit 1
}
echo "Measuring memory..." >&2
"$build/benchmarks/tessera_bench_memory" >"$results/memory.json" 2>"$results/memory.log" || {
    echo "tessera_bench_memory failed; see $results/memory.log" >&2
    exit 1
}

# Instructions of one load, and of one card's front and its floor: the difference between 1 and
# 1 + count iterations.
instructions=""
if [ "${INSTRUCTIONS:-1}" != 0 ] && command -v valgrind >/dev/null 2>&1; then
    echo "Counting instructions with callgrind..." >&2
    count=20
    : >"$results/instructions.txt"
    for package in "$build"/examples/*.pkpass; do
        [ -f "$package" ] || continue
        for mode in load floor front renderfloor; do
            for n in 1 $((count + 1)); do
                valgrind --tool=callgrind --callgrind-out-file=/dev/null \
                    "$build/benchmarks/tessera_bench_profile" "$mode" "$package" "$n" 2>&1 \
                    | sed -n 's/.*Collected : //p'
            done | { read -r one; read -r many; echo "examples/$(basename "$package") $mode $(((many - one) / count))"; }
        done
    done >>"$results/instructions.txt"
    instructions="--instructions $results/instructions.txt"
fi

cpu=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo 2>/dev/null | head -n 1)
versions="Qt $(pkg-config --modversion "Qt${qt_major}Core" 2>/dev/null || echo '?'), libzip $(pkg-config --modversion libzip 2>/dev/null || echo '?'), zlib $(pkg-config --modversion zlib 2>/dev/null || echo '?'), Google Benchmark $(pkg-config --modversion benchmark 2>/dev/null || echo '?'), $(c++ --version 2>/dev/null | head -n 1)"
# shellcheck disable=SC2086 # $instructions is two words or none
python3 "$here/table.py" "$results/benchmarks.json" "$results/memory.json" $instructions \
    "Machine: ${cpu:-unknown CPU}, $(nproc 2>/dev/null || echo '?') cores (nproc), Linux $(uname -r); TZ ${TZ:-unset}" \
    "Software: $versions" \
    "Run: $(date -u '+%Y-%m-%d %H:%M UTC'); medians of $repetitions repetitions of ${min_time}s each, interleaved at random; ±: coefficient of variation" \
    | tee "$results/table.md"
