// SPDX-License-Identifier: MIT
// Rendering a card: a sample's front at ratio 2 against its floor, which is decoding the
// images the front shows at that ratio plus encoding its barcode; and cards of passes with
// many fields, which stay bounded because only what fits is laid out. The back of a pass with
// 50,000 back fields costs what one with as many as fit costs, plus Pass::backFields() making
// its vector, which has a row of its own.
#include "benchdata.h"
#include "benchmarks.h"
#include "renderfloor.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>

using namespace TesseraBench;

namespace {

constexpr unsigned int ratio = 2;

void renderFront(benchmark::State &state, const QByteArray &package)
{
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    for (auto _ : state) {
        const Tessera::PassRenderer renderer(pass.get(), ratio);
        benchmark::DoNotOptimize(renderer.toImage(Tessera::PassRenderer::Front));
    }
}

void renderFloorRow(benchmark::State &state, const QByteArray &package)
{
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    for (auto _ : state)
        TesseraBench::renderFloor(*pass, ratio);
}

void renderManyFields(benchmark::State &state, Tessera::PassRenderer::Side side)
{
    static std::map<int, QByteArray> cache;
    const QByteArray &package = cachedPackage(cache, int(state.range(0)), packageWithFields);
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    for (auto _ : state) {
        const Tessera::PassRenderer renderer(pass.get(), 1);
        benchmark::DoNotOptimize(renderer.toImage(side));
    }
}

// A generic pass whose fields are all on its back, each value long enough to wrap once.
QByteArray packageWithBackFields(int count)
{
    QJsonArray fields;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        fields.append(QJsonObject{
                { QStringLiteral("key"), QString(QLatin1String("key") + n) },
                { QStringLiteral("label"), QString(QLatin1String("Label ") + n) },
                { QStringLiteral("value"),
                  QString(QLatin1String("Terms and conditions, paragraph ") + n
                          + QLatin1String(
                                  ", which runs on for a little more than one line of the back")) },
        });
    }
    QJsonObject passJson = TesseraTest::passJsonOfStyle(QStringLiteral("generic"));
    passJson.insert(QStringLiteral("generic"), QJsonObject{ { QStringLiteral("backFields"), fields } });
    return TesseraTest::PackageBuilder().addPassJson(passJson).build();
}

const Tessera::Pass &passWithBackFields(int count)
{
    static std::map<int, std::unique_ptr<Tessera::Pass>> passes;
    auto &pass = passes[count];
    if (!pass)
        pass.reset(Tessera::Pass::fromData(packageWithBackFields(count)));
    return *pass;
}

void renderBackFields(benchmark::State &state)
{
    const Tessera::Pass &pass = passWithBackFields(int(state.range(0)));
    for (auto _ : state) {
        const Tessera::PassRenderer renderer(&pass, 1);
        benchmark::DoNotOptimize(renderer.toImage(Tessera::PassRenderer::Back));
    }
}

void backFieldsVector(benchmark::State &state)
{
    const Tessera::Pass &pass = passWithBackFields(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass.backFields());
}

} // namespace

void registerRenderBenchmarks()
{
    for (const NamedPackage &sample : samplePackages()) {
        benchmark::RegisterBenchmark(("Render/front/" + sample.name.toStdString()).c_str(),
                                     renderFront, sample.bytes);
        benchmark::RegisterBenchmark(("Render/floor/" + sample.name.toStdString()).c_str(),
                                     renderFloorRow, sample.bytes);
    }
    benchmark::RegisterBenchmark("Render/manyFields/front", renderManyFields, Tessera::PassRenderer::Front)
            ->Arg(50)
            ->Arg(50000);
    benchmark::RegisterBenchmark("Render/manyFields/back", renderManyFields, Tessera::PassRenderer::Back)
            ->Arg(50)
            ->Arg(50000);
    benchmark::RegisterBenchmark("Render/backFields/back", renderBackFields)->Arg(50)->Arg(500)->Arg(50000);
    benchmark::RegisterBenchmark("Render/backFields/vector", backFieldsVector)->Arg(50)->Arg(500)->Arg(50000);
}
