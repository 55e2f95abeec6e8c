// SPDX-License-Identifier: MIT
#include <Tessera/barcode.h>

#include "values/barcode_p.h"

namespace Tessera {

// Holds a barcode as a read-only copy of its JSON object and interprets a member only when it is
// asked for. create() fills the private object and then hands it over as a pointer to const, so
// copies of a Barcode can share it. The translations pointer has two uses: it translates the
// alternative text, and its being null marks a barcode that came from no pass.
Barcode BarcodePrivate::create(const QJsonObject &object,
                               std::shared_ptr<const TranslationTable> translations)
{
    auto d = std::make_shared<BarcodePrivate>();
    d->obj = object;
    d->translations = std::move(translations);
    return Barcode(std::move(d));
}

namespace {

const std::shared_ptr<const BarcodePrivate> &invalidBarcode()
{
    static const std::shared_ptr<const BarcodePrivate> invalid =
            std::make_shared<const BarcodePrivate>();
    return invalid;
}

} // namespace

Barcode::Barcode()
    : d(invalidBarcode())
{
}

Barcode::Barcode(std::shared_ptr<const BarcodePrivate> data)
    : d(std::move(data))
{
}

Barcode::Barcode(const Barcode &other) = default;
// The source is left with a null d, so afterwards it may only be assigned to or destroyed.
Barcode::Barcode(Barcode &&other) noexcept = default;
Barcode::~Barcode() = default;
Barcode &Barcode::operator=(const Barcode &other) = default;
Barcode &Barcode::operator=(Barcode &&other) noexcept = default;

// The cheap pointer test settles copies of one barcode. Otherwise the tables count as well as the
// JSON, since the same altText can read differently under two catalogues.
bool Barcode::operator==(const Barcode &other) const
{
    return d == other.d
            || (d->obj == other.d->obj
                && sameTranslations(d->translations.get(), other.d->translations.get()));
}

// Says only that the barcode came from a pass; its format() may still be Invalid.
bool Barcode::isValid() const
{
    return d->translations != nullptr;
}

// Names must match exactly, including case; a missing name compares as empty text and gives
// Invalid.
Barcode::Format Barcode::format() const
{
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
    // No default encoding is filled in when the member is missing.
    return d->obj.value(QLatin1String("messageEncoding")).toString();
}

QString Barcode::alternativeText() const
{
    if (!d->translations)
        return QString();
    return d->translations->translated(d->obj.value(QLatin1String("altText")).toString());
}

} // namespace Tessera
