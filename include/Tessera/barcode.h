// SPDX-License-Identifier: MIT
#ifndef TESSERA_BARCODE_H
#define TESSERA_BARCODE_H

#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>

#include <memory>

namespace Tessera {

class BarcodePrivate;

/**
 * One barcode of a pass. A cheap, implicitly shared value; it shares its pass's translation
 * catalogue, so it answers the same after the pass is destroyed.
 */
class TESSERA_EXPORT Barcode
{
    Q_GADGET
    Q_PROPERTY(QString alternativeText READ alternativeText CONSTANT)
    Q_PROPERTY(Format format READ format CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString messageEncoding READ messageEncoding CONSTANT)

public:
    /** The symbology, from "format". */
    enum Format {
        Invalid, ///< No format, or one this library does not know.
        QR, ///< "PKBarcodeFormatQR"
        PDF417, ///< "PKBarcodeFormatPDF417"
        Aztec, ///< "PKBarcodeFormatAztec"
        Code128, ///< "PKBarcodeFormatCode128"
    };
    Q_ENUM(Format)

    /** An invalid barcode, with no format and no message. */
    Barcode();
    /** A copy that shares @p other's data. */
    Barcode(const Barcode &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Barcode(Barcode &&other) noexcept;
    ~Barcode();
    /** Shares @p other's data. */
    Barcode &operator=(const Barcode &other);
    /** Takes @p other's data. */
    Barcode &operator=(Barcode &&other) noexcept;
    /** Exchanges this barcode with @p other; never fails. */
    void swap(Barcode &other) noexcept { d.swap(other.d); }

    /** Whether two barcodes hold the same element of pass.json, translated the same way. */
    bool operator==(const Barcode &other) const;
    /** Whether the barcodes differ. */
    bool operator!=(const Barcode &other) const { return !(*this == other); }

    /** Whether this barcode came from a pass; a default-constructed barcode is not valid. */
    bool isValid() const;

    /** The symbology; Invalid for an unknown "format". */
    Format format() const;
    /** The "message" that the symbol encodes. */
    QString message() const;
    /** The "messageEncoding", an IANA character set name such as "iso-8859-1". */
    QString messageEncoding() const;
    /** The translated "altText" to show near the symbol. */
    QString alternativeText() const;

private:
    friend class BarcodePrivate;
    explicit Barcode(std::shared_ptr<const BarcodePrivate> data);

    std::shared_ptr<const BarcodePrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Barcode &a, Barcode &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Barcode, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Barcode)

#endif
