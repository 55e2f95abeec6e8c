// SPDX-License-Identifier: MIT
// Arbitrary bytes as a bundle of passes: each member loaded, then read as a viewer would.
#include "fuzzcommon.h"

#include <Tessera/passbundle.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    Tessera::PassBundle bundle;
    if (!bundle.readData(bytes))
        return 0;
    const QVector<Tessera::Pass *> passes = bundle.passes();
    for (const Tessera::Pass *pass : passes)
        TesseraFuzz::readEverything(*pass);
    for (const Tessera::PassBundle::MemberError &failure : bundle.memberErrors())
        (void)failure.errorString.size();
    return 0;
}
