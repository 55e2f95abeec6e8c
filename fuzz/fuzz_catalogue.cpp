// SPDX-License-Identifier: MIT
// A fixed, valid package whose en.lproj/pass.strings is the fuzzed bytes, read through
// every translated text.
#include "fuzzcommon.h"

#include <packagebuilder.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

// All fields share one changeMessage key, so a single GATE_CHANGED entry in the fuzzed catalogue
// bears on every field at once. The arguments are read as Latin-1, so keep the literals plain
// ASCII.
QJsonObject field(const char *key, const char *label, const char *value)
{
    return QJsonObject{
        { QStringLiteral("key"), QLatin1String(key) },
        { QStringLiteral("label"), QLatin1String(label) },
        { QStringLiteral("value"), QLatin1String(value) },
        { QStringLiteral("changeMessage"), QStringLiteral("GATE_CHANGED") },
    };
}

// Labels and values that the seed catalogues and the dictionary translate.
QByteArray passJson()
{
    // Label and value texts double as catalogue keys: "GATE" is a label here while "Gate" is a
    // value, so entries differing only in case stay distinct inputs.
    const QJsonObject structure{
        { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
        { QStringLiteral("headerFields"), QJsonArray{ field("gate", "GATE", "A1") } },
        { QStringLiteral("primaryFields"),
          QJsonArray{ field("from", "FROM", "Gate"), field("to", "TO", "Seat") } },
        { QStringLiteral("backFields"),
          QJsonArray{ field("terms", "Terms", "TERMS_TEXT"), field("empty", "", "") } },
    };
    const QJsonObject json = TesseraTest::passJsonOfStyle(
            QStringLiteral("boardingPass"),
            {
                    { QStringLiteral("logoText"), QStringLiteral("LOGO") },
                    { QStringLiteral("barcode"),
                      QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                   { QStringLiteral("message"), QStringLiteral("123") },
                                   { QStringLiteral("altText"), QStringLiteral("ALT") } } },
            });
    QJsonObject withFields = json;
    // insert() replaces whatever passJsonOfStyle() stored under this key, so the fields come from
    // structure alone.
    withFields.insert(QStringLiteral("boardingPass"), structure);
    return QJsonDocument(withFields).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Both libFuzzer and replay.cpp call this once before the first input; the English default
    // locale set here is what makes en.lproj the catalogue in use.
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first input and reused afterwards, so between runs the package differs only in
    // its catalogue.
    static const QByteArray json = passJson();
    const QByteArray catalogue(reinterpret_cast<const char *>(data), int(size));
    const QByteArray package =
            TesseraTest::PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), json, TesseraTest::PackageBuilder::Stored)
                    .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue,
                             TesseraTest::PackageBuilder::Stored)
                    .build();
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    // Aborting turns a failed load into a crash that the fuzzer records together with its input.
    if (!pass)
        abort(); // the catalogue can never make the load fail
    TesseraFuzz::readEverything(*pass);
    return 0;
}
