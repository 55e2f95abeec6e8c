// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTOREENTRY_H
#define TESSERA_PASSSTOREENTRY_H

#include <Tessera/location.h>
#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>
#include <Tessera/tesserastore_export.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <cmath>
#include <memory>

namespace Tessera {

class PassStoreEntryPrivate;
struct Relevance;

/**
 * A position on the Earth, in degrees of latitude and longitude (WGS 84), for relevance.
 * A default-constructed position is not valid: a relevance question without a position
 * answers by dates only.
 */
struct TESSERA_STORE_EXPORT GeoPosition
{
    Q_GADGET
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)

public:
    /** Degrees north, -90 to 90; NaN when unknown. */
    double latitude = std::nan("");
    /** Degrees east, -180 to 180; NaN when unknown. */
    double longitude = std::nan("");

    /** Whether both coordinates are numbers within their ranges. */
    bool isValid() const;
    /** Whether both give the same coordinates, or both are invalid. */
    bool operator==(const GeoPosition &other) const;
    /** Whether the positions differ. */
    bool operator!=(const GeoPosition &other) const { return !(*this == other); }
};

/**
 * What a PassStore keeps of one pass for a list, read from the store's index without
 * opening the package: its identity, what a list shows, what relevance and ordering need,
 * the verdict of the verification made when it was added, and its history in the store.
 *
 * A cheap, implicitly shared value; a snapshot of the index when it was read. A
 * default-constructed entry is not valid. Dates are the instants the pass gave, in UTC: the
 * offset it wrote them with is not kept.
 */
