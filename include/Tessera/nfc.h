// SPDX-License-Identifier: MIT
#ifndef TESSERA_NFC_H
#define TESSERA_NFC_H

#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>

#include <memory>

namespace Tessera {

class NfcPrivate;

/** The "nfc" payload of a pass, for contactless readers; a cheap, implicitly shared value. */
class TESSERA_EXPORT Nfc
{
    Q_GADGET
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString encryptionPublicKey READ encryptionPublicKey CONSTANT)
    Q_PROPERTY(bool requiresAuthentication READ requiresAuthentication CONSTANT)

public:
    /** No payload; not valid. */
    Nfc();
    /** A copy that shares @p other's data. */
    Nfc(const Nfc &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Nfc(Nfc &&other) noexcept;
    ~Nfc();
    /** Shares @p other's data. */
    Nfc &operator=(const Nfc &other);
    /** Takes @p other's data. */
    Nfc &operator=(Nfc &&other) noexcept;
    /** Exchanges this payload with @p other; never fails. */
    void swap(Nfc &other) noexcept { d.swap(other.d); }

    /** Whether both hold the same element of pass.json. */
    bool operator==(const Nfc &other) const;
    /** Whether the payloads differ. */
    bool operator!=(const Nfc &other) const { return !(*this == other); }

    /** Whether there is a "message", the one member a reader needs. */
    bool isValid() const;

    /** The "message" sent to the reader. */
    QString message() const;
    /** The "encryptionPublicKey" of the reader, Base64 text as written; empty when absent. */
    QString encryptionPublicKey() const;
    /** Whether "requiresAuthentication" is true: the holder must authenticate before each use. */
    bool requiresAuthentication() const;

private:
    friend class NfcPrivate;
    explicit Nfc(std::shared_ptr<const NfcPrivate> data);

    std::shared_ptr<const NfcPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Nfc &a, Nfc &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Nfc, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Nfc)

#endif
