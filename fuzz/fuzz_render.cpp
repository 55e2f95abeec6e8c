// Arbitrary bytes as a package: when it loads, both sides of its card as an image and a PDF.
#include "fuzzcommon.h"

#include <Tessera/passrenderer.h>

#include <QBuffer>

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
    if (!pass)
        return 0;
    const Tessera::PassRenderer renderer(pass.get(), 1);
    renderer.toImage(Tessera::PassRenderer::Front);
    renderer.toImage(Tessera::PassRenderer::Back);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    renderer.writePdf(&pdf);
    return 0;
}
