/*
 * Reads a barcode's properties from its JSON object. The getters look their key up on each call,
 * caching nothing, and a missing or non-string value reads as an empty string. Copies share one
 * BarcodePrivate, which no method here changes after construction.
 */
#include <Tessera/barcode.h>

#include "pass_p.h"

#include <QPointer>

namespace Tessera {

class BarcodePrivate
{
public:
    BarcodePrivate(const QJsonObject &object, const Pass *barcodePass)
        : pass(barcodePass)
        , obj(object)
    {
    }

    // Null once the pass is gone: a barcode may well outlive the pass it came from.
    QPointer<const Pass> pass;
    QJsonObject obj;
};

// With an empty object, format() gives Invalid and the text getters give empty strings.
Barcode::Barcode()
    : d(std::make_shared<BarcodePrivate>(QJsonObject(), nullptr))
{
}

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<BarcodePrivate>(obj, pass))
{
}

Barcode::Barcode(const Barcode &other) = default;
Barcode::Barcode(Barcode &&other) noexcept = default;
Barcode::~Barcode() = default;
Barcode &Barcode::operator=(const Barcode &other) = default;
Barcode &Barcode::operator=(Barcode &&other) noexcept = default;

Barcode::Format Barcode::format() const
{
    // The names are compared exactly, case included; an absent or unknown one falls through to
    // Invalid.
    const QString format = d->obj.value(QLatin1String("format")).toString();
    if (format == QLatin1String("PKBarcodeFormatQR"))
        return QR;
    if (format == QLatin1String("PKBarcodeFormatPDF417"))
        return PDF417;
    if (format == QLatin1String("PKBarcodeFormatAztec"))
        return Aztec;
    if (format == QLatin1String("PKBarcodeFormatCode128"))
        return Code128;
    return Invalid;
}

QString Barcode::message() const
{
    return d->obj.value(QLatin1String("message")).toString();
}

QString Barcode::messageEncoding() const
{
    return d->obj.value(QLatin1String("messageEncoding")).toString();
}

QString Barcode::alternativeText() const
{
    // Translation goes through the pass, so without one the result is empty even when altText is
    // set, while message() still works.
    const Pass *pass = d->pass.data();
    if (!pass)
        return QString();
    return PassPrivate::get(pass)->translated(d->obj.value(QLatin1String("altText")).toString());
}

} // namespace Tessera
