// SPDX-License-Identifier: MIT
#include "imagecommand.h"

#include "commandline.h"
#include "imagenames.h"
#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QStringBuilder>

#include <algorithm>

namespace {

// The entry that the pass took: its image's device pixel ratio is the density it found.
QString entryName(const QString &imageName, qreal foundRatio)
{
    const quint64 density = quint64(foundRatio);
    if (density >= 2)
        return imageName % QLatin1Char('@') % QString::number(density) % QLatin1String("x.png");
    return imageName % QLatin1String(".png");
}

// The formats a user most likely wants, among those this Qt can write.
QString suggestedSuffixes()
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList suffixes;
    for (const char *format : { "png", "jpg", "webp" }) {
        if (writable.contains(QByteArray(format)))
            suffixes.append(QLatin1Char('.') % QLatin1String(format));
    }
    if (suffixes.size() < 2)
        return suffixes.join(QString());
    return ToolTexts::translate("ImageCommand", "%1 or %2")
            .arg(QStringList(suffixes.mid(0, suffixes.size() - 1)).join(QLatin1String(", ")),
                 suffixes.last());
}

// JPEG has no alpha channel; transparent pixels would turn black. Paper white reads better.
QImage withoutAlpha(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill has to come before any drawing.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    flat.setDevicePixelRatio(image.devicePixelRatio());
    return flat;
}

struct ImageRequest
{
    QString fileName; // the package, for messages
    QString imageName; // one of the six base names, such as "icon"
    unsigned int devicePixelRatio = 1;
    QString output; // a file name, "-" for standard output, or a folder
    bool outputIsFolder = false; // write into output under the entry's own name
    QByteArray format; // what the image is written as, such as "png"
};

// Checks the image name and the output, and fills in how to write them; the usage error, or
// empty when the request can be carried out.
QString prepareImageRequest(ImageRequest *request)
{
    if (std::find(std::begin(passImageNames), std::end(passImageNames), request->imageName)
        == std::end(passImageNames))
        return ToolTexts::translate("ImageCommand",
                                    "unknown image name \"%1\"; the names are icon, logo, strip, "
                                    "background, footer and thumbnail")
                .arg(request->imageName);

    if (request->output == QLatin1String("-")) {
        request->format = "png";
        return binaryOutputRefusal();
    }
    if (request->output.endsWith(QLatin1Char('/')) || QFileInfo(request->output).isDir()) {
        request->outputIsFolder = true;
        request->format = "png"; // as the entry it is named after
        return QString();
    }
    const QByteArray suffix = QFileInfo(request->output).suffix().toLower().toUtf8();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) {
        request->format = suffix;
        return QString();
    }
    return ToolTexts::translate("ImageCommand",
                                "cannot tell which image format to write from \"%1\"; name a %2 "
                                "file, or a folder")
            .arg(request->output, suggestedSuffixes());
}

ExitStatus writePassImage(const Tessera::Pass &pass, const ImageRequest &request)
{
    const QString subject = displayName(request.fileName);
    const QImage image = pass.image(request.imageName, request.devicePixelRatio);
    if (image.isNull()) {
        if (!pass.hasImage(request.imageName))
            return reportFailure(
                    subject,
                    ToolTexts::translate("ImageCommand", "the pass has no %1 image").arg(request.imageName));
        return reportFailure(
                subject,
                ToolTexts::translate("ImageCommand",
                                     "no %1 image that loads at device pixel ratio %2 or below")
                        .arg(request.imageName, QString::number(request.devicePixelRatio)));
    }

    // Encode first, so that a failure leaves no half-written output behind.
    const bool isJpeg = request.format == "jpg" || request.format == "jpeg";
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, request.format);
    if (!writer.write(isJpeg && image.hasAlphaChannel() ? withoutAlpha(image) : image))
        return reportFailure(subject,
                             ToolTexts::translate("ImageCommand", "cannot encode the image as %1: %2")
                                     .arg(QString::fromLatin1(request.format), writer.errorString()));

    const QString entry = entryName(request.imageName, image.devicePixelRatio());
    const bool toStandardOutput = request.output == QLatin1String("-");
    const QString target =
            request.outputIsFolder ? QDir(request.output).filePath(entry) : request.output;
    if (toStandardOutput) {
        if (!writeOutBytes(encoded))
            return reportFailure(ToolTexts::translate("Output", "standard output"),
                                 ToolTexts::translate("Output", "write failed"));
    } else {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return reportFailure(target, file.errorString());
        if (file.write(encoded) != encoded.size() || !file.flush())
            return reportFailure(target, file.errorString());
    }

    const QString report =
            ToolTexts::translate("ImageCommand", "%1: %2x%3 pixels, device pixel ratio %4, written to %5")
                    .arg(entry, QString::number(image.width()), QString::number(image.height()),
                         QString::number(quint64(image.devicePixelRatio())),
                         toStandardOutput ? ToolTexts::translate("Output", "standard output") : target)
            % QLatin1Char('\n');
    // Standard output may be the image itself; the report then goes to standard error.
    if (toStandardOutput)
        writeErr(report);
    else
        writeOut(report);
    return ExitSuccess;
}

} // namespace

ExitStatus runImage(const CommandLine &commandLine)
{
    const QStringList operands = commandLine.operands();
    ImageRequest request;
    request.fileName = operands.at(0);
    request.imageName = operands.at(1);
    request.devicePixelRatio = commandLine.ratio();
    request.output = commandLine.value(QStringLiteral("output"));
    if (request.output.isEmpty())
        return commandLine.usageError(ToolTexts::translate(
                "ImageCommand", "image needs --output FILE (or --output - for standard output)"));
    const QString requestError = prepareImageRequest(&request);
    if (!requestError.isEmpty())
        return commandLine.usageError(requestError);

    const LoadedPass loaded = loadPass(request.fileName);
    if (!loaded.pass)
        return reportFailure(displayName(request.fileName), loaded.failure);
    reportNotes(request.fileName, loaded);
    return writePassImage(*loaded.pass, request);
}
