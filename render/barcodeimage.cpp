// SPDX-License-Identifier: MIT
#include <Tessera/barcodeimage.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVector>
#include <QtGlobal>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace Tessera {

namespace {

// The longest message any of the four symbologies carries is 7089 digits (QR); longer text is
// refused before the encoder spends time on it.
constexpr int maxMessageLength = 7089;
// Bounds one rendered symbol image (a gate scanner needs nothing near this): 64 MiB of grey.
constexpr qint64 maxImagePixels = 64 * 1024 * 1024;
constexpr int maxImageSide = 16384;

// Quiet zones in modules, each side: what each symbology's standard asks for. Aztec needs none,
// two modules keep it apart from whatever surrounds the image.
int quietZoneFor(Barcode::Format format)
{
    switch (format) {
    case Barcode::QR:
        return 4;
    case Barcode::PDF417:
    case Barcode::Aztec:
        return 2;
    case Barcode::Code128:
        return 10;
    case Barcode::Invalid:
        break;
    }
    return 0;
}

ZXing::BarcodeFormat zxingFormat(Barcode::Format format)
{
    switch (format) {
    case Barcode::QR:
        return ZXing::BarcodeFormat::QRCode;
    case Barcode::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    case Barcode::Aztec:
        return ZXing::BarcodeFormat::Aztec;
    case Barcode::Code128:
        return ZXing::BarcodeFormat::Code128;
    case Barcode::Invalid:
        break;
    }
    return ZXing::BarcodeFormat::None;
}

// "messageEncoding" is an IANA name; the format's default is ISO-8859-1.
ZXing::CharacterSet characterSetFor(const QString &encoding)
{
    if (encoding.trimmed().isEmpty())
        return ZXing::CharacterSet::ISO8859_1;
    return ZXing::CharacterSetFromString(encoding.trimmed().toStdString());
}

} // namespace

class BarcodeImagePrivate
{
public:
    Barcode::Format format = Barcode::Invalid;
    int width = 0; // modules, quiet zone included
    int height = 0; // rows, quiet zone included
    int quietZone = 0;
    bool singleRow = false; // a linear symbol: every row repeats row 0
    std::vector<unsigned char> dark; // width * (singleRow ? 1 : height)

    bool isDark(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        return dark[std::size_t(singleRow ? 0 : y) * std::size_t(width) + std::size_t(x)] != 0;
    }

    bool rowEquals(int a, int b) const
    {
        const auto rowA = dark.begin() + std::ptrdiff_t(a) * width;
        return std::equal(rowA, rowA + width, dark.begin() + std::ptrdiff_t(b) * width);
    }
};

// Whether modules drawn from origin land on whole pixels of a raster device: only scaling and
// translation, the origin on a pixel corner, a module a whole number of pixels wide.
bool onPixelGrid(QPainter &painter, const QPointF &origin, qreal module)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxScale)
        return false;
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    const QPointF mapped = transform.map(origin);
    return whole(mapped.x()) && whole(mapped.y()) && whole(module * transform.m11())
            && whole(module * transform.m22());
}

BarcodeImage::BarcodeImage() = default;

BarcodeImage::BarcodeImage(const Barcode &barcode)
{
    const Barcode::Format format = barcode.format();
    const QString message = barcode.message();
    if (format == Barcode::Invalid || message.isEmpty() || message.size() > maxMessageLength)
        return;
    const ZXing::CharacterSet characterSet = characterSetFor(barcode.messageEncoding());
    if (characterSet == ZXing::CharacterSet::Unknown)
        return;

    ZXing::BitMatrix matrix;
    try {
        // Size 0 asks for one pixel per module; the quiet zone is added below, per symbology.
        matrix = ZXing::MultiFormatWriter(zxingFormat(format))
                         .setEncoding(characterSet)
                         .setMargin(0)
                         .encode(message.toStdWString(), 0, 0);
    } catch (const std::exception &) {
        return; // a character outside the encoding, or more than the symbology holds
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return;

    auto data = std::make_shared<BarcodeImagePrivate>();
    data->format = format;
    data->quietZone = quietZoneFor(format);
    data->singleRow = format == Barcode::Code128;
    data->width = matrix.width() + 2 * data->quietZone;
    if (data->singleRow) {
        // Bars a quarter as tall as the symbol is wide: well above the 15 % the standard asks.
        data->height = std::max(1, data->width / 4);
    } else {
        data->height = matrix.height() + 2 * data->quietZone;
    }
    const int storedRows = data->singleRow ? 1 : data->height;
    data->dark.assign(std::size_t(data->width) * std::size_t(storedRows), 0);
    const int rowOffset = data->singleRow ? 0 : data->quietZone;
    for (int y = 0; y < (data->singleRow ? 1 : matrix.height()); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                data->dark[std::size_t(y + rowOffset) * std::size_t(data->width)
                           + std::size_t(x + data->quietZone)] = 1;
        }
    }
    d = std::move(data);
}

