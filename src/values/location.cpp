// SPDX-License-Identifier: MIT
#include <Tessera/location.h>

#include "values/location_p.h"

#include <cmath>
#include <limits>

namespace Tessera {

// Gives a location's numbers and text from one of two sources: a JSON object copied in by
// create(), or values passed to the public constructor. The fromValues flag selects the source,
// and number() hides that choice from the accessors. A missing number reads as NaN, which
// isValid() and operator== rely on. Copies share one private object through a pointer to const.
Location LocationPrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<LocationPrivate>();
    d->obj = object;
    return Location(std::move(d));
}

// With stored values, a name other than latitude or longitude yields the altitude, so callers must
// pass one of the three.
double LocationPrivate::number(QLatin1String member) const
{
    if (fromValues) {
        if (member == QLatin1String("latitude"))
            return latitude;
        return member == QLatin1String("longitude") ? longitude : altitude;
    }
    // NaN as the fallback keeps an absent or non-numeric member apart from a real coordinate of 0.
    return obj.value(member).toDouble(std::numeric_limits<double>::quiet_NaN());
}

namespace {

// Shared by default-constructed locations: it spares an allocation and lets the accessors
// dereference d without a null check.
const std::shared_ptr<const LocationPrivate> &emptyLocation()
{
    static const std::shared_ptr<const LocationPrivate> empty =
            std::make_shared<const LocationPrivate>();
    return empty;
}

} // namespace

Location::Location()
    : d(emptyLocation())
{
}

Location::Location(double latitude, double longitude, double altitude, const QString &relevantText)
{
    // Numbers that are not finite read as NaN, as absent members of pass.json do.
    const auto finiteOrNaN = [](double value) {
        return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
    };
    auto data = std::make_shared<LocationPrivate>();
    data->fromValues = true;
    data->latitude = finiteOrNaN(latitude);
    data->longitude = finiteOrNaN(longitude);
    data->altitude = finiteOrNaN(altitude);
    data->relevantText = relevantText;
    d = std::move(data);
}

Location::Location(std::shared_ptr<const LocationPrivate> data)
    : d(std::move(data))
{
}

Location::Location(const Location &other) = default;
Location::Location(Location &&other) noexcept = default;
Location::~Location() = default;
Location &Location::operator=(const Location &other) = default;
Location &Location::operator=(Location &&other) noexcept = default;

bool Location::operator==(const Location &other) const
{
    if (d == other.d)
        return true;
    const auto sameNumber = [](double a, double b) {
        // NaN is unequal to itself, so without the second test two locations that both lack an
        // altitude would differ.
        return a == b || (std::isnan(a) && std::isnan(b));
    };
    return sameNumber(latitude(), other.latitude()) && sameNumber(longitude(), other.longitude())
            && sameNumber(altitude(), other.altitude()) && relevantText() == other.relevantText();
}

bool Location::isValid() const
{
    // Altitude is optional, and the degrees are not checked against a range.
    return std::isfinite(latitude()) && std::isfinite(longitude());
}

double Location::latitude() const
{
    return d->number(QLatin1String("latitude"));
}

double Location::longitude() const
{
    return d->number(QLatin1String("longitude"));
}

double Location::altitude() const
{
    return d->number(QLatin1String("altitude"));
}

QString Location::relevantText() const
{
    if (d->fromValues)
        return d->relevantText;
    return d->obj.value(QLatin1String("relevantText")).toString();
}

} // namespace Tessera
