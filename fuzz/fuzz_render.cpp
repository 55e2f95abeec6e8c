// SPDX-License-Identifier: MIT
// Arbitrary bytes as a package: when it loads, both sides of its card as an image, painted into
// a card of another size as the QML card paints it, and as a PDF.
#include "fuzzcommon.h"

#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// Ratios inside the renderer's range, between its densities, and outside it (taken as the nearest).
constexpr qreal ratios[] = { 1, 1.25, 1.5, 2,  2.5,
                             3, 0,    7,   -1, std::numeric_limits<qreal>::quiet_NaN() };
// The card is painted into boxes up to this size, a phone's screen in points and more.
constexpr int maxCardWidth = 800;
constexpr int maxCardHeight = 1000;

// The side scaled to fit the box, centred across it, as PassCard draws it.
void paintInto(const Tessera::PassRenderer &renderer, Tessera::PassRenderer::Side side, const QSize &box)
{
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QSizeF size = renderer.size(side);
    const qreal scale = std::min(box.width() / size.width(), box.height() / size.height());
    painter.translate((box.width() - size.width() * scale) / 2, 0);
    painter.scale(scale, scale);
    renderer.paint(&painter, side);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
    if (!pass)
        return 0;
    // The ratio and the card's size come from the bytes' hash: the package stays whole (a ZIP's
    // directory is at its end), and every mutation of it draws another ratio and size.
    const size_t hash = size_t(qHashBits(data, size));
    const qreal ratio = ratios[hash % std::size(ratios)];
    const QSize box(1 + int((hash >> 4) % maxCardWidth), 1 + int((hash >> 14) % maxCardHeight));

    const Tessera::PassRenderer renderer(pass.get(), ratio);
    for (const auto side : { Tessera::PassRenderer::Front, Tessera::PassRenderer::Back }) {
        renderer.toImage(side);
        paintInto(renderer, side, box);
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    renderer.writePdf(&pdf);
    return 0;
}
