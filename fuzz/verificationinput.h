// SPDX-License-Identifier: MIT
#ifndef TESSERA_FUZZ_VERIFICATIONINPUT_H
#define TESSERA_FUZZ_VERIFICATIONINPUT_H

#include <packagebuilder.h>

#include <QByteArray>
#include <QJsonDocument>

namespace TesseraFuzz {

/**
 * The package that fuzz_verify verifies for @p input: a fixed pass whose manifest.json and
 * signature come from the input, a two-byte big-endian manifest length, the manifest, then
 * the signature. A length past the end takes what there is.
 */
inline QByteArray verificationPackage(const QByteArray &input, QByteArray *manifestOut = nullptr)
{
    if (input.size() < 2)
        return QByteArray();
    const int claimed = (int(quint8(input.at(0))) << 8) | quint8(input.at(1));
    const QByteArray manifest = input.mid(2, claimed);
    const QByteArray signature = input.mid(2 + manifest.size());
    if (manifestOut)
        *manifestOut = manifest;

    static const QByteArray passJson =
            QJsonDocument(
                    TesseraTest::passJsonOfStyle(
                            QStringLiteral("generic"),
                            {
                                    { QStringLiteral("passTypeIdentifier"),
                                      QStringLiteral("pass.com.example") },
                                    { QStringLiteral("teamIdentifier"), QStringLiteral("ABCDE12345") },
                            }))
                    .toJson(QJsonDocument::Compact);
    return TesseraTest::PackageBuilder()
            .addFile(QStringLiteral("pass.json"), passJson, TesseraTest::PackageBuilder::Stored)
            .addFile(QStringLiteral("icon.png"), "not really a PNG", TesseraTest::PackageBuilder::Stored)
            .addFile(QStringLiteral("manifest.json"), manifest, TesseraTest::PackageBuilder::Stored)
            .addFile(QStringLiteral("signature"), signature, TesseraTest::PackageBuilder::Stored)
            .build();
}

} // namespace TesseraFuzz

#endif
