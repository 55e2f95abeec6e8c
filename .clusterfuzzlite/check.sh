#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs build.sh as OSS-Fuzz does (clang, AddressSanitizer and -fsanitize=fuzzer-no-link in
# CFLAGS and CXXFLAGS, LIB_FUZZING_ENGINE=-fsanitize=fuzzer) into BUILD/out, then runs each
# target it produced for SECONDS from its seed corpus and dictionary, leak detection on, with
# the libraries copied beside it. Fails if a target is missing its seeds or dictionary, does
# not start, or finds something (written to BUILD/findings/).
#
#   .clusterfuzzlite/check.sh [SECONDS]      (default 3)
#
# Environment: TESSERA_OSS_FUZZ_BUILD_DIR (default build-oss-fuzz beside the sources),
# TESSERA_FUZZ_JOBS (build jobs), TESSERA_CORPUS_DIR (real packages to seed from; default
# ../shared/corpus, as fuzz/run.sh).
set -euo pipefail

seconds=${1:-3}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSERA_OSS_FUZZ_BUILD_DIR:-$src/build-oss-fuzz}
corpus_dir=${TESSERA_CORPUS_DIR:-$src/../shared/corpus} # as fuzz/run.sh; seeds if it exists
mkdir -p "$build/work" "$build/out"

# OSS-Fuzz's address build, its flags as its base image sets them.
flags="-O1 -fno-omit-frame-pointer -gline-tables-only -fsanitize=address -fsanitize-address-use-after-scope -fsanitize=fuzzer-no-link"
(cd "$src" && CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags -stdlib=libc++" \
    LIB_FUZZING_ENGINE=-fsanitize=fuzzer OUT="$build/out" WORK="$build/work" \
    TESSERA_CORPUS_DIR="$corpus_dir" \
    "$src/.clusterfuzzlite/build.sh") >"$build/build.log" 2>&1 \
    || { tail -50 "$build/build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export LSAN_OPTIONS=suppressions=$src/.ci/lsan.supp:print_suppressions=0
status=0
printf '%-16s %10s %8s  %s\n' target seeds "exec/s" result
for target in $(cd "$build/out" && find . -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort); do
    target=${target#./}
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    rm -rf "$corpus" "$findings"
    mkdir -p "$corpus" "$findings"
    zip=$build/out/${target}_seed_corpus.zip
    dict=$build/out/$target.dict
    if [[ ! -s $zip || ! -s $dict ]]; then
        printf '%-16s %10s %8s  %s\n' "$target" - - "no seed corpus or dictionary"
        status=1
        continue
    fi
    python3 -m zipfile -e "$zip" "$corpus"
    seeds=$(find "$corpus" -type f | wc -l)
    # A clean environment, as the runners have: only what build.sh put in $OUT.
    log=$build/$target.log
    if env -u QT_PLUGIN_PATH -u LD_LIBRARY_PATH "$build/out/$target" -max_total_time="$seconds" \
        -dict="$dict" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
        result=ok
    else
        result="failed, see $log"
        status=1
    fi
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
    printf '%-16s %10s %8s  %s\n' "$target" "$seeds" "${rate:-?}" "$result"
done
exit $status
