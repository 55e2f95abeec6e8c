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
// Logo text, labels and values longer than this are cut before measuring: no box shows more.
constexpr int maxMeasuredTextLength = 4096;

QFont fontOf(qreal pixelSize, bool bold = false)
{
    QFont font;
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setBold(bold);
    // Unhinted metrics are the same on screen and in a PDF, so eliding agrees on both.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

QString cut(const QString &text)
{
    QString single = text.left(maxMeasuredTextLength);
    // One line boxes: line breaks become spaces.
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return single;
}

class Builder
{
public:
    Builder(const Pass &pass, qreal ratio, Qt::LayoutDirection direction)
        : pass(pass)
        , ratio(ratio)
        , direction(direction)
    {
        side.background = pass.backgroundColor().isValid() ? pass.backgroundColor() : QColor(Qt::white);
        foreground = pass.foregroundColor().isValid() ? pass.foregroundColor() : QColor(Qt::black);
        label = pass.labelColor().isValid() ? pass.labelColor() : foreground;
    }

    std::shared_ptr<LayoutItemPrivate> add(LayoutItem::Kind kind, const QRectF &rect)
    {
        auto item = std::make_shared<LayoutItemPrivate>();
        item->kind = kind;
        item->rect = rect;
        item->mirrored = direction == Qt::RightToLeft;
        side.items.append(item);
        return item;
    }

    // One line of text, elided to the box's width.
    void addText(LayoutItem::Kind kind, const QRectF &rect, const QString &text, const QFont &font,
                 const QColor &color, Qt::Alignment alignment, const QString &fieldKey = QString())
    {
        if (text.isEmpty() || rect.width() <= 0)
            return;
        const QString elided = QFontMetricsF(font).elidedText(cut(text), Qt::ElideRight, rect.width());
        if (elided.isEmpty() || elided == QStringLiteral("\u2026"))
            return; // no room for even one character
        auto item = add(kind, rect);
        item->text = elided;
        item->font = font;
        item->color = color;
        item->alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        item->fieldKey = fieldKey;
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
        // Smooth scaling works on 32-bit copies: a huge source is first cut down by sampling.
        if (qint64(image.width()) * image.height() > maxSmoothScaledPixels)
            image = image.scaled(pixels * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

    // Label over value for each field, in equal columns; returns the row's bottom.
    qreal addFieldRow(const QVector<Field> &fields, qreal top, qreal left, qreal width,
                      const QFont &labelFont, const QFont &valueFont, int maxFields,
                      bool labelBelow = false)
    {
        const int count = std::min(int(fields.size()), maxFields);
        if (count == 0)
            return top;
        const qreal columnWidth = (width - gap * (count - 1)) / count;
        const qreal labelHeight = lineHeight(labelFont);
        const qreal valueHeight = lineHeight(valueFont);
        for (int i = 0; i < count; ++i) {
            const Field &field = fields.at(i);
            const qreal x = left + i * (columnWidth + gap);
            const Qt::Alignment alignment = field.textAlignment();
            const qreal labelTop = labelBelow ? top + valueHeight : top;
            const qreal valueTop = labelBelow ? top : top + labelHeight;
            addText(LayoutItem::Label, QRectF(x, labelTop, columnWidth, labelHeight), field.label(),
                    labelFont, label, alignment, field.key());
            addText(LayoutItem::Value, QRectF(x, valueTop, columnWidth, valueHeight),
                    field.valueDisplayString(), valueFont, foreground, alignment, field.key());
        }
        return top + labelHeight + valueHeight;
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
        const QImage logo = pass.logo(imageRatio());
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

    unsigned int imageRatio() const { return unsigned(std::ceil(ratio)); }

    CardSide front()
    {
        const CardStyle style = cardStyleOf(pass);
        if (style != CardStyle::Classic)
            return styledFront(style);
        const Pass::Type type = pass.type();
        const bool hasStrip = type != Pass::BoardingPass && type != Pass::Generic && pass.hasStrip();
        if (type == Pass::EventTicket && !hasStrip && pass.hasBackground()) {
            // Wallets blur the background; a small copy scaled up blurs it cheaply.
            QImage background = pass.background(imageRatio());
            if (!background.isNull()) {
                const qreal backgroundRatio = background.devicePixelRatio();
                const QSize small(std::max(1, background.width() / 8),
                                  std::max(1, background.height() / 8));
                if (qint64(background.width()) * background.height() > maxSmoothScaledPixels)
                    background = background.scaled(small * 2, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation);
                background = background.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                background.setDevicePixelRatio(backgroundRatio / 8);
                backgroundItem = side.items.size();
                addImage(LayoutItem::Background, QRectF(0, 0, cardWidth, minimumCardHeight),
                         background, true);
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
            addImage(LayoutItem::Strip, stripBox, pass.strip(imageRatio()), true);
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
                addImage(LayoutItem::Thumbnail, box, pass.thumbnail(imageRatio()), false,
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

        if (type == Pass::BoardingPass && pass.hasFooter()) {
            addImage(LayoutItem::Footer, QRectF(margin, y, contentWidth, footerMaxHeight),
                     pass.footer(imageRatio()), false);
            y += footerMaxHeight + gap;
        }

        y = addBarcode(y);
        side.size = QSizeF(cardWidth, std::max(minimumCardHeight, std::ceil(y + margin)));
        if (backgroundItem >= 0 && side.size.height() > minimumCardHeight) {
            // A taller card: the background still covers all of it.
            const QImage background = side.items.at(backgroundItem)->image;
            auto &item = *side.items[backgroundItem];
            item.rect.setHeight(side.size.height());
            item.image = background.scaled(int(cardWidth * ratio), int(side.size.height() * ratio),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            item.image.setDevicePixelRatio(ratio);
        }
        mirror();
        return side;
    }

    // The first barcode its symbology can encode, in a white panel at the bottom of the card.
    qreal addBarcode(qreal top)
    {
        QVector<Barcode> barcodes = pass.barcodes();
        for (const Barcode &barcode : barcodes) {
            const BarcodeImage symbol(barcode);
            if (symbol.isNull())
                continue;
            const QSize modules = symbol.moduleCount();
            // Largest symbol box per symbology: square codes 150 points, linear codes the card's width.
            const bool square = symbol.format() == Barcode::QR || symbol.format() == Barcode::Aztec;
            const QSizeF maxSymbol =
                    square ? QSizeF(150, 150) : QSizeF(cardWidth - 2 * margin - 2 * gap, 100);
            const qreal module = std::min(maxSymbol.width() / modules.width(),
                                          maxSymbol.height() / modules.height());
            const QSizeF symbolSize(module * modules.width(), module * modules.height());
            const QFont textFont = fontOf(11);
            const QString alternativeText = barcode.alternativeText();
            const qreal textHeight = alternativeText.isEmpty() ? 0 : lineHeight(textFont);
            const qreal panelWidth =
                    std::min(cardWidth - 2 * margin,
                             std::max(symbolSize.width() + 2 * gap, square ? qreal(180) : qreal(0)));
            const qreal panelHeight = symbolSize.height() + textHeight + 2 * gap;
            const qreal panelTop = std::max(top, minimumCardHeight - margin - panelHeight);
            const qreal panelLeft = (cardWidth - panelWidth) / 2;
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
        for (const auto &item : std::as_const(side.items))
            item->rect.moveLeft(cardWidth - item->rect.right());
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
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        bool more = false;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            if (lines.size() == maxLines) {
                more = true;
                break;
            }
            line.setLineWidth(width);
            QString lineText = text.mid(line.textStart(), line.textLength());
            while (!lineText.isEmpty()
                   && (lineText.back() == QChar::LineSeparator || lineText.back().isSpace()))
                lineText.chop(1);
            lines.append(lineText);
        }
        layout.endLayout();
        more = more || text.size() < value.size();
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

CardSide layOutBack(const Pass &pass, qreal devicePixelRatio, Qt::LayoutDirection direction,
                    qreal frontHeight)
{
    return Builder(pass, devicePixelRatio, direction).back(frontHeight);
}

} // namespace Tessera
