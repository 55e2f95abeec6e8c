// SPDX-License-Identifier: MIT
#ifndef TESSERA_SEMANTICTAGS_H
#define TESSERA_SEMANTICTAGS_H

#include <Tessera/location.h>
#include <Tessera/tessera_export.h>

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Tessera {

class SemanticTagsPrivate;

/**
 * The machine-readable "semantics" of a pass or of one of its fields: what a boarding
 * pass or a ticket is about, for itinerary and calendar applications.
 *
 * tags() holds every documented tag that is present and well typed: texts (translated
 * through the pass's catalogue where the format lets them be localised), numbers and
 * booleans, dates as QDateTime (from the date texts that Field::value() reads as dates; any
 * other text leaves the tag out), locations as {latitude, longitude}, person names as a map of
 * their components (givenName, familyName, ...), seats and Wi-Fi networks as lists of maps
 * of texts, and currency amounts as {amount, currencyCode} with the amount as decimal text.
 * Tags this version does not know and tags of the wrong JSON type are left out.
 *
 * The typed accessors cover what travel and event applications need:
 * - travel: airline code, flight code and number, departure and destination airport codes
 *   and names, station names, gates, terminals, platforms and locations, the transit
 *   provider, vehicle number, boarding group, confirmation number, passenger name, seats,
 *   and the boarding, departure and arrival dates;
 * - events: event name and type, venue name, room and location, performer names, attendee
 *   name, seats, and start and end dates;
 * - any pass: the total price.
 * A missing tag reads as an empty text, an invalid date, an invalid location or 0.
 *
 * A cheap, implicitly shared value; it shares its pass's catalogue, as Field does.
 */
class TESSERA_EXPORT SemanticTags
{
    Q_GADGET
    Q_PROPERTY(QVariantMap tags READ tags CONSTANT)
    Q_PROPERTY(QString airlineCode READ airlineCode CONSTANT)
    Q_PROPERTY(QString flightCode READ flightCode CONSTANT)
    Q_PROPERTY(int flightNumber READ flightNumber CONSTANT)
    Q_PROPERTY(QString departureAirportCode READ departureAirportCode CONSTANT)
    Q_PROPERTY(QString departureAirportName READ departureAirportName CONSTANT)
    Q_PROPERTY(QString departureStationName READ departureStationName CONSTANT)
    Q_PROPERTY(QString departureGate READ departureGate CONSTANT)
    Q_PROPERTY(QString departureTerminal READ departureTerminal CONSTANT)
    Q_PROPERTY(QString departurePlatform READ departurePlatform CONSTANT)
    Q_PROPERTY(Tessera::Location departureLocation READ departureLocation CONSTANT)
    Q_PROPERTY(QString destinationAirportCode READ destinationAirportCode CONSTANT)
    Q_PROPERTY(QString destinationAirportName READ destinationAirportName CONSTANT)
    Q_PROPERTY(QString destinationStationName READ destinationStationName CONSTANT)
    Q_PROPERTY(QString destinationGate READ destinationGate CONSTANT)
    Q_PROPERTY(QString destinationTerminal READ destinationTerminal CONSTANT)
    Q_PROPERTY(QString destinationPlatform READ destinationPlatform CONSTANT)
    Q_PROPERTY(Tessera::Location destinationLocation READ destinationLocation CONSTANT)
    Q_PROPERTY(QString transitProvider READ transitProvider CONSTANT)
    Q_PROPERTY(QString vehicleNumber READ vehicleNumber CONSTANT)
    Q_PROPERTY(QString boardingGroup READ boardingGroup CONSTANT)
    Q_PROPERTY(QString confirmationNumber READ confirmationNumber CONSTANT)
    Q_PROPERTY(QString passengerName READ passengerName CONSTANT)
    Q_PROPERTY(QDateTime boardingDate READ boardingDate CONSTANT)
    Q_PROPERTY(QDateTime departureDate READ departureDate CONSTANT)
    Q_PROPERTY(QDateTime arrivalDate READ arrivalDate CONSTANT)
    Q_PROPERTY(QString eventName READ eventName CONSTANT)
    Q_PROPERTY(QString eventType READ eventType CONSTANT)
    Q_PROPERTY(QString venueName READ venueName CONSTANT)
    Q_PROPERTY(QString venueRoom READ venueRoom CONSTANT)
    Q_PROPERTY(Tessera::Location venueLocation READ venueLocation CONSTANT)
    Q_PROPERTY(QStringList performerNames READ performerNames CONSTANT)
    Q_PROPERTY(QString attendeeName READ attendeeName CONSTANT)
    Q_PROPERTY(QDateTime eventStartDate READ eventStartDate CONSTANT)
    Q_PROPERTY(QDateTime eventEndDate READ eventEndDate CONSTANT)
    Q_PROPERTY(QVariantList seats READ seats CONSTANT)
    Q_PROPERTY(QString totalPriceAmount READ totalPriceAmount CONSTANT)
    Q_PROPERTY(QString totalPriceCurrencyCode READ totalPriceCurrencyCode CONSTANT)

public:
    /** No tags: isEmpty() is true. */
    SemanticTags();
    /** A copy that shares @p other's data. */
    SemanticTags(const SemanticTags &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    SemanticTags(SemanticTags &&other) noexcept;
    ~SemanticTags();
    /** Shares @p other's data. */
    SemanticTags &operator=(const SemanticTags &other);
    /** Takes @p other's data. */
    SemanticTags &operator=(SemanticTags &&other) noexcept;
    /** Exchanges these tags with @p other; never fails. */
    void swap(SemanticTags &other) noexcept { d.swap(other.d); }

    /** Whether both hold the same "semantics" object of pass.json. */
    bool operator==(const SemanticTags &other) const;
    /** Whether the tags differ. */
    bool operator!=(const SemanticTags &other) const { return !(*this == other); }

    /** Whether no documented tag is present and well typed. */
    bool isEmpty() const;
    /** Every documented tag present, by its name in pass.json, converted as described above. */
    QVariantMap tags() const;
    /** The tag @p name as tags() has it; invalid when absent, unknown or mistyped. */
    QVariant tag(const QString &name) const;

    /** "airlineCode", the IATA code of the airline, such as "EX". */
    QString airlineCode() const;
    /** "flightCode", the airline code and flight number, such as "EX123". */
    QString flightCode() const;
    /** "flightNumber", such as 123; 0 when absent. */
    int flightNumber() const;
    /** "departureAirportCode", the IATA code, such as "SFO". */
    QString departureAirportCode() const;
    /** "departureAirportName". */
    QString departureAirportName() const;
    /** "departureStationName", for trains and other transit. */
    QString departureStationName() const;
    /** "departureGate". */
    QString departureGate() const;
    /** "departureTerminal". */
    QString departureTerminal() const;
    /** "departurePlatform". */
    QString departurePlatform() const;
    /** "departureLocation"; invalid when absent. */
    Location departureLocation() const;
    /** "destinationAirportCode". */
    QString destinationAirportCode() const;
    /** "destinationAirportName". */
    QString destinationAirportName() const;
    /** "destinationStationName". */
    QString destinationStationName() const;
    /** "destinationGate". */
    QString destinationGate() const;
    /** "destinationTerminal". */
    QString destinationTerminal() const;
    /** "destinationPlatform". */
    QString destinationPlatform() const;
    /** "destinationLocation"; invalid when absent. */
    Location destinationLocation() const;
    /** "transitProvider", the company that runs the journey. */
    QString transitProvider() const;
    /** "vehicleNumber", such as a train number. */
    QString vehicleNumber() const;
    /** "boardingGroup". */
    QString boardingGroup() const;
    /** "confirmationNumber" of the booking. */
    QString confirmationNumber() const;
    /**
     * "passengerName" as one text: prefix, given, middle and family name and suffix, in that
     * order, separated by spaces; the components are in tags().
     */
    QString passengerName() const;
    /** "currentBoardingDate", or "originalBoardingDate" when the boarding time is unchanged. */
    QDateTime boardingDate() const;
    /** "currentDepartureDate", or "originalDepartureDate". */
    QDateTime departureDate() const;
    /** "currentArrivalDate", or "originalArrivalDate". */
    QDateTime arrivalDate() const;

    /** "eventName". */
    QString eventName() const;
    /** "eventType" as written, such as "PKEventTypeMovie". */
    QString eventType() const;
    /** "venueName". */
    QString venueName() const;
    /** "venueRoom", such as a cinema's screen. */
    QString venueRoom() const;
    /** "venueLocation"; invalid when absent. */
    Location venueLocation() const;
    /** "performerNames", in decreasing order of importance. */
    QStringList performerNames() const;
    /** "attendeeName", the person the ticket admits. */
    QString attendeeName() const;
    /** "updatedEventStartDate" when the start moved, else "eventStartDate". */
    QDateTime eventStartDate() const;
    /** "updatedEventEndDate", else "eventEndDate". */
    QDateTime eventEndDate() const;

    /**
     * "seats": one map per seat with the texts given (seatSection, seatRow, seatNumber,
     * seatIdentifier, seatType, seatDescription...).
     */
    QVariantList seats() const;
    /** The amount of "totalPrice" as decimal text, such as "42.50"; empty when absent. */
    QString totalPriceAmount() const;
    /** The ISO 4217 "currencyCode" of "totalPrice", such as "EUR". */
    QString totalPriceCurrencyCode() const;

private:
    friend class SemanticTagsPrivate;
    explicit SemanticTags(std::shared_ptr<const SemanticTagsPrivate> data);

    std::shared_ptr<const SemanticTagsPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(SemanticTags &a, SemanticTags &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::SemanticTags, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::SemanticTags)

#endif
