// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_BARCODEREADER_H
#define TESSERA_TEST_BARCODEREADER_H

#include <Tessera/barcode.h>

#include <QImage>
#include <QString>
#include <QStringList>

namespace TesseraTest {

struct DecodedBarcode
{
    Tessera::Barcode::Format format = Tessera::Barcode::Invalid;
    QString text;
};

/** Every symbol zxing-cpp's reader finds in @p image, of the four pass symbologies. */
QVector<DecodedBarcode> readBarcodes(const QImage &image);

/** The built samples and, when present, the packages of the corpus of real passes. */
QStringList samplePackages();
QStringList corpusPackages();
/** A "fileName" column with a row per sample and corpus package, named "folder/file". */
void addPackageRows();

} // namespace TesseraTest

#endif
