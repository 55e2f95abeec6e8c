// SPDX-License-Identifier: MIT
#ifndef TESSERA_BENCH_BENCHMARKS_H
#define TESSERA_BENCH_BENCHMARKS_H

#include <QByteArray>

#include <map>

// Each file registers its rows at run time: the packages it measures are found on disk.
void registerLoadingBenchmarks();
void registerScalingBenchmarks();
void registerReadingBenchmarks();
void registerRenderBenchmarks();
void registerVerificationBenchmarks();
void registerRepeatedKeyBenchmarks();
#ifdef TESSERA_BENCH_STORE
void registerStoreBenchmarks();
void registerUpdateBenchmarks();
#endif

namespace TesseraBench {

/** Builds a package once per size and keeps it for the rest of the run. */
template<typename Make>
const QByteArray &cachedPackage(std::map<int, QByteArray> &cache, int size, Make make)
{
    auto it = cache.find(size);
    if (it == cache.end())
        it = cache.emplace(size, make(size)).first;
    return it->second;
}

} // namespace TesseraBench

#endif
