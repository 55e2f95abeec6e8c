// SPDX-License-Identifier: MIT
#include "transitglyph_p.h"

#include <Tessera/boardingpass.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tessera {

namespace {

// Glyphs are drawn in a 24 x 24 square, pointing right.
QPainterPath airplane()
{
    QPainterPath path;
    path.moveTo(2, 11);
    path.lineTo(9, 11);
    path.lineTo(5, 2);
    path.lineTo(8, 2);
    path.lineTo(15, 11);
    path.lineTo(21, 11);
    // With its control point at (24, 12), the curve reaches only x = 22.5 at its middle, so the
    // nose stays inside the square.
    path.quadTo(24, 12, 21, 13);
    path.lineTo(15, 13);
    path.lineTo(8, 22);
    path.lineTo(5, 22);
    path.lineTo(9, 13);
    path.lineTo(2, 13);
    path.closeSubpath();
    path.addRect(1, 8, 2, 8); // tail
    return path;
}

QPainterPath boat()
{
    QPainterPath path;
    path.moveTo(1, 14);
    path.lineTo(23, 14);
    path.lineTo(19, 20);
    path.lineTo(5, 20);
    path.closeSubpath();
    path.addRect(7, 9, 10, 4);
    path.addRect(11, 4, 2, 5);
    return path;
}

QPainterPath bus()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 4, 20, 14), 3, 3);
    QPainterPath windows;
    windows.addRect(4, 6, 7, 5);
    windows.addRect(13, 6, 7, 5);
    // The windows have to be cut out: rectangles merely added to the body would wind the same way
    // and be filled in by the rule that paintTransitGlyph() sets.
    path = path.subtracted(windows);
    path.addEllipse(QRectF(4, 17, 5, 5));
    path.addEllipse(QRectF(15, 17, 5, 5));
    return path;
}

QPainterPath train()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(5, 2, 14, 16), 4, 4);
    QPainterPath window;
    window.addRect(7, 5, 10, 5);
    path = path.subtracted(window);
    path.addEllipse(QRectF(7, 13, 3, 3));
    path.addEllipse(QRectF(14, 13, 3, 3));
    path.moveTo(7, 18);
    path.lineTo(9, 18);
    path.lineTo(6, 23);
    path.lineTo(4, 23);
    path.closeSubpath();
    path.moveTo(15, 18);
    path.lineTo(17, 18);
    path.lineTo(20, 23);
    path.lineTo(18, 23);
    path.closeSubpath();
    return path;
}

QPainterPath arrow()
{
    QPainterPath path;
    path.moveTo(2, 10);
    path.lineTo(15, 10);
    path.lineTo(15, 5);
    path.lineTo(23, 12);
    path.lineTo(15, 19);
    path.lineTo(15, 14);
    path.lineTo(2, 14);
    path.closeSubpath();
    return path;
}

} // namespace

void paintTransitGlyph(QPainter *painter, const QRectF &box, int transitType, const QColor &color,
                       bool rightToLeft)
{
    QPainterPath path;
    switch (transitType) {
    case BoardingPass::Air:
        path = airplane();
        break;
    case BoardingPass::Boat:
        path = boat();
        break;
    case BoardingPass::Bus:
        path = bus();
        break;
    case BoardingPass::Train:
        path = train();
        break;
    default:
        path = arrow();
        break;
    }
    // Parts of a glyph overlap, such as the airplane's tail and fuselage or the bus's wheels and
    // body; the default odd-even rule would leave holes there.
    path.setFillRule(Qt::WindingFill);
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    // restore() gives the caller back its transform and render hints, so the early return has to
    // stay ahead of this.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(box.center());
    // A negative x scale mirrors the glyph. In a 48 x 30 box the factor is 30 / 24 = 1.25, so the
    // arrow's tip at x = 23 lands 13.75 right of the centre, or left of it for right-to-left.
    painter->scale(rightToLeft ? -side / 24 : side / 24, side / 24);
    // Applied to the path first, this puts the square's centre at the origin, so scaling and
    // mirroring keep it centred in the box.
    painter->translate(-12, -12);
    painter->fillPath(path, color);
    painter->restore();
}

} // namespace Tessera
