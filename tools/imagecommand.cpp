#include "imagecommand.h"

#include "output.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QStringBuilder>

namespace {

// The entry name that the loader took for the ratio it reports.
QString entryName(const QString &imageName, qreal foundRatio)
{
    const int ratio = qRound(foundRatio);
    if (ratio >= 2)
        return imageName % QLatin1Char('@') % QString::number(ratio) % QLatin1String("x.png");
    return imageName % QLatin1String(".png");
}

} // namespace

int writePassImage(const Tessera::Pass &pass, const ImageRequest &request)
{
    const QImage image = pass.image(request.imageName, request.devicePixelRatio);
    if (image.isNull()) {
        if (!pass.hasImage(request.imageName))
            return reportFailure(request.fileName, QLatin1String("no image named \"") % request.imageName % QLatin1Char('"'));
        return reportFailure(request.fileName,
                             QLatin1String("no image \"") % request.imageName % QLatin1String("\" that loads at device pixel ratio ")
                                 % QString::number(request.devicePixelRatio) % QLatin1String(" or below"));
    }

    // Encode first, so that a failure leaves no half-written output behind.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return reportFailure(request.fileName, QLatin1String("cannot encode the image as PNG: ") % writer.errorString());

    const bool toStandardOutput = request.output == QLatin1String("-");
    if (toStandardOutput) {
        if (!writeOutBytes(png))
            return reportFailure(QStringLiteral("standard output"), QStringLiteral("write failed"));
    } else {
        QFile file(request.output);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return reportFailure(request.output, file.errorString());
        if (file.write(png) != png.size() || !file.flush())
            return reportFailure(request.output, file.errorString());
    }

    const QString report = entryName(request.imageName, image.devicePixelRatio()) % QLatin1String(": ")
        % QString::number(image.width()) % QLatin1Char('x') % QString::number(image.height())
        % QLatin1String(" pixels, device pixel ratio ") % QString::number(image.devicePixelRatio())
        % QLatin1String(", written to ") % (toStandardOutput ? QStringLiteral("standard output") : request.output)
        % QLatin1Char('\n');
    // Standard output may be the image itself; the report then goes to standard error.
    if (toStandardOutput)
        writeErr(report);
    else
        writeOut(report);
    return ExitSuccess;
}
