/*
 * Gives read access to one location, kept as the JSON object it came from and decoded anew at each
 * call. Copies share one private object, which no method here changes, so the sharing is not
 * noticeable.
 */
#include <Tessera/location.h>

#include <limits>

namespace Tessera {

class LocationPrivate
{
public:
    explicit LocationPrivate(const QJsonObject &object)
        : obj(object)
    {
    }

    // NaN marks a missing or non-numeric member, since 0 is a real coordinate; callers must test
    // with std::isnan(), as NaN equals nothing.
    double number(QLatin1String member) const
    {
        return obj.value(member).toDouble(std::numeric_limits<double>::quiet_NaN());
    }

    QJsonObject obj;
};

Location::Location()
    : d(std::make_shared<LocationPrivate>(QJsonObject()))
{
}

Location::Location(const QJsonObject &obj)
    : d(std::make_shared<LocationPrivate>(obj))
{
}

Location::Location(const Location &other) = default;
Location::Location(Location &&other) noexcept = default;
Location::~Location() = default;
Location &Location::operator=(const Location &other) = default;
Location &Location::operator=(Location &&other) noexcept = default;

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
