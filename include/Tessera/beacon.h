// SPDX-License-Identifier: MIT
#ifndef TESSERA_BEACON_H
#define TESSERA_BEACON_H

#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <memory>

namespace Tessera {

class BeaconPrivate;

/**
 * One Bluetooth Low Energy beacon near which a pass is relevant; a cheap, implicitly shared
 * value.
 */
class TESSERA_EXPORT Beacon
{
    Q_GADGET
    Q_PROPERTY(QUuid proximityUuid READ proximityUuid CONSTANT)
    Q_PROPERTY(int majorIdentifier READ majorIdentifier CONSTANT)
    Q_PROPERTY(int minorIdentifier READ minorIdentifier CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    /** A beacon with no identifier; not valid. */
    Beacon();
    /** A copy that shares @p other's data. */
    Beacon(const Beacon &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Beacon(Beacon &&other) noexcept;
    ~Beacon();
    /** Shares @p other's data. */
    Beacon &operator=(const Beacon &other);
    /** Takes @p other's data. */
    Beacon &operator=(Beacon &&other) noexcept;
    /** Exchanges this beacon with @p other; never fails. */
    void swap(Beacon &other) noexcept { d.swap(other.d); }

    /** Whether both hold the same element of pass.json. */
    bool operator==(const Beacon &other) const;
    /** Whether the beacons differ. */
    bool operator!=(const Beacon &other) const { return !(*this == other); }

    /** Whether the proximity UUID is given and readable. */
    bool isValid() const;

    /** The "proximityUUID" of the beacon; null when absent or not a UUID. */
    QUuid proximityUuid() const;
    /** The "major" identifier, 0 to 65535; -1 when absent or out of range (any major matches). */
    int majorIdentifier() const;
    /** The "minor" identifier, 0 to 65535; -1 when absent or out of range (any minor matches). */
    int minorIdentifier() const;
    /** The "relevantText" to show near the beacon; not translated, as for locations. */
    QString relevantText() const;

private:
    friend class BeaconPrivate;
    explicit Beacon(std::shared_ptr<const BeaconPrivate> data);

    std::shared_ptr<const BeaconPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Beacon &a, Beacon &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Beacon, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Beacon)

#endif
