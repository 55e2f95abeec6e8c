// Rendering a card: a sample's front at ratio 2 against its floor, which is decoding the
// images the front shows at that ratio plus encoding its barcode; and cards of passes with
// many fields, which stay bounded because only what fits is laid out.
#include "benchdata.h"
#include "benchmarks.h"

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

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

// What any front must do: decode its images at the ratio and encode its barcode.
void renderFloor(benchmark::State &state, const QByteArray &package)
{
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    const bool strip = pass->type() != Tessera::Pass::BoardingPass && pass->type() != Tessera::Pass::Generic;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pass->logo(ratio));
        if (strip)
            benchmark::DoNotOptimize(pass->strip(ratio));
        if (pass->type() == Tessera::Pass::Generic || pass->type() == Tessera::Pass::EventTicket)
            benchmark::DoNotOptimize(pass->thumbnail(ratio));
        if (pass->type() == Tessera::Pass::EventTicket)
            benchmark::DoNotOptimize(pass->background(ratio));
        if (pass->type() == Tessera::Pass::BoardingPass)
            benchmark::DoNotOptimize(pass->footer(ratio));
        if (!pass->barcodes().isEmpty())
            benchmark::DoNotOptimize(Tessera::BarcodeImage(pass->barcodes().first()));
    }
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

} // namespace

void registerRenderBenchmarks()
{
    for (const NamedPackage &sample : samplePackages()) {
        benchmark::RegisterBenchmark(("Render/front/" + sample.name.toStdString()).c_str(), renderFront, sample.bytes);
        benchmark::RegisterBenchmark(("Render/floor/" + sample.name.toStdString()).c_str(), renderFloor, sample.bytes);
    }
    benchmark::RegisterBenchmark("Render/manyFields/front", renderManyFields, Tessera::PassRenderer::Front)->Arg(50)->Arg(50000);
    benchmark::RegisterBenchmark("Render/manyFields/back", renderManyFields, Tessera::PassRenderer::Back)->Arg(50)->Arg(50000);
}
