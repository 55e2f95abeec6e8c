// SPDX-License-Identifier: MIT
#ifndef TESSERA_CARDCANVAS_P_H
#define TESSERA_CARDCANVAS_P_H

#include "layoutitem_p.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

namespace Tessera {

// The card layout's own way of placing text, images, the header and the barcode, offered to
// the layouts of the newer styles so that every card fits and scales its boxes alike.
class CardCanvas
{
public:
    virtual ~CardCanvas() = default;

    virtual qreal cardWidth() const = 0;
    virtual qreal margin() const = 0;
    virtual qreal gap() const = 0;
    virtual QColor foreground() const = 0;
    virtual QColor label() const = 0;
    // The image density to ask the pass for.
    virtual unsigned int imageRatio() const = 0;

    virtual QFont font(qreal pixelSize, bool bold) const = 0;
    virtual qreal lineHeight(const QFont &font) const = 0;

    // One line of text fitted to the box; nothing when not even one character fits.
    virtual void addText(LayoutItem::Kind kind, const QRectF &rect, const QString &text,
                         const QFont &font, const QColor &color, Qt::Alignment alignment,
                         const QString &key) = 0;
    // An image scaled into the box keeping its aspect; covering crops it to fill the box.
    virtual void addImage(LayoutItem::Kind kind, const QRectF &box, const QImage &image, bool cover,
                          Qt::Alignment alignment) = 0;
    // The logo, its text and the header fields; returns where the content starts.
    virtual qreal addHeader() = 0;
    // The boarding pass's transit glyph in the box.
    virtual void addTransitGlyph(const QRectF &box) = 0;
    // The first barcode that can be drawn, at top or lower; returns its panel's bottom.
    virtual qreal addBarcode(qreal top) = 0;
};

} // namespace Tessera

#endif
