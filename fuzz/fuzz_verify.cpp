// SPDX-License-Identifier: MIT
// A fixed package whose manifest.json and signature are the fuzzed bytes, verified against
// the built-in authority (the input format is verificationinput.h's).
#include "fuzzcommon.h"
#include "verificationinput.h"

#include "verify/manifest_p.h"

#include <Tessera/verification.h>

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray manifest;
    const QByteArray package = TesseraFuzz::verificationPackage(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &manifest);
    if (package.isEmpty())
        return 0;

    std::vector<Tessera::ManifestEntry> entries;
    Tessera::parseManifest(manifest, &entries);

    static const Tessera::PassVerifier verifier;
    const Tessera::VerificationResult result = verifier.verifyData(package);
    (void)result.firstFailureText();
    return 0;
}
