// SPDX-License-Identifier: MIT
#include "cardlayout_p.h"

#include "cardcanvas_p.h"
#include "cardstyle_p.h"
#include "posterlayout_p.h"
#include "semanticboardinglayout_p.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Tessera {

namespace {

// Card geometry in points, after what wallets show on a phone.
constexpr qreal cardWidth = 320;
constexpr qreal minimumCardHeight = 420;
constexpr qreal margin = 12;
constexpr qreal gap = 8;
constexpr qreal headerTop = 10;
constexpr qreal headerHeight = 50;
constexpr qreal logoMaxWidth = 160;
constexpr qreal stripHeight = 123; // 375 x 144 scaled to the card's width
constexpr qreal thumbnailSide = 90;
constexpr qreal glyphWidth = 40;
constexpr qreal footerMaxHeight = 15;
// A card shows at most this many fields in a row; wallets show four at most.
constexpr int maxFieldsPerRow = 4;
constexpr int maxHeaderFields = 3;
// The back grows with its fields up to this height (about eight phone screens); what does not
// fit is left out, so a pass with thousands of back fields still lays out in bounded time.
constexpr qreal maxBackHeight = 4000;
// One back value shows at most this many lines; the last is elided.
constexpr int maxLinesPerBackValue = 80;
// Larger images are sampled down before smooth scaling, which copies them at 32 bits a pixel.
constexpr qint64 maxSmoothScaledPixels = 4 * 1024 * 1024;
// Packages carry images at 1x, 2x and 3x: a missing density is taken from the next one up to this.
constexpr unsigned int maxImageDensity = 3;
// Logo text, labels and values longer than this are cut before measuring: no box shows more.
constexpr int maxMeasuredTextLength = 4096;

// The size is set in pixels so that it doesn't depend on a device's resolution: one font pixel is
// one layout point, and the painter's scale does the rest. Fractions are rounded to whole pixels.
QFont fontOf(qreal pixelSize, bool bold = false)
{
    QFont font;
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setBold(bold);
    // Unhinted metrics are the same on screen and in a PDF, so eliding agrees on both.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Rounded up to whole points. The same figure sizes a text box and moves y past it, so rows of one
// font stay evenly spaced.
qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// Shortens before replacing, so the replacements walk through 4096 characters at most. Each break
// character turns into its own space, so a carriage return followed by a line feed leaves two.
QString cut(const QString &text)
{
    QString single = text.left(maxMeasuredTextLength);
    // One line boxes: line breaks become spaces.
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return single;
}

// The one way an image is scaled for the card. Smooth scaling of a palette image with a
// transparency chunk crashes in Qt 6.4's threaded scaler; a 32-bit premultiplied copy scales
// safely on both majors, and is the format painting wants anyway. A source much larger than
// the result is first sampled down, so the copy stays within a few times the result's size.
QImage scaledImage(QImage image, const QSize &pixels)
{
    if (image.isNull() || pixels.isEmpty())
        return QImage();
    if (qint64(image.width()) * image.height() > maxSmoothScaledPixels)
        image = image.scaled(QSize(std::min(image.width(), pixels.width() * 2),
                                   std::min(image.height(), pixels.height() * 2)),
                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() == pixels)
        return image;
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class Builder
{
public:
    Builder(const Pass &pass, qreal ratio, Qt::LayoutDirection direction)
        : pass(pass)
        , ratio(ratio)
        , direction(direction)
    {
        // Each colour that the pass leaves unset gets its own fallback: white for the background,
        // black for text. Labels follow the text colour, so a pass that sets just a foreground
        // gets labels that match its values.
        side.background = pass.backgroundColor().isValid() ? pass.backgroundColor() : QColor(Qt::white);
        foreground = pass.foregroundColor().isValid() ? pass.foregroundColor() : QColor(Qt::black);
        label = pass.labelColor().isValid() ? pass.labelColor() : foreground;
    }

    // Appends the box and returns the same shared object, so callers can fill in text, image or
    // colour afterwards. The mirrored flag is set here, while the rectangle itself stays in
    // left-to-right coordinates until mirror() runs.
    std::shared_ptr<LayoutItemPrivate> add(LayoutItem::Kind kind, const QRectF &rect)
    {
        auto item = std::make_shared<LayoutItemPrivate>();
        item->kind = kind;
        item->rect = rect;
        item->mirrored = direction == Qt::RightToLeft;
        side.items.append(item);
        return item;
    }

    // One line of text, shrunk to the box's width as a wallet does, down to minimumTextScale
    // of its size, and elided only when even that is too wide.
    void addText(LayoutItem::Kind kind, const QRectF &rect, const QString &text, const QFont &font,
                 const QColor &color, Qt::Alignment alignment, const QString &fieldKey = QString())
    {
        if (text.isEmpty() || rect.width() <= 0)
            return;
        const QString single = cut(text);
        const qreal natural = QFontMetricsF(font).horizontalAdvance(single);
        const QFont fitted =
                natural <= rect.width() ? font : fittedFont(single, font, natural, rect.width());
        const QString elided = natural <= rect.width()
                ? single
                : QFontMetricsF(fitted).elidedText(single, Qt::ElideRight, rect.width());
        if (elided.isEmpty() || elided == QStringLiteral("\u2026"))
            return; // no room for even one character
        auto item = add(kind, rect);
        item->text = elided;
        item->font = fitted;
        item->unshrunkPixelSize = font.pixelSize();
        item->color = color;
        item->alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        item->fieldKey = fieldKey;
    }

    // The largest whole pixel size, down to minimumTextScale of the font's, at which the text,
    // natural points wide in the font, fits the width; the smallest when none does.
    static QFont fittedFont(const QString &text, const QFont &font, qreal natural, qreal width)
    {
        const int size = font.pixelSize();
        const int smallest = int(std::ceil(size * minimumTextScale));
        // Widths grow almost in proportion to the size: start there and step down.
        int pixels = std::clamp(int(size * width / natural), smallest, std::max(smallest, size - 1));
        QFont fitted = font;
        for (;; --pixels) {
            fitted.setPixelSize(pixels);
            if (pixels <= smallest || QFontMetricsF(fitted).horizontalAdvance(text) <= width)
                return fitted;
        }
    }

    // An image scaled into the box keeping its aspect; covering crops it to fill the box.
    void addImage(LayoutItem::Kind kind, QRectF box, QImage image, bool cover,
                  Qt::Alignment alignment = Qt::AlignCenter)
    {
        if (image.isNull() || box.isEmpty())
            return;
        const QSizeF logical(image.width() / image.devicePixelRatio(),
                             image.height() / image.devicePixelRatio());
        QSizeF fitted = logical.scaled(box.size(),
                                       cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        if (!cover && fitted.width() > logical.width()) // never enlarge a logo beyond its own size
            fitted = logical;
        QRectF rect(box.topLeft(), cover ? box.size() : fitted);
        if (!cover) {
            if (alignment & Qt::AlignRight)
                rect.moveRight(box.right());
            else if (alignment & Qt::AlignHCenter)
                rect.moveLeft(box.left() + (box.width() - fitted.width()) / 2);
            rect.moveTop(box.top() + (box.height() - fitted.height()) / 2);
        }
        const QSize pixels(std::max(1, int(std::lround(fitted.width() * ratio))),
                           std::max(1, int(std::lround(fitted.height() * ratio))));
        QImage scaled = scaledImage(std::move(image), pixels);
        if (cover) {
            const QSize cropped(int(std::lround(box.width() * ratio)),
                                int(std::lround(box.height() * ratio)));
            scaled = scaled.copy((scaled.width() - cropped.width()) / 2,
                                 (scaled.height() - cropped.height()) / 2, cropped.width(),
                                 cropped.height());
        }
        scaled.setDevicePixelRatio(ratio);
        add(kind, rect)->image = scaled;
    }

    // Label over value for each field; returns the row's bottom. The fields share the width in
    // equal columns when each fits its own, by what they need otherwise.
    qreal addFieldRow(const QVector<Field> &fields, qreal top, qreal left, qreal width,
                      const QFont &labelFont, const QFont &valueFont, int maxFields,
                      bool labelBelow = false)
    {
        const int count = std::min(int(fields.size()), maxFields);
        if (count == 0)
            return top;
        QVector<qreal> needs;
        for (int i = 0; i < count; ++i) {
            const Field &field = fields.at(i);
            needs.append(std::ceil(std::max(
                    QFontMetricsF(labelFont).horizontalAdvance(cut(field.label())),
                    QFontMetricsF(valueFont).horizontalAdvance(cut(field.valueDisplayString())))));
        }
        const QVector<qreal> widths = columnWidths(needs, width - gap * (count - 1));
        const qreal labelHeight = lineHeight(labelFont);
        const qreal valueHeight = lineHeight(valueFont);
        qreal x = left;
        for (int i = 0; i < count; ++i) {
            const Field &field = fields.at(i);
            const qreal columnWidth = widths.at(i);
            const Qt::Alignment alignment = field.textAlignment();
            const qreal labelTop = labelBelow ? top + valueHeight : top;
            const qreal valueTop = labelBelow ? top : top + labelHeight;
            addText(LayoutItem::Label, QRectF(x, labelTop, columnWidth, labelHeight), field.label(),
                    labelFont, label, alignment, field.key());
            addText(LayoutItem::Value, QRectF(x, valueTop, columnWidth, valueHeight),
                    field.valueDisplayString(), valueFont, foreground, alignment, field.key());
            x += columnWidth + gap;
        }
        return top + labelHeight + valueHeight;
    }

    // Equal columns when every need fits one. Otherwise each field gets what it needs and the
    // room left is shared out evenly; when the needs do not all fit, a share in proportion to
    // its need, so that all shrink alike; and when even the smallest sizes do not all fit, the
    // fields that need least get their smallest size and the others share the rest equally.
    // No need counts for more than the whole row.
    static QVector<qreal> columnWidths(const QVector<qreal> &needs, qreal available)
    {
        const int count = int(needs.size());
        const qreal equal = available / count;
        if (std::all_of(needs.begin(), needs.end(), [&](qreal need) { return need <= equal; }))
            return QVector<qreal>(count, equal);
        QVector<qreal> widths;
        for (const qreal need : needs)
            widths.append(std::clamp(need, qreal(1), available));
        const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
        if (total * minimumTextScale <= available) {
            for (qreal &width : widths)
                width = total <= available ? width + (available - total) / count
                                           : width * available / total;
            return widths;
        }
        QVector<int> order(count);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return widths.at(a) < widths.at(b); });
        qreal remaining = available;
        for (int i = 0; i < count; ++i) {
            qreal &width = widths[order.at(i)];
            width = std::min(std::ceil(width * minimumTextScale), remaining / (count - i));
            remaining -= width;
        }
        return widths;
    }

    // Header: the logo and its text on the leading side, header fields on the trailing side.
    qreal addHeader()
    {
        const QFont labelFont = fontOf(10);
        const QFont valueFont = fontOf(16);
        const QVector<Field> fields = pass.headerFields();
        const int count = std::min(int(fields.size()), maxHeaderFields);
        qreal right = cardWidth - margin;
        const qreal labelHeight = lineHeight(labelFont);
        const qreal valueHeight = lineHeight(valueFont);
        const qreal fieldTop = headerTop + (headerHeight - labelHeight - valueHeight) / 2;
        for (int i = count - 1; i >= 0; --i) {
            const Field &field = fields.at(i);
            const QString labelText = cut(field.label());
            const QString valueText = cut(field.valueDisplayString());
            const qreal natural = std::max(QFontMetricsF(labelFont).horizontalAdvance(labelText),
                                           QFontMetricsF(valueFont).horizontalAdvance(valueText));
            const qreal width = std::clamp(std::ceil(natural), qreal(40), qreal(100));
            const QRectF column(right - width, fieldTop, width, labelHeight + valueHeight);
            addText(LayoutItem::Label, QRectF(column.left(), column.top(), width, labelHeight),
                    field.label(), labelFont, label, Qt::AlignRight, field.key());
            addText(LayoutItem::Value,
                    QRectF(column.left(), column.top() + labelHeight, width, valueHeight),
                    field.valueDisplayString(), valueFont, foreground, Qt::AlignRight, field.key());
            right = column.left() - gap;
        }

        qreal logoRight = margin;
        const QImage logo = imageNamed(QStringLiteral("logo"));
        if (!logo.isNull()) {
            const QRectF box(margin, headerTop, std::min(logoMaxWidth, right - margin), headerHeight);
            addImage(LayoutItem::Logo, box, logo, false, Qt::AlignLeft);
            logoRight = side.items.last()->kind == LayoutItem::Logo
                    ? side.items.last()->rect.right() + gap
                    : margin;
        }
        const QFont logoFont = fontOf(17, true);
        addText(LayoutItem::LogoText, QRectF(logoRight, headerTop, right - logoRight, headerHeight),
                pass.logoText(), logoFont, foreground, Qt::AlignLeft);
        return headerTop + headerHeight + gap;
    }

    // Rounded up, so a ratio of 1.5 asks for the images of ratio 2 and addImage() has detail to
    // scale down from.
    unsigned int imageRatio() const { return unsigned(std::ceil(ratio)); }

    // The image at the card's density; one that a package has only denser comes from the
    // nearest denser variant, which addImage scales down.
    QImage imageNamed(const QString &baseName) const
    {
        for (unsigned int density = imageRatio();; ++density) {
            QImage image = pass.image(baseName, density);
            if (!image.isNull() || density >= maxImageDensity)
                return image;
        }
    }

    CardSide front()
    {
        const CardStyle style = cardStyleOf(pass);
        if (style != CardStyle::Classic)
            return styledFront(style);
        const Pass::Type type = pass.type();
        const bool hasStrip = type != Pass::BoardingPass && type != Pass::Generic && pass.hasStrip();
        if (type == Pass::EventTicket && !hasStrip && pass.hasBackground()) {
            // Wallets blur the background: an eighth of it, drawn over the whole card with
            // smooth scaling, blurs it cheaply. Its crop waits for the card's height.
            QImage background = imageNamed(QStringLiteral("background"));
            if (!background.isNull()) {
                const QSize small(std::max(1, background.width() / 8),
                                  std::max(1, background.height() / 8));
                blurredBackground = scaledImage(std::move(background), small);
                backgroundItem = side.items.size();
                add(LayoutItem::Background, QRectF());
            }
        }

        qreal y = addHeader();
        const QVector<Field> primary = pass.primaryFields();
        const QVector<Field> secondary = pass.secondaryFields();
        const QVector<Field> auxiliary = pass.auxiliaryFields();
        const qreal contentWidth = cardWidth - 2 * margin;

        if (type == Pass::BoardingPass) {
            const QFont labelFont = fontOf(11);
            const QFont valueFont = fontOf(30);
            const qreal columnWidth = (contentWidth - glyphWidth - 2 * gap) / 2;
            const qreal labelHeight = lineHeight(labelFont);
            const qreal valueHeight = lineHeight(valueFont);
            for (int i = 0; i < std::min(int(primary.size()), 2); ++i) {
                const Field &field = primary.at(i);
                const qreal x = i == 0 ? margin : cardWidth - margin - columnWidth;
                // The destination sits against the trailing edge, as on a printed boarding pass.
                const Qt::Alignment alignment = i == 0 ? field.textAlignment() : Qt::AlignRight;
                addText(LayoutItem::Label, QRectF(x, y, columnWidth, labelHeight), field.label(),
                        labelFont, label, alignment, field.key());
                addText(LayoutItem::Value, QRectF(x, y + labelHeight, columnWidth, valueHeight),
                        field.valueDisplayString(), valueFont, foreground, alignment, field.key());
            }
            auto glyph = add(
                    LayoutItem::TransitGlyph,
                    QRectF((cardWidth - glyphWidth) / 2, y + labelHeight, glyphWidth, valueHeight));
            glyph->color = foreground;
            if (const auto *boardingPass = qobject_cast<const BoardingPass *>(&pass))
                glyph->transitType = boardingPass->transitType();
            y += labelHeight + valueHeight + gap;
            y = addFieldRow(auxiliary, y, margin, contentWidth, fontOf(10), fontOf(15), maxFieldsPerRow)
                    + gap;
            y = addFieldRow(secondary, y, margin, contentWidth, fontOf(10), fontOf(15), maxFieldsPerRow)
                    + gap;
        } else if (hasStrip) {
            const QRectF stripBox(0, y, cardWidth, stripHeight);
            addImage(LayoutItem::Strip, stripBox, imageNamed(QStringLiteral("strip")), true);
            // The primary field stands on the strip, its value large, its label under it.
            const QFont valueFont = fontOf(36);
            const QFont labelFont = fontOf(13);
            const qreal block = lineHeight(valueFont) + lineHeight(labelFont);
            addFieldRow(primary, stripBox.bottom() - block - gap, margin, contentWidth, labelFont,
                        valueFont, 1, true);
            y = stripBox.bottom() + gap;
            if (type == Pass::EventTicket) {
                y = addFieldRow(secondary, y, margin, contentWidth, fontOf(10), fontOf(15),
                                maxFieldsPerRow)
                        + gap;
                y = addFieldRow(auxiliary, y, margin, contentWidth, fontOf(10), fontOf(15),
                                maxFieldsPerRow)
                        + gap;
            } else {
                // Coupons and store cards show secondary and auxiliary fields in one row.
                y = addFieldRow(secondary + auxiliary, y, margin, contentWidth, fontOf(10),
                                fontOf(15), maxFieldsPerRow)
                        + gap;
            }
        } else {
            // Generic passes and event tickets without a strip: the thumbnail beside the primary field.
            qreal primaryWidth = contentWidth;
            qreal thumbnailBottom = y;
            if ((type == Pass::Generic || type == Pass::EventTicket) && pass.hasThumbnail()) {
                const QRectF box(cardWidth - margin - thumbnailSide, y, thumbnailSide, thumbnailSide);
                addImage(LayoutItem::Thumbnail, box, imageNamed(QStringLiteral("thumbnail")), false,
                         Qt::AlignRight);
                if (side.items.last()->kind == LayoutItem::Thumbnail) {
                    primaryWidth -= thumbnailSide + gap;
                    thumbnailBottom = box.bottom();
                }
            }
            y = addFieldRow(primary, y, margin, primaryWidth, fontOf(12), fontOf(26), 1);
            y = std::max(y, thumbnailBottom) + gap;
            y = addFieldRow(secondary, y, margin, contentWidth, fontOf(10), fontOf(15), maxFieldsPerRow)
                    + gap;
            y = addFieldRow(auxiliary, y, margin, contentWidth, fontOf(10), fontOf(15), maxFieldsPerRow)
                    + gap;
        }

        std::shared_ptr<LayoutItemPrivate> footer;
        if (type == Pass::BoardingPass && pass.hasFooter()) {
            addImage(LayoutItem::Footer, QRectF(margin, y, contentWidth, footerMaxHeight),
                     imageNamed(QStringLiteral("footer")), false);
            if (side.items.last()->kind == LayoutItem::Footer)
                footer = side.items.last();
            y += footerMaxHeight + gap;
        }

        y = addBarcode(y);
        // The footer sits on the barcode panel, wherever the panel went.
        if (footer && !barcodePanel.isNull())
            footer->rect.moveBottom(barcodePanel.top() - gap / 2);
        side.size = QSizeF(cardWidth, std::max(minimumCardHeight, std::ceil(y + margin)));
        if (backgroundItem >= 0) {
            // The middle of the small copy in the card's proportions, covering all of it.
            auto &item = *side.items[backgroundItem];
            item.rect = QRectF(QPointF(0, 0), side.size);
            const QSizeF covered = side.size.scaled(blurredBackground.size(), Qt::KeepAspectRatio);
            const QSize crop(std::max(1, int(std::lround(covered.width()))),
                             std::max(1, int(std::lround(covered.height()))));
            item.image = blurredBackground.copy((blurredBackground.width() - crop.width()) / 2,
                                                (blurredBackground.height() - crop.height()) / 2,
                                                crop.width(), crop.height());
        }
        mirror();
        return side;
    }

    // The first barcode its symbology can encode, in a white panel at the bottom of the card.
    qreal addBarcode(qreal top)
    {
        QVector<Barcode> barcodes = pass.barcodes();
        // Taken in the pass's order, so the first symbol that encodes wins and the rest aren't
        // tried. If none does, top is returned and barcodePanel stays null.
        for (const Barcode &barcode : barcodes) {
            const BarcodeImage symbol(barcode);
            if (symbol.isNull())
                continue;
            const QSize modules = symbol.moduleCount();
            // Largest symbol box per symbology: square codes 150 points, linear codes the card's width.
            const bool square = symbol.format() == Barcode::QR || symbol.format() == Barcode::Aztec;
            const QSizeF maxSymbol =
                    square ? QSizeF(150, 150) : QSizeF(cardWidth - 2 * margin - 2 * gap, 100);
            // One module size for both directions keeps the modules undistorted. A square code of
            // 25 modules gets 150 / 25 = 6 points for each.
            const qreal module = std::min(maxSymbol.width() / modules.width(),
                                          maxSymbol.height() / modules.height());
            const QSizeF symbolSize(module * modules.width(), module * modules.height());
            const QFont textFont = fontOf(11);
            const QString alternativeText = barcode.alternativeText();
            const qreal textHeight = alternativeText.isEmpty() ? 0 : lineHeight(textFont);
            // Square codes get at least 180 points, so the text under them has room. The widest
            // linear code, 280 points plus two gaps, fills the 296 between the margins exactly.
            const qreal panelWidth =
                    std::min(cardWidth - 2 * margin,
                             std::max(symbolSize.width() + 2 * gap, square ? qreal(180) : qreal(0)));
            const qreal panelHeight = symbolSize.height() + textHeight + 2 * gap;
            // Rests at the bottom of a card of minimum height, unless the fields reach further
            // down. A panel 166 high goes to 420 - 12 - 166 = 242, or to top if that is lower on
            // the card.
            const qreal panelTop = std::max(top, minimumCardHeight - margin - panelHeight);
            const qreal panelLeft = (cardWidth - panelWidth) / 2;
            // Only remembered here; layOutFront() makes the item for it, since the panel has to
            // come earlier in the list than what is already there.
            barcodePanel = QRectF(panelLeft, panelTop, panelWidth, panelHeight);
            auto item = add(LayoutItem::Symbol,
                            QRectF((cardWidth - symbolSize.width()) / 2, panelTop + gap,
                                   symbolSize.width(), symbolSize.height()));
            item->symbol = symbol;
            addText(LayoutItem::AlternativeText,
                    QRectF(panelLeft + gap, panelTop + gap + symbolSize.height(),
                           panelWidth - 2 * gap, textHeight),
                    alternativeText, textFont, Qt::black, Qt::AlignHCenter);
            return panelTop + panelHeight;
        }
        return top;
    }

    void mirror()
    {
        if (direction != Qt::RightToLeft)
            return;
        // The distance to the right edge becomes the distance to the left one: a box from 12 to
        // 112 moves to 208. Widths and text alignment are left as they are.
        for (const auto &item : std::as_const(side.items))
            item->rect.moveLeft(cardWidth - item->rect.right());
        // A panel that was never set is moved too, but keeps its zero size, so isNull() still
        // holds for it.
        barcodePanel.moveLeft(cardWidth - barcodePanel.right());
    }

    CardSide back(qreal frontHeight)
    {
        const QFont labelFont = fontOf(11);
        const QFont valueFont = fontOf(14);
        const qreal labelHeight = lineHeight(labelFont);
        const qreal valueLine = lineHeight(valueFont);
        const qreal width = cardWidth - 2 * margin;
        const QVector<Field> fields = backFieldsOf(pass);
        qreal y = margin;
        for (const Field &field : fields) {
            const qreal room = maxBackHeight - margin - y;
            if (room < labelHeight + valueLine)
                break;
            addText(LayoutItem::Label, QRectF(margin, y, width, labelHeight), field.label(),
                    labelFont, label, field.textAlignment(), field.key());
            y += labelHeight;
            const int maxLines = std::min(maxLinesPerBackValue, int((room - labelHeight) / valueLine));
            const QString text = wrapped(field.valueDisplayString(), valueFont, width, maxLines);
            if (!text.isEmpty()) {
                const int lines = int(text.count(QChar::LineSeparator)) + 1;
                auto item = add(LayoutItem::Value, QRectF(margin, y, width, lines * valueLine));
                item->text = text;
                item->font = valueFont;
                item->color = foreground;
                item->alignment = (field.textAlignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                item->fieldKey = field.key();
                y += lines * valueLine;
            }
            y += gap * 2;
        }
        side.size = QSizeF(cardWidth,
                           std::min(maxBackHeight, std::max(frontHeight, std::ceil(y + margin))));
        mirror();
        return side;
    }

    // The newer styles' fronts, laid out through the helpers above; defined below.
    CardSide styledFront(CardStyle style);

    // At most maxLines lines of width; the last one elided when the text goes on.
    static QString wrapped(const QString &value, const QFont &font, qreal width, int maxLines)
    {
        if (value.isEmpty() || maxLines <= 0)
            return QString();
        // Wrapping looks at no more text than maxLines full lines could hold.
        QString text = value.left(maxLines * 200);
        // Done before the single line feeds, so that a pair makes one break. QTextLayout breaks at
        // LineSeparator but not at a plain line feed.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, font);
        QTextOption option;
        // Breaks between words where possible, but inside a long word or address that would
        // otherwise run out of the box.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        bool more = false;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // One line more than allowed is started just to find out whether text remains; it is
            // never stored.
            if (lines.size() == maxLines) {
                more = true;
                break;
            }
            // The width has to be set first: it decides where the line ends, and textLength() is
            // read right after.
            line.setLineWidth(width);
            QString lineText = text.mid(line.textStart(), line.textLength());
            // The break character and trailing spaces belong to the line's range. Left in, the
            // separator would be doubled by the join below and counted as an extra line.
            while (!lineText.isEmpty()
                   && (lineText.back() == QChar::LineSeparator || lineText.back().isSpace()))
                lineText.chop(1);
            lines.append(lineText);
        }
        layout.endLayout();
        more = more || text.size() < value.size();
        // The ellipsis is attached before eliding, so a line with room to spare shows it as well,
        // while a full line gives up characters for it.
        if (more && !lines.isEmpty())
            lines.last() = QFontMetricsF(font).elidedText(lines.last() + QChar(0x2026),
                                                          Qt::ElideRight, width);
        return lines.join(QChar::LineSeparator);
    }

    const Pass &pass;
    const qreal ratio;
    const Qt::LayoutDirection direction;
    QColor foreground;
    QColor label;
    CardSide side;
    QRectF barcodePanel;
    int backgroundItem = -1;
    QImage blurredBackground;
};

// The builder's helpers as the newer styles' layouts reach them.
class BuilderCanvas final : public CardCanvas
{
public:
    explicit BuilderCanvas(Builder &builder)
        : builder(builder)
    {
    }

    qreal cardWidth() const override { return Tessera::cardWidth; }
    qreal margin() const override { return Tessera::margin; }
    qreal gap() const override { return Tessera::gap; }
    QColor foreground() const override { return builder.foreground; }
    QColor label() const override { return builder.label; }
    unsigned int imageRatio() const override { return builder.imageRatio(); }
    QFont font(qreal pixelSize, bool bold) const override { return fontOf(pixelSize, bold); }
    qreal lineHeight(const QFont &font) const override { return Tessera::lineHeight(font); }

    void addText(LayoutItem::Kind kind, const QRectF &rect, const QString &text, const QFont &font,
                 const QColor &color, Qt::Alignment alignment, const QString &key) override
    {
        builder.addText(kind, rect, text, font, color, alignment, key);
    }
    void addImage(LayoutItem::Kind kind, const QRectF &box, const QImage &image, bool cover,
                  Qt::Alignment alignment) override
    {
        builder.addImage(kind, box, image, cover, alignment);
    }
    qreal addHeader() override { return builder.addHeader(); }
    void addTransitGlyph(const QRectF &box) override
    {
        auto glyph = builder.add(LayoutItem::TransitGlyph, box);
        glyph->color = builder.foreground;
        if (const auto *boardingPass = qobject_cast<const BoardingPass *>(&builder.pass))
            glyph->transitType = boardingPass->transitType();
    }
    qreal addBarcode(qreal top) override { return builder.addBarcode(top); }

private:
    Builder &builder;
};

CardSide Builder::styledFront(CardStyle style)
{
    BuilderCanvas canvas(*this);
    const qreal bottom = style == CardStyle::PosterEventTicket
            ? layOutPosterFront(pass, canvas)
            : layOutSemanticBoardingFront(pass, canvas);
    side.size = QSizeF(cardWidth, std::max(minimumCardHeight, std::ceil(bottom + margin)));
    mirror();
    return side;
}

} // namespace

CardSide layOutFront(const Pass &pass, qreal devicePixelRatio, Qt::LayoutDirection direction)
{
    Builder builder(pass, devicePixelRatio, direction);
    CardSide side = builder.front();
    // The rectangle was already mirrored by front(), so it is used as it stands. Inserting moves
    // later items up by one, while a background stays at index 0.
    if (!builder.barcodePanel.isNull()) {
        // The panel is drawn under the symbol and its text.
        auto panel = std::make_shared<LayoutItemPrivate>();
        panel->kind = LayoutItem::BarcodePanel;
        panel->rect = builder.barcodePanel;
        panel->color = Qt::white;
        // Over the background image, under everything else.
        side.items.insert(builder.backgroundItem >= 0 ? 1 : 0, panel);
    }
    return side;
}

// No images are placed on the back, so devicePixelRatio doesn't change its layout. frontHeight is
// the size that layOutFront() returned.
CardSide layOutBack(const Pass &pass, qreal devicePixelRatio, Qt::LayoutDirection direction,
                    qreal frontHeight)
{
    return Builder(pass, devicePixelRatio, direction).back(frontHeight);
}

} // namespace Tessera
