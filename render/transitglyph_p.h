// SPDX-License-Identifier: MIT
#ifndef TESSERA_TRANSITGLYPH_P_H
#define TESSERA_TRANSITGLYPH_P_H

#include <QColor>
#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Tessera {

// Draws the glyph for a BoardingPass::TransitType (an arrow when unknown) centred in box,
// pointing from the leading to the trailing side.
void paintTransitGlyph(QPainter *painter, const QRectF &box, int transitType, const QColor &color,
                       bool rightToLeft);

} // namespace Tessera

#endif