BarcodeImage::BarcodeImage(const BarcodeImage &other) = default;
BarcodeImage::BarcodeImage(BarcodeImage &&other) noexcept = default;
BarcodeImage::~BarcodeImage() = default;
BarcodeImage &BarcodeImage::operator=(const BarcodeImage &other) = default;
BarcodeImage &BarcodeImage::operator=(BarcodeImage &&other) noexcept = default;

bool BarcodeImage::operator==(const BarcodeImage &other) const
{
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    return d->format == other.d->format && d->width == other.d->width && d->height == other.d->height
            && d->singleRow == other.d->singleRow && d->dark == other.d->dark;
}

bool BarcodeImage::isNull() const
{
    return !d;
}

Barcode::Format BarcodeImage::format() const
{
    return d ? d->format : Barcode::Invalid;
}

QSize BarcodeImage::moduleCount() const
{
    return d ? QSize(d->width, d->height) : QSize();
}

int BarcodeImage::quietZone() const
{
    return d ? d->quietZone : 0;
}

bool BarcodeImage::isDark(int x, int y) const
{
    return d && d->isDark(x, y);
}

QImage BarcodeImage::toImage(int moduleScale) const
{
    if (!d || moduleScale < 1)
        return QImage();
    const qint64 width = qint64(d->width) * moduleScale;
    const qint64 height = qint64(d->height) * moduleScale;
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels)
        return QImage();

    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    if (image.isNull())
        return QImage();
    // Rows of one module are identical: build one, copy it moduleScale times.
    std::vector<uchar> row(static_cast<std::size_t>(width));
    for (int my = 0; my < d->height; ++my) {
        for (int mx = 0; mx < d->width; ++mx)
            std::fill_n(row.begin() + qint64(mx) * moduleScale, moduleScale,
                        d->isDark(mx, my) ? 0 : 255);
        for (int i = 0; i < moduleScale; ++i)
            std::copy(row.begin(), row.end(), image.scanLine(my * moduleScale + i));
    }
    return image;
}

QImage BarcodeImage::toImage(const QSize &maximumSize) const
{
    if (!d || maximumSize.width() < d->width || maximumSize.height() < d->height)
        return QImage();
    const int scale = std::min(maximumSize.width() / d->width, maximumSize.height() / d->height);
    const QImage symbol = toImage(scale);
    if (symbol.isNull() || qint64(maximumSize.width()) * maximumSize.height() > maxImagePixels)
        return QImage();
    QImage image(maximumSize, QImage::Format_Grayscale8);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage((maximumSize.width() - symbol.width()) / 2,
                      (maximumSize.height() - symbol.height()) / 2, symbol);
    return image;
}

void BarcodeImage::paint(QPainter *painter, const QRectF &target) const
{
    if (!d || !painter || target.isEmpty())
        return;
    qreal module = std::min(target.width() / d->width, target.height() / d->height);
    // On a raster device a module of whole device pixels keeps every bar edge sharp.
    const qreal deviceScale = std::abs(painter->deviceTransform().m11());
    if (deviceScale > 0 && module * deviceScale >= 1)
        module = std::floor(module * deviceScale) / deviceScale;
    if (module <= 0)
        return;
    const QSizeF size(module * d->width, module * d->height);
    QPointF origin(target.x() + (target.width() - size.width()) / 2,
                   target.y() + (target.height() - size.height()) / 2);
    if (deviceScale > 0)
        origin = QPointF(std::round(origin.x() * deviceScale) / deviceScale,
                         std::round(origin.y() * deviceScale) / deviceScale);

    // Runs of dark modules, each as tall as the rows that repeat it: a stacked or linear
    // symbol repeats each row several times, and one box covers them all.
    QVector<QRectF> runs;
    const int rows = d->singleRow ? 1 : d->height;
    for (int y = 0; y < rows;) {
        int rowEnd = y + 1;
        while (rowEnd < rows && d->rowEquals(y, rowEnd))
            ++rowEnd;
        const qreal top = origin.y() + y * module;
        const qreal runHeight = d->singleRow ? size.height() : (rowEnd - y) * module;
        for (int x = 0; x < d->width;) {
            if (!d->isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < d->width && d->isDark(end, y))
                ++end;
            runs.append(QRectF(origin.x() + x * module, top, (end - x) * module, runHeight));
            x = end;
        }
        y = rowEnd;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRectF(origin, size), Qt::white);
    if (onPixelGrid(*painter, origin, module)) {
        // Every edge on a pixel boundary of an image: boxes filled one by one set exactly the
        // pixels the path would, at a fraction of the rasteriser's cost.
        for (const QRectF &run : std::as_const(runs))
            painter->fillRect(run, Qt::black);
    } else {
        // All dark modules in one path: filled at once, abutting rows leave no seams between
        // them when a PDF viewer or printer rasterises the symbol with anti-aliasing.
        QPainterPath dark;
        dark.setFillRule(Qt::WindingFill);
        for (const QRectF &run : std::as_const(runs))
            dark.addRect(run);
        painter->fillPath(dark, Qt::black);
    }
    painter->restore();
}

} // namespace Tessera
