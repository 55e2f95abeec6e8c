// SPDX-License-Identifier: MIT
#include "relevance_p.h"

#include <Tessera/location.h>
#include <Tessera/passstoreentry.h>
#include <Tessera/relevantdate.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Tessera {

namespace {

// A boarding pass is wanted on the way to the airport, through check-in and security, and
// an event ticket from the way to the venue; both stay at hand through a delayed
// departure or an event of the usual length.
constexpr qint64 WindowBeforeSeconds = 4 * 60 * 60;
constexpr qint64 WindowAfterSeconds = 3 * 60 * 60;

// The format's two radii: an airport or a venue is large, a shop is not.
constexpr int LargePlaceDistance = 1000;
constexpr int SmallPlaceDistance = 100;

// The mean radius of the Earth (IUGG), in metres.
constexpr double EarthRadius = 6371008.8;
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

} // namespace

bool GeoPosition::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0
            && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

bool GeoPosition::operator==(const GeoPosition &other) const
{
    const bool valid = isValid();
    if (valid != other.isValid())
        return false;
    return !valid || (latitude == other.latitude && longitude == other.longitude);
}

qint64 Relevance::relevanceWindowBefore()
{
    return WindowBeforeSeconds;
}

qint64 Relevance::relevanceWindowAfter()
{
    return WindowAfterSeconds;
}

int Relevance::defaultDistance(Pass::Type type)
{
    switch (type) {
    case Pass::BoardingPass:
    case Pass::EventTicket:
        return LargePlaceDistance;
    case Pass::Coupon:
    case Pass::Generic:
    case Pass::StoreCard:
        break;
    }
    return SmallPlaceDistance;
}

double Relevance::distanceBetween(const GeoPosition &a, const GeoPosition &b)
{
    if (!a.isValid() || !b.isValid())
        return std::nan("");
    // The haversine formula: well conditioned for near points, and the sines of the half
    // differences make crossing the antimeridian and meeting at a pole come out right.
    const double latitudeA = a.latitude * RadiansPerDegree;
    const double latitudeB = b.latitude * RadiansPerDegree;
    const double halfLatitude = std::sin((latitudeB - latitudeA) / 2.0);
    const double halfLongitude = std::sin((b.longitude - a.longitude) * RadiansPerDegree / 2.0);
    const double h = halfLatitude * halfLatitude
            + std::cos(latitudeA) * std::cos(latitudeB) * halfLongitude * halfLongitude;
    // Rounding may push h just outside [0, 1] for antipodes.
    return 2.0 * EarthRadius * std::asin(std::sqrt(std::min(1.0, std::max(0.0, h))));
}

namespace StoreRelevance {

QVector<Span> spansOf(const PassStoreEntry &entry)
{
    QVector<Span> spans;
    const QVector<RelevantDate> dates = entry.relevantDates();
    if (dates.isEmpty()) {
        if (entry.relevantDate().isValid())
            spans.append(Span{ Relevance::DateReason, entry.relevantDate(), QDateTime() });
        return spans;
    }
    const int count = std::min<int>(dates.size(), MaximumDates);
    spans.reserve(count);
    for (int i = 0; i < count; ++i) {
        const RelevantDate &element = dates.at(i);
        if (element.startDate().isValid() && element.endDate().isValid()) {
            if (element.startDate() <= element.endDate())
                spans.append(Span{ Relevance::IntervalReason, element.startDate(), element.endDate() });
        } else if (element.date().isValid()) {
            spans.append(Span{ Relevance::DateReason, element.date(), QDateTime() });
        }
    }
    return spans;
}

bool spanContains(const Span &span, const QDateTime &time)
{
    if (span.reason == Relevance::IntervalReason)
        return span.date <= time && time <= span.end;
    // Milliseconds from the date to the time: no date arithmetic that could leave the range.
    const qint64 sinceDate = span.date.msecsTo(time);
    return sinceDate >= -WindowBeforeSeconds * 1000 && sinceDate <= WindowAfterSeconds * 1000;
}

} // namespace StoreRelevance

Relevance PassStoreEntry::relevanceAt(const QDateTime &time, const GeoPosition &position) const
{
    Relevance relevance;
    relevance.entry = *this;
    if (!isValid() || !time.isValid() || isVoided() || isExpired(time))
        return relevance;

    // A date counts before a place: it says more precisely when the pass is wanted. Of
    // several, the one nearest to the time.
    qint64 nearest = 0;
    for (const StoreRelevance::Span &span : StoreRelevance::spansOf(*this)) {
        if (!StoreRelevance::spanContains(span, time))
            continue;
        const qint64 nearness = std::abs(span.date.msecsTo(time));
        if (!relevance.isRelevant() || nearness < nearest) {
            nearest = nearness;
            relevance.reason = span.reason;
            relevance.date = span.date;
        }
    }
    if (relevance.isRelevant() || !position.isValid())
        return relevance;

    const int standard = Relevance::defaultDistance(type());
    const int radius = maximumDistance() > 0 ? std::min(maximumDistance(), standard) : standard;
    const QVector<Location> places = locations();
    const int count = std::min<int>(places.size(), StoreRelevance::MaximumLocations);
    for (int i = 0; i < count; ++i) {
        const Location &place = places.at(i);
        GeoPosition at;
        at.latitude = place.latitude();
        at.longitude = place.longitude();
        const double distance = Relevance::distanceBetween(at, position);
        // NaN, for a place out of range, fails both comparisons.
        if (!(distance <= radius))
            continue;
        if (!relevance.isRelevant() || distance < relevance.distance) {
            relevance.reason = Relevance::LocationReason;
            relevance.distance = distance;
            relevance.relevantText = place.relevantText();
        }
    }
    return relevance;
}

} // namespace Tessera
