#!/bin/bash -eu
# SPDX-License-Identifier: MIT
# Builds the fuzz targets as OSS-Fuzz and ClusterFuzzLite do: with their compiler and flags
# ($CC, $CXX, $CFLAGS, $CXXFLAGS, the sanitizers and -fsanitize=fuzzer-no-link among them),
# linked with $LIB_FUZZING_ENGINE, into $OUT, each with <target>_seed_corpus.zip and
# <target>.dict. Runs in the source folder (the Dockerfile's WORKDIR, or TESSERA_SOURCE_DIR).
# The Qt, ICU, libzip, OpenSSL and ZXing the targets load are copied to $OUT/lib, with Qt's
# platform plugin, because the machines that run the targets have only what is in $OUT.
# .ci/run calls it through .clusterfuzzlite/check.sh.
#
# Environment besides OSS-Fuzz's: TESSERA_SOURCE_DIR, TESSERA_CORPUS_DIR (real packages to
# seed from, if any), TESSERA_FUZZ_JOBS (build jobs, default: the number of cores).

src=${TESSERA_SOURCE_DIR:-$PWD}
build=${WORK:-/tmp}/tessera-fuzz-build
jobs=${TESSERA_FUZZ_JOBS:-$(nproc)}
[[ -f $src/fuzz/make-seeds.py ]] || { echo "not a Tessera source folder: $src" >&2; exit 2; }
: "${CC:?}" "${CXX:?}" "${CFLAGS?}" "${CXXFLAGS?}" "${LIB_FUZZING_ENGINE:?}" "${OUT:?}"
targets=(fuzz_pass fuzz_catalogue fuzz_texts fuzz_format fuzz_bundle fuzz_semantics fuzz_render fuzz_verify
    fuzz_webservicereply fuzz_calendar)

# Qt, ICU and ZXing come from the distribution, built against libstdc++: OSS-Fuzz's
# -stdlib=libc++ would not link with them.
CXXFLAGS=${CXXFLAGS//-stdlib=libc++/}

# A static core, so the targets carry Tessera itself; the sample passes are packed for seeds.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
    -DCMAKE_C_FLAGS_RELEASE="" -DCMAKE_CXX_FLAGS_RELEASE="" \
    "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--disable-new-dtags,-rpath,\$ORIGIN/lib" \
    -DBUILD_SHARED_LIBS=OFF -DTESSERA_BUILD_FUZZERS=ON \
    -DTESSERA_FUZZING_ENGINE="$LIB_FUZZING_ENGINE" \
    -DBUILD_TESTING=OFF -DTESSERA_BUILD_TOOLS=OFF -DTESSERA_BUILD_QML=OFF \
    -DTESSERA_BUILD_EXAMPLES=ON -DTESSERA_INSTALL=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}" tessera_samples

mkdir -p "$OUT"
for target in "${targets[@]}"; do
    cp "$build/fuzz/$target" "$OUT/"
done

# Seeds from the sample passes, make-seeds.py's hand-made inputs and any real packages; the
# card is drawn from whole packages, so fuzz_render starts from fuzz_pass's seeds.
seed_sources=("$build/examples")
[[ -n ${TESSERA_CORPUS_DIR:-} && -d $TESSERA_CORPUS_DIR ]] && seed_sources+=("$TESSERA_CORPUS_DIR")
rm -rf "$build/seeds"
python3 "$src/fuzz/make-seeds.py" "$build/seeds" "${seed_sources[@]}"
for target in "${targets[@]}"; do
    seeds=$target
    [[ $target == fuzz_render ]] && seeds=fuzz_pass
    [[ $target == fuzz_calendar ]] && seeds=fuzz_semantics
    dict=pkpass.dict
    [[ $target == fuzz_semantics || $target == fuzz_calendar ]] && dict=semantics.dict
    [[ $target == fuzz_webservicereply ]] && dict=webservice.dict
    python3 -m zipfile -c "$OUT/${target}_seed_corpus.zip" "$build/seeds/$seeds"/*
    cp "$src/fuzz/$dict" "$OUT/$target.dict"
done

# Qt 6's offscreen platform plugin, found through a qt.conf beside the targets; then what the
# targets and the plugin load, except the C library's, which every machine has. DT_RPATH (not
# RUNPATH) lets the copies find each other too. Pass images are PNG, which Qt decodes without a
# plugin; with its image format plugins loaded, clang 14's LeakSanitizer crashes in its scan.
plugins_dir=$(dirname "$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqoffscreen.so' -print -quit)")")
rm -rf "${OUT:?}/lib" # else the targets would resolve to the copies of an earlier run
mkdir -p "$OUT/lib/plugins/platforms"
cp "$plugins_dir/platforms/libqoffscreen.so" "$OUT/lib/plugins/platforms/"
printf '[Paths]\nPlugins = lib/plugins\n' >"$OUT/qt.conf"
ldd "${targets[@]/#/$OUT/}" "$OUT/lib/plugins/platforms/libqoffscreen.so" \
    | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u \
    | grep -Ev '/(libc|libm|libdl|libpthread|librt|ld-linux[^/]*|libgcc_s)\.so' \
    | while read -r library; do cp -L "$library" "$OUT/lib/"; done
echo "built ${targets[*]} in $OUT"
