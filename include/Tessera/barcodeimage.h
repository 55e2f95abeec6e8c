// SPDX-License-Identifier: MIT
#ifndef TESSERA_BARCODEIMAGE_H
#define TESSERA_BARCODEIMAGE_H

#include <Tessera/barcode.h>
#include <Tessera/tesserarender_export.h>

#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Tessera {

class BarcodeImagePrivate;

/**
 * The symbol of a Barcode: its modules, encoded once from the barcode's message in its
 * "messageEncoding", with the quiet zone its symbology needs around them. A cheap, implicitly
 * shared value. Null when the format is unknown or the message cannot be encoded in it (a
 * character outside the encoding, text that Code 128 cannot carry, a message too long).
 */
class TESSERA_RENDER_EXPORT BarcodeImage
{
public:
    /** A null symbol. */
    BarcodeImage();
    /** Encodes @p barcode; isNull() tells whether that worked. */
    explicit BarcodeImage(const Barcode &barcode);
    /** A copy that shares @p other's modules. */
    BarcodeImage(const BarcodeImage &other);
    /** Takes @p other's modules. */
    BarcodeImage(BarcodeImage &&other) noexcept;
    ~BarcodeImage();
    /** Shares @p other's modules. */
    BarcodeImage &operator=(const BarcodeImage &other);
    /** Takes @p other's modules. */
    BarcodeImage &operator=(BarcodeImage &&other) noexcept;
    /** Exchanges this symbol with @p other; never fails. */
    void swap(BarcodeImage &other) noexcept { d.swap(other.d); }

    /** Whether both symbols have the same format and the same modules. */
    bool operator==(const BarcodeImage &other) const;
    /** Whether the symbols differ. */
    bool operator!=(const BarcodeImage &other) const { return !(*this == other); }

    /** Whether there is no symbol: an invalid barcode or a message its format cannot carry. */
    bool isNull() const;
    /** The symbology encoded; Barcode::Invalid for a null symbol. */
    Barcode::Format format() const;
    /** The symbol's size in modules, quiet zone included; Code 128 bars count as rows. */
    QSize moduleCount() const;
    /** The width of the quiet zone on each side, in modules. */
    int quietZone() const;
    /** Whether the module at @p x, @p y (quiet zone included) is dark. */
    bool isDark(int x, int y) const;

    /**
     * The symbol with each module @p moduleScale pixels wide, black on white, quiet zone
     * included. Null for a null symbol or a scale below 1 or so large that the image would
     * exceed the bound on image size.
     */
    QImage toImage(int moduleScale) const;
    /**
     * The symbol at the largest whole module scale that fits @p maximumSize, centred on a
     * white image of exactly that size. Null when even one pixel per module does not fit.
     */
    QImage toImage(const QSize &maximumSize) const;
    /**
     * Draws the symbol as filled rectangles, as large as fits @p target keeping its aspect,
     * centred. Vector output stays sharp at any scale (a PDF, a printer).
     */
    void paint(QPainter *painter, const QRectF &target) const;

private:
    std::shared_ptr<const BarcodeImagePrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(BarcodeImage &a, BarcodeImage &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::BarcodeImage, Q_MOVABLE_TYPE);

#endif
