// SPDX-License-Identifier: MIT
#ifndef TESSERA_LAYOUTITEM_P_H
#define TESSERA_LAYOUTITEM_P_H

#include <Tessera/barcodeimage.h>
#include <Tessera/passrenderer.h>

#include <QColor>
#include <QFont>
#include <QImage>

namespace Tessera {

// What the layout decided for one box, and what painting needs to draw it.
class LayoutItemPrivate
{
public:
    LayoutItem::Kind kind = LayoutItem::Invalid;
    QRectF rect;
    QString text; // after eliding; several lines are separated by QChar::LineSeparator
    QString fieldKey;

    QFont font; // for one-line texts, as shrunk to fit the box
    int unshrunkPixelSize = 0; // for one-line texts, the font's size before it was shrunk
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QImage image; // scaled for the box at the renderer's ratio; the blurred background is smaller
    BarcodeImage symbol; // for Symbol
    int transitType = -1; // for TransitGlyph: BoardingPass::TransitType
    bool mirrored = false; // glyphs point the other way in right-to-left layouts
};

} // namespace Tessera

#endif
