// SPDX-License-Identifier: MIT
// Arbitrary bytes as a package: loading, then everything a viewer would read.
#include "fuzzcommon.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
    if (pass)
        TesseraFuzz::readEverything(*pass);
    return 0;
}
