#ifndef TESSERA_BARCODE_H
#define TESSERA_BARCODE_H

#include <Tessera/tessera_export.h>

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Tessera {

class BarcodePrivate;
class Pass;

/**
 * One barcode of a pass. An implicitly shared value that does not keep its pass
 * alive: once the pass is gone, the alternative text reads as empty.
 */
class TESSERA_EXPORT Barcode
{
    Q_GADGET
    Q_PROPERTY(QString alternativeText READ alternativeText CONSTANT)
    Q_PROPERTY(Format format READ format CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString messageEncoding READ messageEncoding CONSTANT)

public:
    enum Format {
        Invalid,
        QR,
        PDF417,
        Aztec,
        Code128,
    };
    Q_ENUM(Format)

    Barcode();
    /** A barcode over a copy of @p obj, translated through @p pass (which may be null). */
    Barcode(const QJsonObject &obj, const Pass *pass);
    Barcode(const Barcode &other);
    Barcode(Barcode &&other) noexcept;
    ~Barcode();
    Barcode &operator=(const Barcode &other);
    Barcode &operator=(Barcode &&other) noexcept;

    Format format() const;
    QString message() const;
    QString messageEncoding() const;
    QString alternativeText() const;

private:
    std::shared_ptr<const BarcodePrivate> d;
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::Barcode)

#endif
