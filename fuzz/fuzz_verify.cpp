// A fixed package whose manifest.json and signature are the fuzzed bytes, verified against
// the built-in authority. The input is a two-byte big-endian manifest length, the manifest,
// then the signature.
#include "fuzzcommon.h"

#include "manifest_p.h"

#include <packagebuilder.h>

#include <Tessera/verification.h>

#include <QJsonDocument>

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without the two length bytes there is nothing to split, and size - 2 below would wrap round
    // to a huge value.
    if (size < 2)
        return 0;
    // The length is clamped to what is left. Bytes 01 02 ask for 258: with 300 bytes of input the
    // manifest gets 258 and the signature 40, while with 100 bytes the manifest gets 98 and the
    // signature is empty.
    const size_t manifestSize = qMin<size_t>((size_t(data[0]) << 8) | data[1], size - 2);
    const QByteArray manifest(reinterpret_cast<const char *>(data) + 2, int(manifestSize));
    const QByteArray signature(reinterpret_cast<const char *>(data) + 2 + manifestSize,
                               int(size - 2 - manifestSize));

    // The parser is also run directly, so it sees the manifest whatever verifyData() makes of the
    // package. The entries and the outcome are dropped; only the parsing matters.
    std::vector<Tessera::ManifestEntry> entries;
    Tessera::parseManifest(manifest, &entries);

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
    // pass.json and icon.png stay the same throughout a run, so a digest that matches one of them
    // goes on matching while the manifest and signature change.
    const QByteArray package =
            TesseraTest::PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), passJson, TesseraTest::PackageBuilder::Stored)
                    .addFile(QStringLiteral("icon.png"), "not really a PNG",
                             TesseraTest::PackageBuilder::Stored)
                    .addFile(QStringLiteral("manifest.json"), manifest,
                             TesseraTest::PackageBuilder::Stored)
                    .addFile(QStringLiteral("signature"), signature, TesseraTest::PackageBuilder::Stored)
                    .build();
    // One verifier serves all inputs of the process and is constructed when the first long enough
    // input arrives.
    static const Tessera::PassVerifier verifier;
    // Neither success nor failure is checked: the target looks for crashes, and the failure text
    // is built just to exercise that code.
    const Tessera::VerificationResult result = verifier.verifyData(package);
    (void)result.firstFailureText();
    return 0;
}
