// SPDX-License-Identifier: MIT
#include <Tessera/beacon.h>

#include "values/beacon_p.h"

#include <QJsonValue>

namespace Tessera {

// Holds a beacon as a shared, read-only copy of its JSON object and checks the members when they
// are read. No translation table is kept, so validity rests on the content: a beacon without a
// usable UUID is invalid even if it came from a pass.
Beacon BeaconPrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<BeaconPrivate>();
    d->obj = object;
    return Beacon(std::move(d));
}

namespace {

const std::shared_ptr<const BeaconPrivate> &emptyBeacon()
{
    static const std::shared_ptr<const BeaconPrivate> empty = std::make_shared<const BeaconPrivate>();
    return empty;
}

// Major and minor are 16-bit unsigned numbers on the air; anything else reads as absent.
int identifier(const QJsonValue &value)
{
    const double number = value.toDouble(-1);
    // The range tests come first because converting a double that does not fit an int is
    // undefined. 65535 passes, 65536 fails the range, and 12.5 fails because int(12.5) is 12. A
    // string such as "7" is not a JSON number and has already become -1.
    return number >= 0 && number <= 65535 && number == int(number) ? int(number) : -1;
}

} // namespace

Beacon::Beacon()
    : d(emptyBeacon())
{
}

Beacon::Beacon(std::shared_ptr<const BeaconPrivate> data)
    : d(std::move(data))
{
}

Beacon::Beacon(const Beacon &other) = default;
// Leaves the source with a null d, fit only for assignment or destruction.
Beacon::Beacon(Beacon &&other) noexcept = default;
Beacon::~Beacon() = default;
Beacon &Beacon::operator=(const Beacon &other) = default;
Beacon &Beacon::operator=(Beacon &&other) noexcept = default;

bool Beacon::operator==(const Beacon &other) const
{
    return d == other.d || d->obj == other.d->obj;
}

bool Beacon::isValid() const
{
    return !proximityUuid().isNull();
}

QUuid Beacon::proximityUuid() const
{
    // Text that is not a well-formed UUID gives a null QUuid, which is what isValid() tests.
    return QUuid(d->obj.value(QLatin1String("proximityUUID")).toString());
}

// Returns -1 for absent, as 0 is a legitimate number.
int Beacon::majorIdentifier() const
{
    return identifier(d->obj.value(QLatin1String("major")));
}

int Beacon::minorIdentifier() const
{
    return identifier(d->obj.value(QLatin1String("minor")));
}

QString Beacon::relevantText() const
{
    return d->obj.value(QLatin1String("relevantText")).toString();
}

} // namespace Tessera
