// SPDX-License-Identifier: MIT
#include <Tessera/passstoreentry.h>

#include <cmath>

namespace Tessera {

// Gives fixed answers that do not depend on the arguments: positions are neither valid nor equal,
// windows and default distances are zero, a measured distance is NaN, and an entry's relevance
// holds a copy of the entry and otherwise default values.
bool GeoPosition::isValid() const
{
    return false;
}

bool GeoPosition::operator==(const GeoPosition &other) const
{
    Q_UNUSED(other)
    return false;
}

qint64 Relevance::relevanceWindowBefore()
{
    return 0;
}

qint64 Relevance::relevanceWindowAfter()
{
    return 0;
}

int Relevance::defaultDistance(Pass::Type type)
{
    Q_UNUSED(type)
    return 0;
}

double Relevance::distanceBetween(const GeoPosition &a, const GeoPosition &b)
{
    Q_UNUSED(a)
    Q_UNUSED(b)
    return std::nan("");
}

Relevance PassStoreEntry::relevanceAt(const QDateTime &time, const GeoPosition &position) const
{
    Q_UNUSED(time)
    Q_UNUSED(position)
    Relevance relevance;
    relevance.entry = *this;
    return relevance;
}

} // namespace Tessera
