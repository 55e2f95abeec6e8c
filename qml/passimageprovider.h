// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSIMAGEPROVIDER_H
#define TESSERA_QML_PASSIMAGEPROVIDER_H

#include <QQuickImageProvider>

// "image://tessera/<pass id>/<image name>" and "image://tessera/<pass id>/barcode/<index>".
// The pass's images come at the density closest to the requested size (the nearest denser one
// when the package has none at or below it), scaled to that size; a barcode's symbol as
// large as fits the requested size, at a whole number of pixels per module.
class PassImageProvider : public QQuickImageProvider
{
public:
    PassImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

#endif
