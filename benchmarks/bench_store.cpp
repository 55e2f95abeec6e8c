// SPDX-License-Identifier: MIT
// The pass store. Adding a pass against the floor of what adding must do anyway on the same
// bytes: load it (Pass::fromData), verify it (PassVerifier::verifyData) and write its bytes
// once to a file flushed to disk (QFile, fdatasync); the store's removal between two
// additions is not timed. Then listing 10,000 stored passes: the first passes() of a store
// just opened (cold; the open is not timed, as opening is not listing), the same with the open
// timed (open+cold), passes() again on the open store (warm), and asking which of them are
// relevant. The
// stores live in a temporary folder on the temporary files' disk, built once per run; all
// rows are timed in real time, since a flush to disk waits without using the processor. The
// cold listing leaves out closing the store and freeing the entries it returned.
#include "benchdata.h"
#include "benchmarks.h"
#include "storedata.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/verification.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>

using namespace TesseraBench;

namespace {

// The folder of this run's stores, removed when the run ends.
const QString &runDirectory()
{
    static QTemporaryDir directory(QDir::tempPath() + QLatin1String("/tessera-bench-store-XXXXXX"));
    static const QString path = directory.path();
    return path;
}

bool floorAdd(const QByteArray &bytes, const Tessera::PassVerifier &verifier, const QString &fileName)
{
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
    if (!pass)
        return false;
    const Tessera::VerificationResult result = verifier.verifyData(bytes);
    benchmark::DoNotOptimize(&result);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        return false;
    return ::fdatasync(file.handle()) == 0;
}

void storeAdd(benchmark::State &state, const QByteArray &bytes, const QString &name)
{
    Tessera::PassStore store;
    if (!store.open(runDirectory() + QLatin1String("/add-") + name)) {
        state.SkipWithError(qPrintable(store.errorString()));
        return;
    }
    for (auto _ : state) {
        const Tessera::PassStore::AddResult added = store.addData(bytes);
        state.PauseTiming();
        if (added.outcome != Tessera::PassStore::Added || !store.remove(added.id)) {
            state.SkipWithError(qPrintable(added.errorString + store.errorString()));
            break;
        }
        state.ResumeTiming();
    }
}

void floorAddRow(benchmark::State &state, const QByteArray &bytes, const QString &name)
{
    const Tessera::PassVerifier verifier;
    const QString fileName =
            runDirectory() + QLatin1String("/floor-") + name + QLatin1String(".pkpass");
    for (auto _ : state) {
        if (!floorAdd(bytes, verifier, fileName)) {
            state.SkipWithError("the floor failed");
            break;
        }
    }
}

// The store of listedPassCount passes, filled at its first use in the run.
const QString &listedStore()
{
    static const QString directory = [] {
        const QString path = runDirectory() + QLatin1String("/listed");
        return fillStore(path, listedPassCount, 0) ? path : QString();
    }();
    return directory;
}

// The first passes() of a store just opened: the open itself is timed only when
// @p timeOpening is set (opening is not listing, but a program that starts does both).
void listCold(benchmark::State &state, bool timeOpening)
{
    if (listedStore().isEmpty()) {
        state.SkipWithError("the store was not filled");
        return;
    }
    for (auto _ : state) {
        if (!timeOpening)
            state.PauseTiming();
        auto store = std::make_unique<Tessera::PassStore>();
        if (!store->open(listedStore())) {
            state.SkipWithError(qPrintable(store->errorString()));
            break;
        }
        if (!timeOpening)
            state.ResumeTiming();
        QVector<Tessera::PassStoreEntry> entries = store->passes(listingTime());
        benchmark::DoNotOptimize(entries.constData());
        // Closing the store and freeing its entries are not part of listing.
        state.PauseTiming();
        entries = QVector<Tessera::PassStoreEntry>();
        store.reset();
        state.ResumeTiming();
    }
}

void listWarm(benchmark::State &state)
{
    Tessera::PassStore store;
    if (listedStore().isEmpty() || !store.open(listedStore())) {
        state.SkipWithError("the store was not filled");
        return;
    }
    benchmark::DoNotOptimize(store.passes(listingTime()));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.passes(listingTime()));
}

void relevantAt(benchmark::State &state, bool withPosition)
{
    Tessera::PassStore store;
    if (listedStore().isEmpty() || !store.open(listedStore())) {
        state.SkipWithError("the store was not filled");
        return;
    }
    Tessera::GeoPosition position;
    if (withPosition) {
        position.latitude = 48.5;
        position.longitude = 11.5;
    }
    benchmark::DoNotOptimize(store.relevantAt(listingTime(), position));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.relevantAt(listingTime(), position));
}

} // namespace

void registerStoreBenchmarks()
{
    if (runDirectory().isEmpty())
        return;
    QVector<NamedPackage> packages;
    const QVector<NamedPackage> samples = samplePackages();
    if (!samples.isEmpty())
        packages.append(samples.first());
    packages.append({ QStringLiteral("synthetic/payload-1MiB"), listedPassPackage(0, 1024 * 1024) });
    for (const NamedPackage &package : std::as_const(packages)) {
        const QByteArray bytes = package.bytes;
        const QString name = QString(package.name).replace(QLatin1Char('/'), QLatin1Char('-'));
        benchmark::RegisterBenchmark(
                QByteArray("StoreAdd/" + package.name.toUtf8()).constData(),
                [bytes, name](benchmark::State &state) { storeAdd(state, bytes, name); })
                ->UseRealTime();
        benchmark::RegisterBenchmark(
                QByteArray("StoreAddFloor/" + package.name.toUtf8()).constData(),
                [bytes, name](benchmark::State &state) { floorAddRow(state, bytes, name); })
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("StoreList/cold", [](benchmark::State &state) {
        listCold(state, false);
    })->UseRealTime();
    benchmark::RegisterBenchmark("StoreList/open+cold", [](benchmark::State &state) {
        listCold(state, true);
    })->UseRealTime();
    benchmark::RegisterBenchmark("StoreList/warm", listWarm)->UseRealTime();
    benchmark::RegisterBenchmark("StoreRelevantAt/dates", [](benchmark::State &state) {
        relevantAt(state, false);
    })->UseRealTime();
    benchmark::RegisterBenchmark("StoreRelevantAt/position", [](benchmark::State &state) {
        relevantAt(state, true);
    })->UseRealTime();
}
