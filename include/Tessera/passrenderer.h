// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSRENDERER_H
#define TESSERA_PASSRENDERER_H

#include <Tessera/tesserarender_export.h>

#include <QImage>
#include <QMetaType>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

QT_BEGIN_NAMESPACE
class QIODevice;
class QPainter;
QT_END_NAMESPACE

namespace Tessera {

class LayoutItemPrivate;
class Pass;
class PassRendererPrivate;

/** One box of a laid-out card side: what is drawn there and, for text, the text drawn. */
class TESSERA_RENDER_EXPORT LayoutItem
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QRectF rect READ rect CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString fieldKey READ fieldKey CONSTANT)

public:
    /** What a box holds. */
    enum Kind {
        Invalid, ///< A default-constructed item.
        Background, ///< The background image, filling the card.
        Strip, ///< The strip image behind the primary fields.
        Logo, ///< The logo image.
        LogoText, ///< The logo text beside the logo.
        Thumbnail, ///< The thumbnail image.
        TransitGlyph, ///< The boarding pass's transit-type glyph between its primary fields.
        Label, ///< A field's label.
        Value, ///< A field's value as displayed.
        Footer, ///< The footer image above the barcode.
        BarcodePanel, ///< The light panel behind the barcode and its alternative text.
        Symbol, ///< The barcode's symbol.
        AlternativeText, ///< The barcode's alternative text.
        Artwork, ///< A poster event ticket's artwork, at the top of the card.
    };
    Q_ENUM(Kind)

    /** An item of kind Invalid. */
    LayoutItem();
    /** A copy that shares @p other's data. */
    LayoutItem(const LayoutItem &other);
    /** Takes @p other's data. */
    LayoutItem(LayoutItem &&other) noexcept;
    ~LayoutItem();
    /** Shares @p other's data. */
    LayoutItem &operator=(const LayoutItem &other);
    /** Takes @p other's data. */
    LayoutItem &operator=(LayoutItem &&other) noexcept;
    /** Exchanges this item with @p other; never fails. */
    void swap(LayoutItem &other) noexcept { d.swap(other.d); }

    /** Whether both items have the same kind, box, text and field. */
    bool operator==(const LayoutItem &other) const;
    /** Whether the items differ. */
    bool operator!=(const LayoutItem &other) const { return !(*this == other); }

    /** Whether this item came from a layout. */
    bool isValid() const;
    /** What the box holds. */
    Kind kind() const;
    /** The box in card coordinates (points; the card's top left is 0, 0). */
    QRectF rect() const;
    /** The text drawn in the box, after eliding; empty for images. */
    QString text() const;
    /**
     * The key of the field a Label or Value belongs to, or the name of the semantic tag it
     * shows ("departureGate") on the cards drawn from semantic tags; empty otherwise.
     */
    QString fieldKey() const;

private:
    friend class PassRendererPrivate;
    explicit LayoutItem(std::shared_ptr<const LayoutItemPrivate> data);

    std::shared_ptr<const LayoutItemPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(LayoutItem &a, LayoutItem &b) noexcept
{
    a.swap(b);
}

/**
 * Lays out the front and the back of a pass the way wallets show its style, and draws them:
 * on any QPainter, as an image, or as a printable PDF. The layout is made once per side, on
 * first use, from the pass's public accessors; images are decoded once, for the device pixel
 * ratio given; an image that the package has only at a higher density is scaled down from
 * the nearest one. A one-line text that does not fit its box shrinks, down to 60% of its
 * size, before it is elided; no two text boxes overlap.
 *
 * The renderer reads the pass when a side is first laid out; keep the pass alive until then,
 * and use both from one thread at a time.
 */
class TESSERA_RENDER_EXPORT PassRenderer
{
    Q_GADGET

public:
    /** A side of the card. */
    enum Side {
        Front, ///< The face: logo, fields, images and barcode.
        Back, ///< The back fields, one after the other.
    };
    Q_ENUM(Side)

    /**
     * A renderer for @p pass, whose images it takes for @p devicePixelRatio (1 to 3; other
     * values are clamped) and whose layout is mirrored when @p direction is right to left.
     */
    explicit PassRenderer(const Pass *pass, qreal devicePixelRatio = 1,
                          Qt::LayoutDirection direction = Qt::LeftToRight);
    ~PassRenderer();
    PassRenderer(const PassRenderer &) = delete;
    PassRenderer &operator=(const PassRenderer &) = delete;

    /** Whether there is a pass to render. */
    bool isValid() const;
    /** The device pixel ratio the images are taken for. */
    qreal devicePixelRatio() const;
    /** The layout direction. */
    Qt::LayoutDirection layoutDirection() const;

    /** The size of @p side in points (logical pixels); the width is the same on both sides. */
    QSizeF size(Side side) const;
    /** The boxes of @p side, in drawing order. */
    QVector<LayoutItem> items(Side side) const;

    /** Draws @p side with its top left corner at the painter's origin, one unit per point. */
    void paint(QPainter *painter, Side side) const;
    /** @p side as an image of size() times the device pixel ratio, with that ratio set; null without a pass. */
    QImage toImage(Side side) const;
    /**
     * Writes a one-page PDF (A4 landscape) with the front and the back side by side, the text
     * as text, each side at its natural size when it fits (scaled down when not), the front's
     * top left corner half an inch (36 points) from the page's. The images are those of
     * devicePixelRatio(): take 2 or more for print. False when there is no pass or @p device
     * cannot be written.
     */
    bool writePdf(QIODevice *device) const;

private:
    std::unique_ptr<PassRendererPrivate> d;
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::LayoutItem, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::LayoutItem)

#endif
