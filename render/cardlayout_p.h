// SPDX-License-Identifier: MIT
#ifndef TESSERA_CARDLAYOUT_P_H
#define TESSERA_CARDLAYOUT_P_H

#include "layoutitem_p.h"

#include <QColor>
#include <QSizeF>
#include <QVector>

#include <memory>

namespace Tessera {

class Pass;

// Before eliding, a one-line text shrinks to fit its box down to this share of its size, about
// where a wallet stops shrinking and a value still reads at arm's length.
constexpr qreal minimumTextScale = 0.6;

// One laid-out side of a card, in points.
struct CardSide
{
    QSizeF size;
    QColor background;
    QVector<std::shared_ptr<LayoutItemPrivate>> items;
};

// The one layout behind every output (images, PDF, the QML card). Images are decoded for
// devicePixelRatio and scaled to their boxes; only what fits the side is laid out.
CardSide layOutFront(const Pass &pass, qreal devicePixelRatio, Qt::LayoutDirection direction);
CardSide layOutBack(const Pass &pass, qreal devicePixelRatio, Qt::LayoutDirection direction,
                    qreal frontHeight);

} // namespace Tessera

#endif
