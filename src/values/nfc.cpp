// SPDX-License-Identifier: MIT
#include <Tessera/nfc.h>

#include "values/nfc_p.h"

namespace Tessera {

// Reads the members of an NFC object on demand from a shared, constant JSON copy. Absent or
// mistyped members come back as an empty string or false, and only an empty message makes the
// value invalid.
Nfc NfcPrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<NfcPrivate>();
    d->obj = object;
    return Nfc(std::move(d));
}

namespace {

const std::shared_ptr<const NfcPrivate> &emptyNfc()
{
    static const std::shared_ptr<const NfcPrivate> empty = std::make_shared<const NfcPrivate>();
    return empty;
}

} // namespace

Nfc::Nfc()
    : d(emptyNfc())
{
}

Nfc::Nfc(std::shared_ptr<const NfcPrivate> data)
    : d(std::move(data))
{
}

Nfc::Nfc(const Nfc &other) = default;
Nfc::Nfc(Nfc &&other) noexcept = default;
Nfc::~Nfc() = default;
Nfc &Nfc::operator=(const Nfc &other) = default;
Nfc &Nfc::operator=(Nfc &&other) noexcept = default;

bool Nfc::operator==(const Nfc &other) const
{
    // Compares the whole object, so members without an accessor count too; the pointer test spares
    // that work for copies.
    return d == other.d || d->obj == other.d->obj;
}

bool Nfc::isValid() const
{
    return !message().isEmpty();
}

QString Nfc::message() const
{
    return d->obj.value(QLatin1String("message")).toString();
}

QString Nfc::encryptionPublicKey() const
{
    return d->obj.value(QLatin1String("encryptionPublicKey")).toString();
}

bool Nfc::requiresAuthentication() const
{
    return d->obj.value(QLatin1String("requiresAuthentication")).toBool(false);
}

} // namespace Tessera