class TESSERA_STORE_EXPORT PassStoreEntry
{
    Q_GADGET
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    Q_PROPERTY(QString teamIdentifier READ teamIdentifier CONSTANT)
    Q_PROPERTY(Tessera::Pass::Type type READ type CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString logoText READ logoText CONSTANT)
    Q_PROPERTY(QDateTime relevantDate READ relevantDate CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    Q_PROPERTY(bool voided READ isVoided CONSTANT)
    Q_PROPERTY(QString groupingIdentifier READ groupingIdentifier CONSTANT)
    Q_PROPERTY(int maximumDistance READ maximumDistance CONSTANT)
    Q_PROPERTY(bool authentic READ isAuthentic CONSTANT)
    Q_PROPERTY(Tessera::VerificationResult::Failure verificationFailure READ verificationFailure CONSTANT)
    Q_PROPERTY(QString verificationText READ verificationText CONSTANT)
    Q_PROPERTY(QDateTime addedAt READ addedAt CONSTANT)
    Q_PROPERTY(QDateTime changedAt READ changedAt CONSTANT)
    Q_PROPERTY(bool hasPreviousVersion READ hasPreviousVersion CONSTANT)
    Q_PROPERTY(qint64 size READ size CONSTANT)
    Q_PROPERTY(bool updatable READ isUpdatable CONSTANT)
    Q_PROPERTY(QString lastModified READ lastModified CONSTANT)
    Q_PROPERTY(QDateTime lastUpdateCheck READ lastUpdateCheck CONSTANT)
    Q_PROPERTY(int updateFailures READ updateFailures CONSTANT)
    Q_PROPERTY(QString updateErrorString READ updateErrorString CONSTANT)
    Q_PROPERTY(QDateTime nextUpdateAllowed READ nextUpdateAllowed CONSTANT)

public:
    /** An entry of no pass; not valid. */
    PassStoreEntry();
    /** A copy that shares @p other's data. */
    PassStoreEntry(const PassStoreEntry &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    PassStoreEntry(PassStoreEntry &&other) noexcept;
    ~PassStoreEntry();
    /** Shares @p other's data. */
    PassStoreEntry &operator=(const PassStoreEntry &other);
    /** Takes @p other's data. */
    PassStoreEntry &operator=(PassStoreEntry &&other) noexcept;
    /** Exchanges this entry with @p other; never fails. */
    void swap(PassStoreEntry &other) noexcept { d.swap(other.d); }

    /** Whether both say the same in every property. */
    bool operator==(const PassStoreEntry &other) const;
    /** Whether the entries differ. */
    bool operator!=(const PassStoreEntry &other) const { return !(*this == other); }

    /** Whether the entry describes a stored pass. */
    bool isValid() const;

    /** The store's number for the pass: positive, kept while the pass stays in the store. */
    qint64 id() const;
    /** The "passTypeIdentifier"; with serialNumber() the pass's identity. */
    QString passTypeIdentifier() const;
    /** The "serialNumber". */
    QString serialNumber() const;
    /** The "teamIdentifier". */
    QString teamIdentifier() const;
    /** The style. */
    Pass::Type type() const;
    /** The "organizationName", translated as the pass was when it was added. */
    QString organizationName() const;
    /** The "description", translated as the pass was when it was added. */
    QString description() const;
    /** The "logoText", translated as the pass was when it was added. */
    QString logoText() const;

    /** The "relevantDate", in UTC; invalid when absent. */
    QDateTime relevantDate() const;
    /**
     * The valid elements of "relevantDates", in the pass's order, at most 100; an element
     * with both a date and an interval is kept as the interval.
     */
    QVector<RelevantDate> relevantDates() const;
    /** The valid "locations" (both coordinates given), in the pass's order, at most 100. */
    QVector<Location> locations() const;
    /** The "maxDistance" in metres; 0 when absent or not an integer. */
    int maximumDistance() const;
    /** The "expirationDate", in UTC; invalid when absent. */
    QDateTime expirationDate() const;
    /** Whether "voided" is true. */
    bool isVoided() const;
    /** Whether the pass has expired at @p now (its expiration date is not later). */
    bool isExpired(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    /** The "groupingIdentifier"; passes that share one belong together (the legs of a trip). */
    QString groupingIdentifier() const;

    /** Whether the package was authentic when it was added. */
    bool isAuthentic() const;
    /** The first reason it was not authentic; NoFailure for an authentic one. */
    VerificationResult::Failure verificationFailure() const;
    /** The reason as VerificationResult::firstFailureText() said it; empty when authentic. */
    QString verificationText() const;

    /** When the pass was first added to the store, in UTC. */
    QDateTime addedAt() const;
    /** When its package was last added or replaced, in UTC. */
    QDateTime changedAt() const;
    /** Whether the store keeps the version this one replaced. */
    bool hasPreviousVersion() const;
    /** The size of the package in bytes. */
    qint64 size() const;
    /** The SHA-256 digest of the package's bytes. */
    QByteArray sha256() const;

    /** Whether the pass has a "webServiceURL" and an "authenticationToken": it can be updated. */
    bool isUpdatable() const;
    /** The "Last-Modified" its web service last gave; empty if none. */
    QString lastModified() const;
    /** When its web service was last asked about it, in UTC; not valid if never. */
    QDateTime lastUpdateCheck() const;
    /** How many times in a row its web service failed; 0 after a good answer. */
    int updateFailures() const;
    /** Why its web service last failed; empty after a good answer. */
    QString updateErrorString() const;
    /** Before when the updater leaves it alone after failures, in UTC; not valid if it does not. */
    QDateTime nextUpdateAllowed() const;

    /**
     * Whether, and why, the pass is to be suggested at @p time near @p position (by dates
     * only when the position is not valid). See Relevance for the rules; no package is
     * opened.
     */
    Relevance relevanceAt(const QDateTime &time, const GeoPosition &position = GeoPosition()) const;

private:
    friend class PassStoreEntryPrivate;
    explicit PassStoreEntry(std::shared_ptr<const PassStoreEntryPrivate> data);
    std::shared_ptr<const PassStoreEntryPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(PassStoreEntry &a, PassStoreEntry &b) noexcept
{
    a.swap(b);
}

/**
 * Whether a stored pass is to be suggested at a time and place, and why.
 *
 * The rules:
 * - A voided pass, or one expired at the time (its "expirationDate" is not later), is never
 *   relevant; nor is any pass at a time that is not valid.
 * - The pass's dates are the elements of "relevantDates" when it has any, its
 *   "relevantDate" otherwise (the older form, which the list replaces). An element with a
 *   "startDate" and an "endDate" is an interval: relevant from its start to its end, both
 *   included, with no window around it, and never when it ends before it starts. A date
 *   alone (an element with only "date", or "relevantDate") is relevant from
 *   relevanceWindowBefore() before it to relevanceWindowAfter() after it, both included.
 *   The first 100 elements count.
 * - A location counts when the position is valid and within the pass's radius of it: the
 *   smaller of "maxDistance" and the defaultDistance() of its style when "maxDistance" is
 *   positive, the default distance otherwise; the radius is included. Distances are
 *   distanceBetween()'s; a location out of range never counts. The first 100 count.
 * - A date counts before a location, as it says more precisely when the pass is wanted. Of
 *   several dates, the one (the date, or the interval's start) nearest to the time counts;
 *   of several locations, the nearest; the first given of equals.
 * - The relevant text is the counting location's "relevantText"; a date has none, as the
 *   elements of "relevantDates" carry no text.
 */
struct TESSERA_STORE_EXPORT Relevance
{
    Q_GADGET
    Q_PROPERTY(bool relevant READ isRelevant)
    Q_PROPERTY(Reason reason MEMBER reason)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(double distance MEMBER distance)
    Q_PROPERTY(QString relevantText MEMBER relevantText)

public:
    /** What makes the pass relevant. */
    enum Reason {
        NotRelevant, ///< Nothing, or the pass is voided or expired.
        DateReason, ///< The time is within the window of a relevant date.
        IntervalReason, ///< The time is within an interval of "relevantDates".
        LocationReason, ///< The position is near one of the pass's locations.
    };
    Q_ENUM(Reason)

    /** The stored pass this is about. */
    PassStoreEntry entry;
    /** Why it is relevant. */
    Reason reason = NotRelevant;
    /** The relevant date, or the start of the interval, that counted; invalid otherwise. */
    QDateTime date;
    /** The distance in metres to the location that counted; NaN otherwise. */
    double distance = std::nan("");
    /** The text to show with the suggestion: the location's "relevantText"; empty for a date. */
    QString relevantText;

    /** Whether the pass is to be suggested. */
    bool isRelevant() const { return reason != NotRelevant; }

    /**
     * How long before a relevant date given alone the pass becomes relevant, in seconds:
     * 4 hours, for the way to an airport, check-in and security, or the way to a venue.
     */
    static qint64 relevanceWindowBefore();
    /**
     * How long after a relevant date given alone the pass stays relevant, in seconds:
     * 3 hours, through a delayed departure or an event of the usual length.
     */
    static qint64 relevanceWindowAfter();
    /**
     * The distance within which a location counts for a pass of @p type without
     * "maxDistance", in metres: 1000 for boarding passes and event tickets (an airport, a
     * venue), 100 for the other styles (a shop's door).
     */
    static int defaultDistance(Pass::Type type);
    /**
     * The distance in metres along the Earth's surface between two positions: the
     * great-circle distance on a sphere of the mean radius, 6371008.8 m, by the haversine
     * formula (right across the antimeridian and at the poles). NaN when either position is
     * not valid.
     */
    static double distanceBetween(const GeoPosition &a, const GeoPosition &b);
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::PassStoreEntry)
Q_DECLARE_METATYPE(Tessera::Relevance)
Q_DECLARE_METATYPE(Tessera::GeoPosition)

#endif
