// SPDX-License-Identifier: MIT
#include "rendercommand.h"

#include "commandline.h"
#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStringBuilder>

namespace {

// The PDF takes the pictures at 2x at least, for print.
constexpr unsigned int minimumPdfRatio = 2;

// The flush is part of the check because QFile buffers: a write can be accepted in full and still
// fail on its way to the disk, and the destructor's close would have nobody to tell.
bool writeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Works in four steps: check the options, load the pass, encode the card in memory, write the
// bytes. Whatever can be refused from the command line alone is refused before loadPass(), which
// may read standard input to its end.
ExitStatus runRender(const CommandLine &commandLine)
{
    const QString output = commandLine.value(QStringLiteral("output"));
    if (output.isEmpty())
        return commandLine.usageError(ToolTexts::translate(
                "RenderCommand",
                "render needs -o FILE ending in .png or .pdf, or -o - for PNG on "
                "standard output"));
    const bool toStandardOutput = output == QLatin1String("-");
    const bool isPdf = output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!toStandardOutput && !isPdf && !output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return commandLine.usageError(
                ToolTexts::translate("RenderCommand", "render writes .png or .pdf, not \"%1\"").arg(output));
    if (isPdf && commandLine.isSet(QStringLiteral("back")))
        return commandLine.usageError(ToolTexts::translate(
                "RenderCommand", "--back is for PNG output; the PDF holds both sides"));
    // "-" has no ending, so isPdf is false and standard output gets PNG.
    if (toStandardOutput) {
        const QString refusal = binaryOutputRefusal();
        if (!refusal.isEmpty())
            return commandLine.usageError(refusal);
    }

    const QString fileName = commandLine.operands().at(0);
    const LoadedPass loaded = loadPass(fileName);
    if (!loaded.pass)
        return reportFailure(displayName(fileName), loaded.failure);
    // Goes to standard error, so it cannot mix with a PNG on standard output.
    reportNotes(fileName, loaded);

    // Encode first, so that a failure leaves no half-written output behind.
    QByteArray bytes;
    // The buffer writes into bytes and does not own it, so bytes is declared first and outlives
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const unsigned int ratio = commandLine.ratio();
    // With a ratio of 1 a PDF is drawn at 2 and a PNG at 1; with 3 both use 3. The renderer gets a
    // bare pointer, and loaded keeps the pass alive until the function returns.
    const Tessera::PassRenderer renderer(loaded.pass.get(), isPdf ? qMax(ratio, minimumPdfRatio) : ratio,
                                         QGuiApplication::layoutDirection());
    if (isPdf) {
        if (!renderer.writePdf(&buffer))
            return reportFailure(displayName(fileName),
                                 ToolTexts::translate("RenderCommand", "cannot write the PDF"));
    } else {
        const QImage image = renderer.toImage(commandLine.isSet(QStringLiteral("back"))
                                                      ? Tessera::PassRenderer::Back
                                                      : Tessera::PassRenderer::Front);
        QImageWriter writer(&buffer, "png");
        // A null image is caught before the writer is asked to encode it.
        if (image.isNull() || !writer.write(image))
            return reportFailure(displayName(fileName),
                                 ToolTexts::translate("RenderCommand", "cannot encode the card as PNG: %1")
                                         .arg(writer.errorString()));
    }
    if (toStandardOutput) {
        if (!writeOutBytes(bytes))
            return reportFailure(ToolTexts::translate("Output", "standard output"),
                                 ToolTexts::translate("Output", "write failed"));
        return ExitSuccess;
    }
    QString error;
    if (!writeFile(output, bytes, &error))
        return reportFailure(output, error);
    return ExitSuccess;
}
