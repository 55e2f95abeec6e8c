// SPDX-License-Identifier: MIT
// Loading a real package against the floor: what libzip and the JSON parser need for the
// same bytes, with nothing of the library in between. Both are timed in loops of their
// own, with the pass or the archive released at the end of each iteration. (Timing them in
// turns within one loop looks fairer but is not: the floor's first large allocation then
// pays glibc for merging the small blocks that the pass has just freed.) A package whose
// pass.json the floor cannot parse carries the counter "repaired": the library repairs and
// parses it again, the floor stops, and the table leaves it out of the corpus's median.
#include "benchdata.h"
#include "benchmarks.h"

#include <Tessera/pass.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace TesseraBench;

void registerLoadingBenchmarks()
{
    QVector<NamedPackage> packages = samplePackages();
    packages += corpusPackages();
    for (const NamedPackage &package : std::as_const(packages)) {
        const QByteArray bytes = package.bytes;
        const QByteArray catalogue = chosenCatalogue(bytes);
        const QByteArray name = package.name.toUtf8();
        const double repaired = floorLoad(bytes, catalogue) ? 0 : 1;

        benchmark::RegisterBenchmark(
                QByteArray("Load/" + name).constData(), [bytes, repaired](benchmark::State &state) {
                    for (auto _ : state) {
                        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
                        benchmark::DoNotOptimize(pass.get());
                    }
                    state.counters["repaired"] = repaired;
                });
        benchmark::RegisterBenchmark(QByteArray("Floor/" + name).constData(),
                                     [bytes, catalogue, repaired](benchmark::State &state) {
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(floorLoad(bytes, catalogue));
                                         state.counters["repaired"] = repaired;
                                     });
    }
}
