// SPDX-License-Identifier: MIT
// Arbitrary bytes as the JSON of "semantics", on the pass and on a field, inside a fixed
// package: every tag converted, every typed accessor read.
#include "fuzzcommon.h"

#include "packagebuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData() does not copy, so bytes is valid only while the fuzzer's buffer is, which
    // covers this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    // Malformed JSON or a top-level array such as [1] gives an empty object, so the run goes on
    // with empty semantics instead of stopping.
    const QJsonObject semantics = QJsonDocument::fromJson(bytes).object();
    const QJsonObject field{ { QStringLiteral("key"), QStringLiteral("k") },
                             { QStringLiteral("value"), QStringLiteral("v") },
                             { QStringLiteral("semantics"), semantics } };
    QJsonObject passJson = TesseraTest::passJsonOfStyle(
            QStringLiteral("boardingPass"), { { QStringLiteral("semantics"), semantics } });
    // Replaces the style's own structure, leaving one primary field that carries the same
    // semantics as the pass.
    passJson.insert(QStringLiteral("boardingPass"),
                    QJsonObject{ { QStringLiteral("primaryFields"), QJsonArray{ field } } });
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(
            TesseraTest::PackageBuilder()
                    .addPassJson(passJson)
                    .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Gate\" = \"Porte\";")
                    .build()));
    // Unlike in fuzz_catalogue.cpp, a refused package is an accepted outcome here and just ends
    // the run.
    if (!pass)
        return 0;
    TesseraFuzz::readVariant(QVariant::fromValue(pass->semantics()));
    (void)pass->semantics().tags();
    // readField() finishes with the field's own semantics, so the second copy of the tags is read
    // here.
    for (const Tessera::Field &f : pass->fields())
        TesseraFuzz::readField(f);
    return 0;
}
