// SPDX-License-Identifier: MIT
#include "cardlayout_p.h"
#include "transitglyph_p.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tessera {

namespace {

// Images are taken for ratios 1 to 3, the densities a package carries.
constexpr qreal minimumRatio = 1;
constexpr qreal maximumRatio = 3;
constexpr qreal cornerRadius = 10;
// The PDF page: A4 landscape, the two sides side by side within these margins.
constexpr qreal pageMargin = 36;
constexpr qreal pageGap = 24;

// Gives each line an equal share of the box: two lines in a box 40 high get 20 each, and each is
// centred in its share. Only the horizontal part of the item's alignment is used. The font and pen
// set here stay on the painter until paintSide restores it.
void paintText(QPainter *painter, const LayoutItemPrivate &item)
{
    painter->setFont(item.font);
    painter->setPen(item.color);
    // Clipped to its own box: whatever the device's metrics, no text reaches into another's.
    painter->save();
    painter->setClipRect(item.rect, Qt::IntersectClip);
    // Splitting an empty text still yields one empty line, so the division below never has a zero
    // divisor.
    const QStringList lines = item.text.split(QChar::LineSeparator);
    const qreal lineHeight = item.rect.height() / lines.size();
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QRectF(item.rect.left(), item.rect.top() + i * lineHeight,
                                 item.rect.width(), lineHeight),
                          int((item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
                              | Qt::TextSingleLine),
                          lines.at(i));
    painter->restore();
}

void paintItem(QPainter *painter, const LayoutItemPrivate &item)
{
    // There is no default case, so a new kind draws nothing until it is added here.
    switch (item.kind) {
    case LayoutItem::Invalid:
        break;
    case LayoutItem::BarcodePanel:
        // Without this the panel would be outlined with whatever pen the item before it left
        // behind.
        painter->setPen(Qt::NoPen);
        painter->setBrush(item.color);
        painter->drawRoundedRect(item.rect, 6, 6);
        break;
    case LayoutItem::Background:
    case LayoutItem::Strip:
    case LayoutItem::Logo:
    case LayoutItem::Thumbnail:
    case LayoutItem::Footer:
    case LayoutItem::Artwork:
        // The image is stretched to the box whatever its pixel size, which is how the smaller
        // blurred background comes to fill its own.
        painter->drawImage(item.rect, item.image);
        break;
    case LayoutItem::TransitGlyph:
        paintTransitGlyph(painter, item.rect, item.transitType, item.color, item.mirrored);
        break;
    case LayoutItem::Symbol:
        item.symbol.paint(painter, item.rect);
        break;
    case LayoutItem::LogoText:
    case LayoutItem::Label:
    case LayoutItem::Value:
    case LayoutItem::AlternativeText:
        paintText(painter, item);
        break;
    }
}

// Draws in points from the painter's origin, in list order, so a later item covers an earlier one
// and a barcode's panel must come before its symbol. The outer save and restore keep hints, pens
// and fonts from leaking to the caller.
void paintSide(QPainter *painter, const CardSide &side)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), side.size), cornerRadius, cornerRadius);
    painter->fillPath(card, side.background);
    // The rounded corners matter only to boxes that reach into them: the others are drawn
    // without the card's path as a clip, which costs the rasteriser a mask on every draw.
    const QRectF tall(cornerRadius, 0, side.size.width() - 2 * cornerRadius, side.size.height());
    // Together the two rectangles cover the side without its corner squares. On a side 320 wide, a
    // box from x 12 to 308 lies within the tall one, which runs from 10 to 310, and needs no clip;
    // one at the top edge spanning all 320 lies within neither and is clipped.
    const QRectF wide(0, cornerRadius, side.size.width(), side.size.height() - 2 * cornerRadius);
    for (const auto &itemPointer : side.items) {
        const LayoutItemPrivate &item = *itemPointer;
        const bool clipped = !tall.contains(item.rect) && !wide.contains(item.rect);
        if (clipped) {
            painter->save();
            // Intersecting keeps a clip the caller has set; the default operation would replace
            // it.
            painter->setClipPath(card, Qt::IntersectClip);
        }
        paintItem(painter, item);
        if (clipped)
            painter->restore();
    }
    painter->restore();
}

} // namespace

