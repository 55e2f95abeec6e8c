// SPDX-License-Identifier: MIT
#include "passimageprovider.h"

#include "passregistry.h"

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {

// Symbols are drawn at this many pixels per module when no size is requested.
constexpr int defaultModuleScale = 8;
// A requested size beyond this is taken as this: no screen shows more.
constexpr int maxRequestedSide = 4096;
// Packages carry images at 1x, 2x and 3x: a missing density is taken from the next one up to this.
constexpr unsigned int maxImageDensity = 3;

// The image at a density; one that a package has only denser comes from the nearest denser variant.
QImage imageAt(const Tessera::Pass &pass, const QString &baseName, unsigned int ratio)
{
    for (unsigned int density = ratio;; ++density) {
        QImage image = pass.image(baseName, density);
        if (!image.isNull() || density >= maxImageDensity)
            return image;
    }
}

QImage imageOf(const Tessera::Pass &pass, const QStringList &parts, const QSize &requestedSize)
{
    if (parts.size() == 3 && parts.at(1) == QLatin1String("barcode")) {
        bool isNumber = false;
        const int index = parts.at(2).toInt(&isNumber);
        const QVector<Tessera::Barcode> barcodes = pass.barcodes();
        if (!isNumber || index < 0 || index >= barcodes.size())
            return QImage();
        const Tessera::BarcodeImage symbol(barcodes.at(index));
        if (requestedSize.width() > 0 && requestedSize.height() > 0)
            return symbol.toImage(requestedSize.boundedTo(QSize(maxRequestedSide, maxRequestedSide)));
        return symbol.toImage(defaultModuleScale);
    }
    if (parts.size() != 2)
        return QImage();
    // Picks the density from the requested width against the image's width in points.
    const QImage base = imageAt(pass, parts.at(1), 1);
    unsigned int ratio = maxImageDensity;
    if (!base.isNull() && requestedSize.width() > 0) {
        const int points = std::max(1, int(base.width() / base.devicePixelRatio()));
        ratio = unsigned(
                std::clamp((requestedSize.width() + points - 1) / points, 1, int(maxImageDensity)));
    }
    QImage image = base.devicePixelRatio() >= ratio ? base : imageAt(pass, parts.at(1), ratio);
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty()) {
        // Smooth scaling of a palette image with a transparency chunk crashes Qt 6.4's
        // threaded scaler; a 32-bit premultiplied copy scales safely on both majors.
        if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image = image.scaled(requestedSize.boundedTo(QSize(maxRequestedSide, maxRequestedSide)),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace

PassImageProvider::PassImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage PassImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    const QPointer<Tessera::Pass> pass = PassRegistry::find(parts.value(0));
    if (pass) {
        // A pass is used from one thread at a time: asynchronous images are read on its thread.
        if (pass->thread() == QThread::currentThread()) {
            image = imageOf(*pass, parts, requestedSize);
        } else {
            QMetaObject::invokeMethod(
                    pass.data(),
                    [&] {
                        if (pass)
                            image = imageOf(*pass, parts, requestedSize);
                    },
                    Qt::BlockingQueuedConnection);
        }
    }
    if (size)
        *size = image.size();
    return image;
}
