// SPDX-License-Identifier: MIT
#include "barcodereader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#define ZX_USE_UTF8 // Result::text() as UTF-8
#include <ZXing/ReadBarcode.h>

namespace TesseraTest {

QVector<DecodedBarcode> readBarcodes(const QImage &image)
{
    // The ZXing view made next points into this image's pixels without copying them, so the grey
    // copy has to live until ReadBarcodes() returns. One byte per pixel is what ImageFormat::Lum
    // expects.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads each row to a multiple of four bytes: a picture 101 pixels wide has rows of 104
    // bytes. Without the explicit row length, the reader would see each row shifted against the
    // last.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::DecodeHints hints =
            ZXing::DecodeHints()
                    .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::PDF417
                                | ZXing::BarcodeFormat::Aztec | ZXing::BarcodeFormat::Code128)
                    .setTryHarder(true);
    QVector<DecodedBarcode> found;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        DecodedBarcode decoded;
        switch (result.format()) {
        case ZXing::BarcodeFormat::QRCode:
            decoded.format = Tessera::Barcode::QR;
            break;
        case ZXing::BarcodeFormat::PDF417:
            decoded.format = Tessera::Barcode::PDF417;
            break;
        case ZXing::BarcodeFormat::Aztec:
            decoded.format = Tessera::Barcode::Aztec;
            break;
        case ZXing::BarcodeFormat::Code128:
            decoded.format = Tessera::Barcode::Code128;
            break;
        // This continues the outer loop, so a symbol of another format is dropped instead of being
        // appended as Invalid.
        default:
            continue;
        }
        decoded.text = QString::fromStdString(result.text());
        found.append(decoded);
    }
    return found;
}

QStringList samplePackages()
{
    QStringList packages;
    for (const char *name : { "boardingpass", "coupon", "eventticket", "generic", "storecard" })
        packages.append(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/") + QLatin1String(name)
                        + QLatin1String(".pkpass"));
    return packages;
}

QStringList corpusPackages()
{
    QStringList packages;
    // A folder that does not exist yields no files, so the list is then empty and addPackageRows()
    // adds the samples alone.
    QDirIterator it(QStringLiteral(TESSERA_CORPUS_DIR), { QStringLiteral("*.pkpass") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        packages.append(it.next());
    // The iterator follows the file system's order, which can differ between machines; sorting
    // keeps the test rows in a stable order.
    packages.sort();
    return packages;
}

void addPackageRows()
{
    QTest::addColumn<QString>("fileName");
    // QTest accepts columns and rows only while a test's _data function runs, so call this from
    // there. A file "a/b/coupon.pkpass" gives the row "b/coupon.pkpass".
    for (const QString &fileName : samplePackages() + corpusPackages())
        QTest::newRow(qPrintable(QFileInfo(fileName).dir().dirName() + QLatin1Char('/')
                                 + QFileInfo(fileName).fileName()))
                << fileName;
}

} // namespace TesseraTest
