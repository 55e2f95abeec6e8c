// SPDX-License-Identifier: MIT
#include <Tessera/location.h>

#include "values/location_p.h"

#include <cmath>
#include <limits>

namespace Tessera {

Location LocationPrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<LocationPrivate>();
    d->obj = object;
    return Location(std::move(d));
}

double LocationPrivate::number(QLatin1String member) const
{
    return obj.value(member).toDouble(std::numeric_limits<double>::quiet_NaN());
}

namespace {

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
    return d == other.d || d->obj == other.d->obj;
}

bool Location::isValid() const
{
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
    return d->obj.value(QLatin1String("relevantText")).toString();
}

} // namespace Tessera
