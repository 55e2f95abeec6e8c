// SPDX-License-Identifier: MIT
// Barcode symbols: what zxing-cpp's reader reads back from them, their quiet zones, their
// sizes, and the null symbol for what a symbology cannot carry.

#include "barcodereader.h"
#include "packagebuilder.h"

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>

#include <QJsonArray>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Builds a generic-style package holding one barcode and loads it, so that the symbol under test
// comes from a parsed pass.json and not from a Barcode put together by hand. The result is null
// when the package does not load; barcodeOf() takes that as it comes.
std::unique_ptr<Pass> passWithBarcode(const QString &format, const QString &message,
                                      const QString &encoding)
{
    QJsonObject barcode{ { QStringLiteral("format"), format }, { QStringLiteral("message"), message } };
    // A null QString leaves the member out, which is how a row asks for the default encoding. An
    // empty but non-null string would still be written.
    if (!encoding.isNull())
        barcode.insert(QStringLiteral("messageEncoding"), encoding);
    const QJsonObject members{ { QStringLiteral("barcodes"), QJsonArray{ barcode } } };
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"), members)).build()));
}

// Turns a null pass and a pass without barcodes into a default Barcode, so the tests can hand the
// result straight to BarcodeImage.
Barcode barcodeOf(const Pass *pass)
{
    return pass && !pass->barcodes().isEmpty() ? pass->barcodes().first() : Barcode();
}

// Checks a frame of the given thickness along all four edges and stops at the first dark pixel;
// what lies inside is not looked at. Once the thickness reaches the image's own width, every pixel
// counts as frame.
bool borderIsLight(const QImage &image, int width)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // For an image 87 pixels wide and a frame of 12, the columns 0 to 11 and 75 to 86 are
            // border.
            const bool inBorder = x < width || y < width || x >= image.width() - width
                    || y >= image.height() - width;
            if (inBorder && qGray(image.pixel(x, y)) < 128)
                return false;
        }
    }
    return true;
}

} // namespace

class TestBarcodeImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBack_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("message");
        // The format travels as an int, a type QFETCH can carry without a metatype for the enum.
        QTest::addColumn<int>("expectedFormat");

        const QString qr = QStringLiteral("PKBarcodeFormatQR");
        const QString pdf417 = QStringLiteral("PKBarcodeFormatPDF417");
        const QString aztec = QStringLiteral("PKBarcodeFormatAztec");
        const QString code128 = QStringLiteral("PKBarcodeFormatCode128");
        const QString latin1 = QStringLiteral("iso-8859-1");
        const QString utf8 = QStringLiteral("utf-8");
        // These letters take one byte each in Latin-1 and two in UTF-8, so a mix-up of the two
        // charsets garbles the text that is read back.
        const QString accented = QStringLiteral("Gr\u00fc\u00dfe aus M\u00fcnchen");
        // Neither the Japanese and Arabic letters nor the euro sign exist in Latin-1, so this text
        // can only travel as UTF-8.
        const QString beyondLatin1 =
                QStringLiteral("\u65e5\u672c \u20ac 5 \u0645\u0631\u062d\u0628\u0627");

        QTest::newRow("qr ascii") << qr << latin1 << QStringLiteral("TICKET-0042") << int(Barcode::QR);
        QTest::newRow("qr latin-1 accents") << qr << latin1 << accented << int(Barcode::QR);
        QTest::newRow("qr utf-8 beyond latin-1") << qr << utf8 << beyondLatin1 << int(Barcode::QR);
        QTest::newRow("qr no encoding given is latin-1")
                << qr << QString() << accented << int(Barcode::QR);
        QTest::newRow("qr encoding name in capitals")
                << qr << QStringLiteral("UTF-8") << beyondLatin1 << int(Barcode::QR);
        QTest::newRow("pdf417 latin-1 accents") << pdf417 << latin1 << accented << int(Barcode::PDF417);
        QTest::newRow("pdf417 utf-8") << pdf417 << utf8 << beyondLatin1 << int(Barcode::PDF417);
        QTest::newRow("pdf417 long")
                << pdf417 << latin1 << QString(600, QLatin1Char('M')) << int(Barcode::PDF417);
        QTest::newRow("aztec latin-1 accents") << aztec << latin1 << accented << int(Barcode::Aztec);
        QTest::newRow("aztec utf-8") << aztec << utf8 << beyondLatin1 << int(Barcode::Aztec);
        QTest::newRow("code128 ascii")
                << code128 << latin1 << QStringLiteral("VT417 14A LISHAM") << int(Barcode::Code128);
    }

    // Takes a message all the way round: package, pass, symbol, image, reader, and back to text.
    // Modules are not compared with a stored picture, so another valid encoding of the same
    // message passes too.
    void readsBack()
    {
        QFETCH(QString, format);
        QFETCH(QString, encoding);
        QFETCH(QString, message);
        QFETCH(int, expectedFormat);

        const auto pass = passWithBarcode(format, message, encoding);
        const BarcodeImage symbol(barcodeOf(pass.get()));
        // QVERIFY leaves the function on failure, so the size and quiet zone below are asked of a
        // real symbol.
        QVERIFY(!symbol.isNull());
        QCOMPARE(int(symbol.format()), expectedFormat);

        const int scale = 3;
        const QImage image = symbol.toImage(scale);
        QCOMPARE(image.size(), symbol.moduleCount() * scale);
        // The quiet zone is light all round; for a linear code only left and right.
        if (symbol.format() == Barcode::Code128) {
            const QImage sides = image.copy(0, 0, symbol.quietZone() * scale, image.height());
            // The strip is as wide as the quiet zone and its own width is given as the border, so
            // all of it has to be light.
            QVERIFY(borderIsLight(sides, sides.width()));
        } else {
            // The quiet zone is counted in modules, hence the scale: 4 modules at 3 pixels make a
            // frame of 12.
            QVERIFY(borderIsLight(image, symbol.quietZone() * scale));
        }

        const QVector<DecodedBarcode> decoded = readBarcodes(image);
        // Exactly one, also because first() below must not be called on an empty vector.
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(int(decoded.first().format), expectedFormat);
        QCOMPARE(decoded.first().text, message);
    }

    void cannotEncode_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown format") << QStringLiteral("PKBarcodeFormatDataMatrix")
                                        << QStringLiteral("iso-8859-1") << QStringLiteral("x");
        // The null string becomes an empty JSON string, so the message member is there but has no
        // text.
        QTest::newRow("empty message")
                << QStringLiteral("PKBarcodeFormatQR") << QStringLiteral("iso-8859-1") << QString();
        // U+20AC has no place in ISO 8859-1. The symbol has to be null and not carry a substitute
        // character.
        QTest::newRow("euro sign in latin-1")
                << QStringLiteral("PKBarcodeFormatQR") << QStringLiteral("iso-8859-1")
                << QStringLiteral("5 \u20ac");
        QTest::newRow("unknown encoding")
                << QStringLiteral("PKBarcodeFormatQR") << QStringLiteral("x-no-such-charset")
                << QStringLiteral("x");
        // These letters do exist in Latin-1, and QR carries such text in readsBack(); what turns
        // them down here is Code 128.
        QTest::newRow("code128 accents")
                << QStringLiteral("PKBarcodeFormatCode128") << QStringLiteral("iso-8859-1")
                << QStringLiteral("\u00e9t\u00e9");
        QTest::newRow("code128 too long")
                << QStringLiteral("PKBarcodeFormatCode128") << QStringLiteral("iso-8859-1")
                << QString(200, QLatin1Char('7'));
        // Lower case needs QR's byte mode, which ends at 2953 bytes even in the largest version
        // with the least error correction, so 3000 letters cannot fit.
        QTest::newRow("qr beyond its largest version")
                << QStringLiteral("PKBarcodeFormatQR") << QStringLiteral("iso-8859-1")
                << QString(3000, QLatin1Char('z'));
        // 1 << 20 is 1048576 digits, far more than a PDF417 symbol holds even in its densest mode.
        QTest::newRow("text beyond any symbology")
                << QStringLiteral("PKBarcodeFormatPDF417") << QStringLiteral("iso-8859-1")
                << QString(1 << 20, QLatin1Char('1'));
    }

    void cannotEncode()
    {
        QFETCH(QString, format);
        QFETCH(QString, encoding);
        QFETCH(QString, message);

        const auto pass = passWithBarcode(format, message, encoding);
        const BarcodeImage symbol(barcodeOf(pass.get()));
        QVERIFY(symbol.isNull());
        // Invalid is expected whatever the package named: the row with the empty message asks for
        // QR and still gets no format.
        QCOMPARE(symbol.format(), Barcode::Invalid);
        QVERIFY(symbol.toImage(4).isNull());
        QVERIFY(symbol.toImage(QSize(500, 500)).isNull());
        QImage canvas(50, 50, QImage::Format_ARGB32);
        // Red is neither the light nor the dark of a symbol, so a module or a quiet zone painted
        // over the centre would change the pixel compared below.
        canvas.fill(Qt::red);
        QPainter painter(&canvas);
        symbol.paint(&painter, QRectF(0, 0, 50, 50)); // draws nothing, does not crash
        painter.end();
        QCOMPARE(canvas.pixel(25, 25), QColor(Qt::red).rgb());
    }

    void sizes()
    {
        const auto pass = passWithBarcode(QStringLiteral("PKBarcodeFormatQR"),
                                          QStringLiteral("SIZE-TEST"), QStringLiteral("utf-8"));
        const BarcodeImage symbol(barcodeOf(pass.get()));
        const QSize modules = symbol.moduleCount();
        // The numbers further down rest on this 29: a width of 28 is one pixel short, and scale 1
        // gives an image of 29 by 29.
        QCOMPARE(modules, QSize(29, 29)); // version 1 (21 modules) and a quiet zone of 4

        // A requested size is met exactly, the symbol centred at a whole module scale.
        const QImage fitted = symbol.toImage(QSize(300, 200));
        // A height of 200 has room for 6 whole pixels a module, 29 * 6 = 174, which leaves 26
        // pixels above and below together and 126 at the sides.
        QCOMPARE(fitted.size(), QSize(300, 200));
        // value(0) gives a default entry when nothing was read, so a failed reading shows as a
        // text mismatch and not as an access out of range.
        QCOMPARE(readBarcodes(fitted).value(0).text, QStringLiteral("SIZE-TEST"));
        QVERIFY(symbol.toImage(QSize(28, 100)).isNull()); // not one pixel per module
        QVERIFY(symbol.toImage(0).isNull());
        QVERIFY(symbol.toImage(100000).isNull()); // beyond the bound on image size
        QCOMPARE(symbol.toImage(1).size(), modules);

        // Painted at an arbitrary size, still read back.
        QImage canvas(173, 173, QImage::Format_RGB32);
        canvas.fill(Qt::gray);
        QPainter painter(&canvas);
        // 166 / 29 is about 5.7 pixels a module, and the rectangle starts on half a pixel, so
        // module edges fall inside pixels.
        symbol.paint(&painter, QRectF(3.5, 3.5, 166, 166));
        painter.end();
        QCOMPARE(readBarcodes(canvas).value(0).text, QStringLiteral("SIZE-TEST"));

        // Two symbols built separately from the same barcode are equal, so the comparison goes by
        // content.
        QCOMPARE(BarcodeImage(barcodeOf(pass.get())), symbol);
        QVERIFY(symbol != BarcodeImage());
    }

    // Painted on a raster image at a whole number of pixels per module, the symbol sets exactly
    // the pixels of its own image at that scale, and none around it.
    void paintedOnPixels_data()
    {
        QTest::addColumn<QString>("format");
        // Multiplied by deviceScale this gives the pixels a module: 2 units on a device scaled by
        // 3 make 6.
        QTest::addColumn<int>("moduleSize"); // in the painter's units
        QTest::addColumn<int>("deviceScale");
        QTest::addColumn<QPoint>("offset");

        QTest::newRow("qr, one pixel a module")
                << QStringLiteral("PKBarcodeFormatQR") << 1 << 1 << QPoint(0, 0);
        QTest::newRow("pdf417, rows repeated, scaled device")
                << QStringLiteral("PKBarcodeFormatPDF417") << 1 << 2 << QPoint(3, 5);
        QTest::newRow("pdf417, three pixels a module")
                << QStringLiteral("PKBarcodeFormatPDF417") << 3 << 1 << QPoint(1, 0);
        QTest::newRow("aztec, scaled device")
                << QStringLiteral("PKBarcodeFormatAztec") << 2 << 3 << QPoint(2, 2);
        QTest::newRow("code128, one row")
                << QStringLiteral("PKBarcodeFormatCode128") << 2 << 2 << QPoint(4, 1);
    }

    void paintedOnPixels()
    {
        QFETCH(QString, format);
        QFETCH(int, moduleSize);
        QFETCH(int, deviceScale);
        QFETCH(QPoint, offset);

        // The message is plain ASCII because the same text goes into each format of the table,
        // Code 128 included.
        const auto pass = passWithBarcode(
                format, QStringLiteral("M1DOE/JOHN EABC123 FRAJFKAF 0042 123Y014C0077 100"), QString());
        const BarcodeImage symbol(barcodeOf(pass.get()));
        QVERIFY(!symbol.isNull());
        const QImage expected = symbol.toImage(moduleSize * deviceScale);
        const QSize margin(6, 6);
        // The offset leaves room at the left and top, the margin at the right and bottom, all in
        // painter units before scaling. The scaled PDF417 row thus has 6 pixels free at the left
        // and 12 at the right.
        QImage canvas((symbol.moduleCount() * moduleSize + margin + QSize(offset.x(), offset.y()))
                              * deviceScale,
                      QImage::Format_RGB32);
        canvas.fill(Qt::gray);
        QPainter painter(&canvas);
        // The scale sits on the painter and not in the rectangle, so paint() has to honour the
        // transform to land on whole device pixels.
        painter.scale(deviceScale, deviceScale);
        symbol.paint(&painter, QRectF(offset, QSizeF(symbol.moduleCount() * moduleSize)));
        painter.end();

        const QPoint origin = offset * deviceScale;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // Left of and above the symbol this point has negative coordinates, which
                // contains() turns down, so the pixel there must still be the background's.
                const QPoint inSymbol = QPoint(x, y) - origin;
                const bool covered = QRect(QPoint(0, 0), expected.size()).contains(inSymbol);
                const int want =
                        covered ? qGray(expected.pixel(inSymbol)) : qGray(QColor(Qt::gray).rgb());
                // The first wrong pixel ends the test and is named by its device coordinates.
                if (qGray(canvas.pixel(x, y)) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    void packages_data() { addPackageRows(); }

    // Every barcode of every sample and real package, in a format a pass may use, reads back.
    void packages()
    {
        QFETCH(QString, fileName);
        const std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
        // The rows may include files that do not load as a pass; those are skipped, not failed.
        if (!pass)
            QSKIP("not a pass package");
        for (const Barcode &barcode : pass->barcodes()) {
            // A barcode without a known format has no symbol to read back; cannotEncode() covers
            // that case.
            if (barcode.format() == Barcode::Invalid)
                continue;
            const BarcodeImage symbol(barcode);
            QVERIFY2(!symbol.isNull(), qPrintable(barcode.message()));
            const QVector<DecodedBarcode> decoded = readBarcodes(symbol.toImage(3));
            QCOMPARE(decoded.size(), 1);
            QCOMPARE(decoded.first().format, barcode.format());
            QCOMPARE(decoded.first().text, barcode.message());
        }
    }
};

// QImage and painting shapes on it need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestBarcodeImage)
#include "tst_barcodeimage.moc"
