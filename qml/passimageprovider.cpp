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
    // Picks the density from the requested width against the 1x width.
    unsigned int ratio = 3;
    const QImage base = pass.image(parts.at(1), 1);
    if (!base.isNull() && requestedSize.width() > 0)
        ratio = unsigned(std::clamp(
                (requestedSize.width() + base.width() - 1) / std::max(1, base.width()), 1, 3));
    QImage image = pass.image(parts.at(1), ratio);
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize.boundedTo(QSize(maxRequestedSide, maxRequestedSide)),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