class PassRendererPrivate
{
public:
    // Lays a side out on first request and keeps it, so size, items and painting all agree and
    // later calls are cheap. The back needs the front's height, so asking for the back lays out
    // the front first. Changes to the pass after that don't show. This const method writes the
    // caches, so threads sharing a renderer need a lock.
    const CardSide &side(PassRenderer::Side which) const
    {
        if (!front)
            front = pass ? layOutFront(*pass, ratio, direction) : CardSide();
        if (which == PassRenderer::Front)
            return *front;
        if (!back)
            back = pass ? layOutBack(*pass, ratio, direction, front->size.height()) : CardSide();
        return *back;
    }

    static LayoutItem item(std::shared_ptr<const LayoutItemPrivate> data)
    {
        return LayoutItem(std::move(data));
    }

    // Not owned. It turns null when the pass is destroyed, after which the renderer is invalid and
    // paints nothing, though sides already laid out still report their size and items.
    QPointer<const Pass> pass;
    qreal ratio = 1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    mutable std::optional<CardSide> front;
    mutable std::optional<CardSide> back;
};

PassRenderer::PassRenderer(const Pass *pass, qreal devicePixelRatio, Qt::LayoutDirection direction)
    : d(new PassRendererPrivate)
{
    d->pass = pass;
    // NaN would pass through std::clamp unchanged, as its comparisons are false, so anything not
    // finite becomes 1 first. Of the finite values 0.5 gives 1, 2.5 stays and 4 gives 3.
    d->ratio = std::isfinite(devicePixelRatio)
            ? std::clamp(devicePixelRatio, minimumRatio, maximumRatio)
            : minimumRatio;
    // Anything but right-to-left, Qt::LayoutDirectionAuto included, counts as left-to-right, so
    // the layout sees only two directions.
    d->direction = direction == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

PassRenderer::~PassRenderer() = default;

bool PassRenderer::isValid() const
{
    return d->pass != nullptr;
}

qreal PassRenderer::devicePixelRatio() const
{
    return d->ratio;
}

Qt::LayoutDirection PassRenderer::layoutDirection() const
{
    return d->direction;
}

// Without a pass, a side not laid out before has QSizeF's default, invalid size, not a zero one.
QSizeF PassRenderer::size(Side side) const
{
    return d->side(side).size;
}

QVector<LayoutItem> PassRenderer::items(Side side) const
{
    QVector<LayoutItem> items;
    for (const auto &item : d->side(side).items)
        items.append(PassRendererPrivate::item(item));
    return items;
}

void PassRenderer::paint(QPainter *painter, Side side) const
{
    if (painter && isValid())
        paintSide(painter, d->side(side));
}

QImage PassRenderer::toImage(Side side) const
{
    if (!isValid())
        return QImage();
    const QSizeF size = d->side(side).size;
    // Rounded up so that a fraction of a pixel isn't cut off: 320.5 points at ratio 1.5 are 480.75
    // pixels and give 481.
    QImage image(QSize(int(std::ceil(size.width() * d->ratio)),
                       int(std::ceil(size.height() * d->ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    // A new QImage holds uninitialised pixels, and the area outside the rounded corners is never
    // painted.
    image.fill(Qt::transparent);
    // Set before the painter is opened, which then scales points to pixels by itself.
    image.setDevicePixelRatio(d->ratio);
    QPainter painter(&image);
    paint(&painter, side);
    return image;
}

bool PassRenderer::writePdf(QIODevice *device) const
{
    if (!isValid() || !device)
        return false;
    QPdfWriter writer(device);
    writer.setResolution(72); // one device unit per point, the layout's unit
    writer.setTitle(d->pass->description());
    writer.setCreator(QStringLiteral("Tessera"));
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(0, 0, 0, 0))))
        return false;
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QSizeF page(writer.width(), writer.height());
    // A4 landscape is 842 by 595 points, which leaves two columns of (842 - 72 - 24) / 2 = 373 by
    // 523.
    const qreal columnWidth = (page.width() - 2 * pageMargin - pageGap) / 2;
    const qreal columnHeight = page.height() - 2 * pageMargin;
    for (Side side : { Front, Back }) {
        const QSizeF size = d->side(side).size;
        // At its natural size when that fits, as large as fits otherwise.
        const qreal scale =
                std::min({ qreal(1), columnWidth / size.width(), columnHeight / size.height() });
        // With columns of 373 the back starts at 36 + 373 + 24 = 433.
        const qreal left = pageMargin + (side == Back ? columnWidth + pageGap : 0);
        painter.save();
        // Translating before scaling keeps the margins at full size when a side is shrunk.
        painter.translate(left, pageMargin);
        painter.scale(scale, scale);
        paint(&painter, side);
        painter.restore();
    }
    // Ended by hand, since the destructor would discard the result.
    return painter.end();
}

} // namespace Tessera
