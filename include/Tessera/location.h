// SPDX-License-Identifier: MIT
#ifndef TESSERA_LOCATION_H
#define TESSERA_LOCATION_H

#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>

#include <cmath>
#include <memory>

namespace Tessera {

class LocationPrivate;

/**
 * One relevant location of a pass, a cheap, implicitly shared value. Coordinates that are
 * not given read as NaN.
 */
class TESSERA_EXPORT Location
{
    Q_GADGET
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    /** A location with no coordinates; not valid. */
    Location();
    /**
     * A location at @p latitude and @p longitude in degrees, @p altitude in metres (NaN when
     * unknown), with the text to show near it; as a stored index rebuilds one. A coordinate
     * that is not a finite number reads as NaN.
     */
    Location(double latitude, double longitude, double altitude = std::nan(""),
             const QString &relevantText = QString());
    /** A copy that shares @p other's data. */
    Location(const Location &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Location(Location &&other) noexcept;
    ~Location();
    /** Shares @p other's data. */
    Location &operator=(const Location &other);
    /** Takes @p other's data. */
    Location &operator=(Location &&other) noexcept;
    /** Exchanges this location with @p other; never fails. */
    void swap(Location &other) noexcept { d.swap(other.d); }

    /**
     * Whether two locations give the same coordinates and relevant text (coordinates that
     * are not given count as equal), whether read from pass.json or constructed.
     */
    bool operator==(const Location &other) const;
    /** Whether the locations differ. */
    bool operator!=(const Location &other) const { return !(*this == other); }

    /** Whether both latitude and longitude are given. */
    bool isValid() const;

    /** The "latitude" in degrees, or NaN. */
    double latitude() const;
    /** The "longitude" in degrees, or NaN. */
    double longitude() const;
    /** The "altitude" in metres, or NaN. */
    double altitude() const;
    /** The "relevantText" to show near the location; not translated. */
    QString relevantText() const;

private:
    friend class LocationPrivate;
    explicit Location(std::shared_ptr<const LocationPrivate> data);

    std::shared_ptr<const LocationPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Location &a, Location &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Location, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Location)

#endif
