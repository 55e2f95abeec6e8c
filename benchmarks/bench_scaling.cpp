// SPDX-License-Identifier: MIT
// Costs that depend on the size of a package: entries in the root, fields in pass.json,
// bytes in the catalogue. Every row carries its size as the counter "n", so that the
// report can divide the time by it; rows named ".../floor" time libzip and the JSON parser
// alone on the same bytes.
#include "benchdata.h"
#include "benchmarks.h"

#include "archive/zipreader_p.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QMetaProperty>

#include <benchmark/benchmark.h>

#include <memory>

using namespace TesseraBench;

namespace {

std::map<int, QByteArray> entryPackages;
std::map<int, QByteArray> fieldPackages;
std::map<int, QByteArray> cataloguePackages;

const QByteArray &entries(int n)
{
    return cachedPackage(entryPackages, n, packageWithEntries);
}

std::unique_ptr<Tessera::Pass> loadEntries(benchmark::State &state)
{
    const int n = int(state.range(0));
    state.counters["n"] = n;
    return std::unique_ptr<Tessera::Pass>(Tessera::Pass::fromData(entries(n)));
}

void entriesLoad(benchmark::State &state)
{
    const QByteArray &bytes = entries(int(state.range(0)));
    state.counters["n"] = double(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        benchmark::DoNotOptimize(pass.get());
    }
}

void entriesFloor(benchmark::State &state)
{
    const QByteArray &bytes = entries(int(state.range(0)));
    state.counters["n"] = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(bytes, QByteArray()));
}

void entriesHasImageMissing(benchmark::State &state)
{
    const std::unique_ptr<Tessera::Pass> pass = loadEntries(state);
    const QString base = QStringLiteral("strip"); // not in the package: every name is looked at
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->hasImage(base));
}

void entriesImage(benchmark::State &state)
{
    const std::unique_ptr<Tessera::Pass> pass = loadEntries(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->icon(2));
}

void entriesFindFileMissing(benchmark::State &state)
{
    const QByteArray &bytes = entries(int(state.range(0)));
    state.counters["n"] = double(state.range(0));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Tessera::ZipReader reader(&buffer);
    if (!reader.openForReading()) {
        state.SkipWithError("package does not open");
        return;
    }
    const QString name = QStringLiteral("strip.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.rootDirectory()->findFile(name));
}

std::unique_ptr<Tessera::Pass> loadFields(benchmark::State &state)
{
    const int n = int(state.range(0));
    state.counters["n"] = n;
    return std::unique_ptr<Tessera::Pass>(
            Tessera::Pass::fromData(cachedPackage(fieldPackages, n, packageWithFields)));
}

void fieldsList(benchmark::State &state)
{
    const std::unique_ptr<Tessera::Pass> pass = loadFields(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->fields());
}

void fieldByMissingKey(benchmark::State &state)
{
    const std::unique_ptr<Tessera::Pass> pass = loadFields(state);
    const QString key = QStringLiteral("absent"); // every field is compared
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->field(key));
}

void fieldMapProperty(benchmark::State &state)
{
    const std::unique_ptr<Tessera::Pass> pass = loadFields(state);
    const QMetaObject *meta = pass->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty("field"));
    for (auto _ : state)
        benchmark::DoNotOptimize(property.read(pass.get()));
}

const QByteArray &catalogue(benchmark::State &state)
{
    const QByteArray &bytes =
            cachedPackage(cataloguePackages, int(state.range(0)), packageWithCatalogue);
    state.counters["n"] = double(zipEntry(bytes, "en.lproj/pass.strings").size());
    return bytes;
}

// Loading and deleting are timed apart: the parse is what grows with the catalogue, the
// release of its entries is the allocator's work.
void catalogueLoad(benchmark::State &state)
{
    const QByteArray &bytes = catalogue(state);
    for (auto _ : state) {
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        benchmark::DoNotOptimize(pass.get());
        state.PauseTiming();
        pass.reset();
        state.ResumeTiming();
    }
}

// A catalogue is parsed at the first translated text, which this row adds to the load.
void catalogueFirstTranslation(benchmark::State &state)
{
    const QByteArray &bytes = catalogue(state);
    for (auto _ : state) {
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        benchmark::DoNotOptimize(pass->logoText());
        state.PauseTiming();
        pass.reset();
        state.ResumeTiming();
    }
}

void catalogueDelete(benchmark::State &state)
{
    const QByteArray &bytes = catalogue(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        state.ResumeTiming();
        pass.reset();
    }
}

void catalogueFloor(benchmark::State &state)
{
    const QByteArray &bytes = catalogue(state);
    const QByteArray name = chosenCatalogue(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(bytes, name));
}

} // namespace

void registerScalingBenchmarks()
{
    for (auto [name, function] :
         { std::pair{ "Entries/load", entriesLoad }, std::pair{ "Entries/floor", entriesFloor },
           std::pair{ "Entries/hasImage, missing", entriesHasImageMissing },
           std::pair{ "Entries/image", entriesImage },
           std::pair{ "Entries/findFile, missing", entriesFindFileMissing } }) {
        benchmark::RegisterBenchmark(name, function)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);
    }
    for (auto [name, function] : { std::pair{ "Fields/fields()", fieldsList },
                                   std::pair{ "Fields/field(key), missing", fieldByMissingKey },
                                   std::pair{ "Fields/field map property", fieldMapProperty } }) {
        benchmark::RegisterBenchmark(name, function)->Arg(10)->Arg(1000)->Arg(10000);
    }
    for (auto [name, function] :
         { std::pair{ "Catalogue/load", catalogueLoad },
           std::pair{ "Catalogue/load and first translation", catalogueFirstTranslation },
           std::pair{ "Catalogue/floor", catalogueFloor } }) {
        benchmark::RegisterBenchmark(name, function)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20);
    }
    // Deleting takes microseconds against the untimed load before it, so an iteration count
    // chosen by time would spend minutes loading: a fixed one, about 0.1 s of loads per size.
    for (auto [size, iterations] : { std::pair{ 10 << 10, 2000 }, std::pair{ 100 << 10, 300 },
                                     std::pair{ 1 << 20, 20 }, std::pair{ 10 << 20, 2 } }) {
        benchmark::RegisterBenchmark("Catalogue/delete", catalogueDelete)->Arg(size)->Iterations(iterations);
    }
}
