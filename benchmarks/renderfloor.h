// SPDX-License-Identifier: MIT
#ifndef TESSERA_BENCH_RENDERFLOOR_H
#define TESSERA_BENCH_RENDERFLOOR_H

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>

#include <benchmark/benchmark.h>

namespace TesseraBench {

// What any front must do: decode the images it shows at the ratio and encode its barcode.
inline void renderFloor(const Tessera::Pass &pass, unsigned int ratio)
{
    const Tessera::Pass::Type type = pass.type();
    benchmark::DoNotOptimize(pass.logo(ratio));
    // Image choice follows the pass type: an event ticket asks for strip, thumbnail and
    // background, a boarding pass only for the footer besides its logo.
    if (type != Tessera::Pass::BoardingPass && type != Tessera::Pass::Generic)
        benchmark::DoNotOptimize(pass.strip(ratio));
    if (type == Tessera::Pass::Generic || type == Tessera::Pass::EventTicket)
        benchmark::DoNotOptimize(pass.thumbnail(ratio));
    if (type == Tessera::Pass::EventTicket)
        benchmark::DoNotOptimize(pass.background(ratio));
    if (type == Tessera::Pass::BoardingPass)
        benchmark::DoNotOptimize(pass.footer(ratio));
    const QVector<Tessera::Barcode> barcodes = pass.barcodes();
    if (!barcodes.isEmpty())
        benchmark::DoNotOptimize(Tessera::BarcodeImage(barcodes.first()));
}

} // namespace TesseraBench

#endif
