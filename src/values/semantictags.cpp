// SPDX-License-Identifier: MIT
#include <Tessera/semantictags.h>

#include "format/isodatetime_p.h"
#include "values/location_p.h"
#include "values/semantictags_p.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tessera {

namespace {

// Turns a JSON object of semantic tags into typed Qt values. definitionOf() finds a tag's kind in
// a sorted table, and convert() checks the JSON value against that kind and translates localizable
// text. An invalid QVariant stands for a tag that is absent, unlisted or of the wrong type, and
// the typed accessors turn it into an empty value. The JSON object and the translation table sit
// in a private object shared by copies; tag(), tags() and isEmpty() convert afresh on each call,
// so they agree on which tags count as present.
enum class TagKind {
    Text, // a localizable string, translated through the catalogue
    Keyword, // a string that is a code, an identifier or a time zone: not translated
    Texts, // an array of localizable strings
    Keywords, // an array of identifiers
    Number,
    Boolean,
    Date, // an ISO 8601 string
    Place, // {latitude, longitude}
    PersonName, // an object of name components
    CurrencyAmount, // {amount, currencyCode}
    TextObjects, // an array of objects of strings: seats, Wi-Fi networks, AirPlay groups
};

// One row of the table below. A new tag needs only a row at its sorted place; a new kind also
// needs a case in convert().
struct TagDefinition
{
    QLatin1String name;
    TagKind kind;
};

// The documented semantic tags, sorted by name for the binary search in kindOf().
const TagDefinition tagDefinitions[] = {
    { QLatin1String("additionalTicketAttributes"), TagKind::Text },
    { QLatin1String("admissionLevel"), TagKind::Text },
    { QLatin1String("admissionLevelAbbreviation"), TagKind::Text },
    { QLatin1String("airlineCode"), TagKind::Keyword },
    { QLatin1String("airplay"), TagKind::TextObjects },
    { QLatin1String("albumIDs"), TagKind::Keywords },
    { QLatin1String("artistIDs"), TagKind::Keywords },
    { QLatin1String("attendeeName"), TagKind::Text },
    { QLatin1String("awayTeamAbbreviation"), TagKind::Text },
    { QLatin1String("awayTeamLocation"), TagKind::Text },
    { QLatin1String("awayTeamName"), TagKind::Text },
    { QLatin1String("balance"), TagKind::CurrencyAmount },
    { QLatin1String("boardingGroup"), TagKind::Text },
    { QLatin1String("boardingSequenceNumber"), TagKind::Text },
    { QLatin1String("boardingZone"), TagKind::Text },
    { QLatin1String("carNumber"), TagKind::Text },
    { QLatin1String("confirmationNumber"), TagKind::Text },
    { QLatin1String("currentArrivalDate"), TagKind::Date },
    { QLatin1String("currentBoardingDate"), TagKind::Date },
    { QLatin1String("currentDepartureDate"), TagKind::Date },
    { QLatin1String("departureAirportCode"), TagKind::Keyword },
    { QLatin1String("departureAirportName"), TagKind::Text },
    { QLatin1String("departureCityName"), TagKind::Text },
    { QLatin1String("departureCountryCode"), TagKind::Keyword },
    { QLatin1String("departureGate"), TagKind::Text },
    { QLatin1String("departureLocation"), TagKind::Place },
    { QLatin1String("departureLocationDescription"), TagKind::Text },
    { QLatin1String("departureLocationSecurityPrograms"), TagKind::Keywords },
    { QLatin1String("departureLocationTimeZone"), TagKind::Keyword },
    { QLatin1String("departurePlatform"), TagKind::Text },
    { QLatin1String("departureStationName"), TagKind::Text },
    { QLatin1String("departureTerminal"), TagKind::Text },
    { QLatin1String("destinationAirportCode"), TagKind::Keyword },
    { QLatin1String("destinationAirportName"), TagKind::Text },
    { QLatin1String("destinationCityName"), TagKind::Text },
    { QLatin1String("destinationCountryCode"), TagKind::Keyword },
    { QLatin1String("destinationGate"), TagKind::Text },
    { QLatin1String("destinationLocation"), TagKind::Place },
    { QLatin1String("destinationLocationDescription"), TagKind::Text },
    { QLatin1String("destinationLocationSecurityPrograms"), TagKind::Keywords },
    { QLatin1String("destinationLocationTimeZone"), TagKind::Keyword },
    { QLatin1String("destinationPlatform"), TagKind::Text },
    { QLatin1String("destinationStationName"), TagKind::Text },
    { QLatin1String("destinationTerminal"), TagKind::Text },
    { QLatin1String("duration"), TagKind::Number },
    { QLatin1String("entranceDescription"), TagKind::Text },
    { QLatin1String("eventEndDate"), TagKind::Date },
    { QLatin1String("eventEndDateUnannounced"), TagKind::Boolean },
    { QLatin1String("eventLiveMessage"), TagKind::Text },
    { QLatin1String("eventName"), TagKind::Text },
    { QLatin1String("eventStartDate"), TagKind::Date },
    { QLatin1String("eventStartDateUnannounced"), TagKind::Boolean },
    { QLatin1String("eventStartTimeUnannounced"), TagKind::Boolean },
    { QLatin1String("eventType"), TagKind::Keyword },
    { QLatin1String("flightCode"), TagKind::Keyword },
    { QLatin1String("flightNumber"), TagKind::Number },
    { QLatin1String("genre"), TagKind::Text },
    { QLatin1String("homeTeamAbbreviation"), TagKind::Text },
    { QLatin1String("homeTeamLocation"), TagKind::Text },
    { QLatin1String("homeTeamName"), TagKind::Text },
    { QLatin1String("internationalDocumentsAreVerified"), TagKind::Boolean },
    { QLatin1String("internationalDocumentsVerifiedDeclarationName"), TagKind::Text },
    { QLatin1String("leagueAbbreviation"), TagKind::Text },
    { QLatin1String("leagueName"), TagKind::Text },
    { QLatin1String("loungePlaceIDs"), TagKind::Keywords },
    { QLatin1String("membershipProgramName"), TagKind::Text },
    { QLatin1String("membershipProgramNumber"), TagKind::Text },
    { QLatin1String("membershipProgramStatus"), TagKind::Text },
    { QLatin1String("originalArrivalDate"), TagKind::Date },
    { QLatin1String("originalBoardingDate"), TagKind::Date },
    { QLatin1String("originalDepartureDate"), TagKind::Date },
    { QLatin1String("passengerAirlineSSRs"), TagKind::Keywords },
    { QLatin1String("passengerCapabilities"), TagKind::Keywords },
    { QLatin1String("passengerEligibleSecurityPrograms"), TagKind::Keywords },
    { QLatin1String("passengerInformationSSRs"), TagKind::Keywords },
    { QLatin1String("passengerName"), TagKind::PersonName },
    { QLatin1String("passengerServiceSSRs"), TagKind::Keywords },
    { QLatin1String("performerNames"), TagKind::Texts },
    { QLatin1String("playlistIDs"), TagKind::Keywords },
    { QLatin1String("priorityStatus"), TagKind::Text },
    { QLatin1String("seats"), TagKind::TextObjects },
    { QLatin1String("securityScreening"), TagKind::Text },
    { QLatin1String("silenceRequested"), TagKind::Boolean },
    { QLatin1String("sportName"), TagKind::Text },
    { QLatin1String("tailgatingAllowed"), TagKind::Boolean },
    { QLatin1String("ticketFareClass"), TagKind::Text },
    { QLatin1String("totalPrice"), TagKind::CurrencyAmount },
    { QLatin1String("transitProvider"), TagKind::Text },
    { QLatin1String("transitStatus"), TagKind::Text },
    { QLatin1String("transitStatusReason"), TagKind::Text },
    { QLatin1String("updatedEventEndDate"), TagKind::Date },
    { QLatin1String("updatedEventStartDate"), TagKind::Date },
    { QLatin1String("vehicleName"), TagKind::Text },
    { QLatin1String("vehicleNumber"), TagKind::Text },
    { QLatin1String("vehicleType"), TagKind::Text },
    { QLatin1String("venueBoxOfficeOpenDate"), TagKind::Date },
    { QLatin1String("venueCloseDate"), TagKind::Date },
    { QLatin1String("venueDoorsOpenDate"), TagKind::Date },
    { QLatin1String("venueEntrance"), TagKind::Text },
    { QLatin1String("venueEntranceDoor"), TagKind::Text },
    { QLatin1String("venueEntranceGate"), TagKind::Text },
    { QLatin1String("venueEntrancePortal"), TagKind::Text },
    { QLatin1String("venueFanZoneOpenDate"), TagKind::Date },
    { QLatin1String("venueGatesOpenDate"), TagKind::Date },
    { QLatin1String("venueLocation"), TagKind::Place },
    { QLatin1String("venueName"), TagKind::Text },
    { QLatin1String("venueOpenDate"), TagKind::Date },
    { QLatin1String("venueParkingLotsOpenDate"), TagKind::Date },
    { QLatin1String("venuePhoneNumber"), TagKind::Keyword },
    { QLatin1String("venueRegionName"), TagKind::Text },
    { QLatin1String("venueRoom"), TagKind::Text },
    { QLatin1String("wifiAccess"), TagKind::TextObjects },
};

// Ordering shared by the binary search and the sortedness check, so the two cannot drift apart.
// The comparison is case-sensitive and goes by character code, which puts upper case before lower
// case and a prefix before its extensions: venueEntrance, then venueEntranceDoor.
bool precedes(const TagDefinition &definition, const QString &name)
{
    return QString::compare(definition.name, name) < 0;
}

// Returns the row for a name, or null when the name is not listed. The pointer refers to the
// static table, so it stays valid and the caller does not own it.
const TagDefinition *definitionOf(const QString &name)
{
    const auto begin = std::begin(tagDefinitions);
    const auto end = std::end(tagDefinitions);
    // A row out of order would make the search miss tags that are in the table. The check runs on
    // each lookup, but only in builds where Q_ASSERT is active. The lambda is needed because
    // precedes() takes a QString on its right-hand side.
    Q_ASSERT(std::is_sorted(begin, end, [](const TagDefinition &a, const TagDefinition &b) {
        return precedes(a, QString(b.name));
    }));
    const auto it = std::lower_bound(begin, end, name, precedes);
    // lower_bound gives the first row that does not sort before the name, which may be a different
    // tag. For "airport" it stops at albumIDs, the row after airplay, so the equality test is what
    // rejects the name.
    return it != end && it->name == name ? it : nullptr;
}

QString translatedText(const QString &text, const TranslationTable *translations)
{
    // The table is null in default-constructed tags, and stringList() is also given null on
    // purpose for identifiers; both mean that the text is used as it stands.
    return translations ? translations->translated(text) : text;
}

// The string members of @p object; members of any other type are left out.
QVariantMap textMembers(const QJsonObject &object)
{
    // The strings are copied without translation, so name components and the members of seats
    // appear as written in the JSON.
    QVariantMap map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
    }
    return map;
}

// Elements that are not strings are skipped: [1, "A"] gives one entry, "A". An array without any
// strings still gives a valid, empty list, so such a tag counts as present, whereas a value that
// is not an array gives an invalid QVariant.
QVariant stringList(const QJsonValue &value, const TranslationTable *translations)
{
    if (!value.isArray())
        return QVariant();
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue element : array) {
        if (element.isString())
            list.append(translatedText(element.toString(), translations));
    }
    return list;
}

// The tag's value converted by its kind; invalid when its JSON type is not the documented one.
QVariant convert(TagKind kind, const QJsonValue &value, const TranslationTable *translations)
{
    // There is no default label, so a compiler can warn when a kind added to TagKind has no case
    // here. Each case returns by itself.
    switch (kind) {
    case TagKind::Text:
        return value.isString() ? QVariant(translatedText(value.toString(), translations))
                                : QVariant();
    case TagKind::Keyword:
        return value.isString() ? QVariant(value.toString()) : QVariant();
    case TagKind::Texts:
        return stringList(value, translations);
    case TagKind::Keywords:
        // Passing no table keeps identifiers from being translated, even if the catalogue happens
        // to have an entry for the same text.
        return stringList(value, nullptr);
    case TagKind::Number:
        // An integer in the JSON comes out as a double too; flightNumber() narrows it later.
        return value.isDouble() && std::isfinite(value.toDouble()) ? QVariant(value.toDouble())
                                                                   : QVariant();
    case TagKind::Boolean:
        return value.isBool() ? QVariant(value.toBool()) : QVariant();
    case TagKind::Date: {
        // toString() gives a null string for a value of another type, so the validity of the
        // parsed date is the only check needed here.
        const QDateTime dateTime = dateTimeFromIsoText(value.toString());
        return dateTime.isValid() ? QVariant(dateTime) : QVariant();
    }
    case TagKind::Place: {
        // toObject() gives an empty object for a value of another type. Both lookups then yield
        // undefined values, which fail the isDouble() test, so no separate type check is needed.
        const QJsonObject object = value.toObject();
        const QJsonValue latitude = object.value(QLatin1String("latitude"));
        const QJsonValue longitude = object.value(QLatin1String("longitude"));
        if (!latitude.isDouble() || !longitude.isDouble())
            return QVariant();
        // Only the two coordinates are copied. Other members of the object, such as an altitude,
        // are dropped, and the numbers are not checked against a range.
        return QVariantMap{ { QStringLiteral("latitude"), latitude.toDouble() },
                            { QStringLiteral("longitude"), longitude.toDouble() } };
    }
    case TagKind::PersonName: {
        const QVariantMap components = textMembers(value.toObject());
        // Unlike an empty list, an empty set of components makes the tag invalid. This covers a
        // value that is not an object as well as an object without string members.
        return components.isEmpty() ? QVariant() : QVariant(components);
    }
    case TagKind::CurrencyAmount: {
        const QJsonObject object = value.toObject();
        const QJsonValue amount = object.value(QLatin1String("amount"));
        const QJsonValue currencyCode = object.value(QLatin1String("currencyCode"));
        // The amount is handed on as text. A string is kept exactly as written, so "10.10" stays
        // "10.10", while a JSON number gets the shortest form that reads back as the same double,
        // so 10.10 becomes "10.1".
        QString amountText;
        if (amount.isString())
            amountText = amount.toString();
        else if (amount.isDouble() && std::isfinite(amount.toDouble()))
            amountText = QString::number(amount.toDouble(), 'g', QLocale::FloatingPointShortest);
        // An amount without its currency is of no use, so the two stand or fall together. The code
        // only has to be a string; its content is not checked.
        if (amountText.isEmpty() || !currencyCode.isString())
            return QVariant();
        return QVariantMap{ { QStringLiteral("amount"), amountText },
                            { QStringLiteral("currencyCode"), currencyCode.toString() } };
    }
    case TagKind::TextObjects: {
        if (!value.isArray())
            return QVariant();
        QVariantList list;
        const QJsonArray array = value.toArray();
        for (const QJsonValue element : array) {
            // Elements that are not objects are skipped, so list positions can differ from those
            // in the JSON. An object without string members still adds an empty map: [{"row":
            // "A"}, 5, {}] gives two entries.
            if (element.isObject())
                list.append(textMembers(element.toObject()));
        }
        return list;
    }
    }
    // Reached only if kind holds a value that is not one of the enumerators.
    return QVariant();
}

// The fallback is returned unchecked, so the result is invalid when neither date is valid.
QDateTime firstValid(const QDateTime &preferred, const QDateTime &fallback)
{
    return preferred.isValid() ? preferred : fallback;
}

} // namespace

// Takes a share in the translation table, which therefore lives at least as long as any copy of
// the tags made here. The JSON object is stored unconverted; type checks wait until a tag is asked
// for.
SemanticTags SemanticTagsPrivate::create(const QJsonObject &object,
                                         std::shared_ptr<const TranslationTable> translations)
{
    auto d = std::make_shared<SemanticTagsPrivate>();
    d->obj = object;
    d->translations = std::move(translations);
    return SemanticTags(std::move(d));
}

// Looks in the object first, so an absent tag costs no table search. A member that is present but
// not listed in the table gives an invalid QVariant, just as an absent one does.
QVariant SemanticTagsPrivate::tag(QLatin1String name) const
{
    const auto it = obj.constFind(name);
    if (it == obj.constEnd())
        return QVariant();
    const TagDefinition *definition = definitionOf(it.key());
    return definition ? convert(definition->kind, it.value(), translations.get()) : QVariant();
}

Location SemanticTagsPrivate::location(QLatin1String name) const
{
    // The checked {latitude, longitude} of tags(), in the value type of the pass's locations.
    const QVariantMap place = tag(name).toMap();
    // An invalid QVariant converts to an empty map, so a missing or malformed place ends here as
    // the default, invalid Location.
    if (place.isEmpty())
        return Location();
    // The map goes back into JSON because create() takes a JSON object. It holds latitude and
    // longitude only, so altitude() of the result is NaN and relevantText() is empty.
    return LocationPrivate::create(QJsonObject::fromVariantMap(place));
}

namespace {

// Shared by default-constructed tags, so d can be dereferenced without a null check. Its object is
// empty and its translation table is null.
const std::shared_ptr<const SemanticTagsPrivate> &noTags()
{
    static const std::shared_ptr<const SemanticTagsPrivate> empty =
            std::make_shared<const SemanticTagsPrivate>();
    return empty;
}

} // namespace

SemanticTags::SemanticTags()
    : d(noTags())
{
}

SemanticTags::SemanticTags(std::shared_ptr<const SemanticTagsPrivate> data)
    : d(std::move(data))
{
}

// Copying shares the private object instead of duplicating the JSON. That works because it is held
// through a pointer to const and is not modified after construction.
SemanticTags::SemanticTags(const SemanticTags &other) = default;
SemanticTags::SemanticTags(SemanticTags &&other) noexcept = default;
SemanticTags::~SemanticTags() = default;
SemanticTags &SemanticTags::operator=(const SemanticTags &other) = default;
SemanticTags &SemanticTags::operator=(SemanticTags &&other) noexcept = default;

bool SemanticTags::operator==(const SemanticTags &other) const
{
    // The raw JSON is compared, not the converted tags: two objects that differ only in an
    // unlisted member are unequal although tags() gives the same map. The translations count as
    // well, since they decide what the text tags read as.
    return d == other.d
            || (d->obj == other.d->obj
                && sameTranslations(d->translations.get(), other.d->translations.get()));
}

// Empty means that no tag converts, not that the object has no members: one holding only unlisted
// names or values of the wrong type is empty too. The test is the same as in tags(), but it stops
// at the first usable tag.
bool SemanticTags::isEmpty() const
{
    for (auto it = d->obj.constBegin(); it != d->obj.constEnd(); ++it) {
        const TagDefinition *definition = definitionOf(it.key());
        if (definition && convert(definition->kind, it.value(), d->translations.get()).isValid())
            return false;
    }
    return true;
}

QVariantMap SemanticTags::tags() const
{
    QVariantMap map;
    for (auto it = d->obj.constBegin(); it != d->obj.constEnd(); ++it) {
        const TagDefinition *definition = definitionOf(it.key());
        if (!definition)
            continue;
        const QVariant value = convert(definition->kind, it.value(), d->translations.get());
        // Leaving out invalid values means that a key found in the map has a value of the
        // documented type.
        if (value.isValid())
            map.insert(it.key(), value);
    }
    return map;
}

// Exchanges the caller's string for the table's own Latin-1 name, which is the form the private
// tag() takes. An unlisted name stops here without a look at the object.
QVariant SemanticTags::tag(const QString &name) const
{
    const TagDefinition *definition = definitionOf(name);
    return definition ? d->tag(definition->name) : QVariant();
}

QString SemanticTags::airlineCode() const
{
    return d->text(QLatin1String("airlineCode"));
}
QString SemanticTags::flightCode() const
{
    return d->text(QLatin1String("flightCode"));
}

int SemanticTags::flightNumber() const
{
    // A missing or mistyped tag converts to 0, so it falls through to the same result as a number
    // out of range. The conversion to int drops fractions: 12.9 gives 12, while 100000 and -1 give
    // 0.
    const double number = d->tag(QLatin1String("flightNumber")).toDouble();
    // A flight number has up to five digits; anything else is none (the bound also keeps the
    // conversion to int defined).
    return number >= 0 && number <= 99999 ? int(number) : 0;
}

QString SemanticTags::departureAirportCode() const
{
    return d->text(QLatin1String("departureAirportCode"));
}
QString SemanticTags::departureAirportName() const
{
    return d->text(QLatin1String("departureAirportName"));
}
QString SemanticTags::departureStationName() const
{
    return d->text(QLatin1String("departureStationName"));
}
QString SemanticTags::departureGate() const
{
    return d->text(QLatin1String("departureGate"));
}
QString SemanticTags::departureTerminal() const
{
    return d->text(QLatin1String("departureTerminal"));
}
QString SemanticTags::departurePlatform() const
{
    return d->text(QLatin1String("departurePlatform"));
}
Location SemanticTags::departureLocation() const
{
    // The name must match a Place row of the table. A misspelt one would still compile and would
    // give an invalid Location at run time.
    return d->location(QLatin1String("departureLocation"));
}
QString SemanticTags::destinationAirportCode() const
{
    return d->text(QLatin1String("destinationAirportCode"));
}
QString SemanticTags::destinationAirportName() const
{
    return d->text(QLatin1String("destinationAirportName"));
}
QString SemanticTags::destinationStationName() const
{
    return d->text(QLatin1String("destinationStationName"));
}
QString SemanticTags::destinationGate() const
{
    return d->text(QLatin1String("destinationGate"));
}
QString SemanticTags::destinationTerminal() const
{
    return d->text(QLatin1String("destinationTerminal"));
}
QString SemanticTags::destinationPlatform() const
{
    return d->text(QLatin1String("destinationPlatform"));
}
Location SemanticTags::destinationLocation() const
{
    return d->location(QLatin1String("destinationLocation"));
}
QString SemanticTags::transitProvider() const
{
    return d->text(QLatin1String("transitProvider"));
}
QString SemanticTags::vehicleNumber() const
{
    return d->text(QLatin1String("vehicleNumber"));
}
QString SemanticTags::boardingGroup() const
{
    return d->text(QLatin1String("boardingGroup"));
}
QString SemanticTags::confirmationNumber() const
{
    return d->text(QLatin1String("confirmationNumber"));
}

QString SemanticTags::passengerName() const
{
    const QVariantMap components = d->tag(QLatin1String("passengerName")).toMap();
    // The map is sorted by key, which would put familyName before givenName, so the reading order
    // is spelled out here. Components with other names are left out of the result.
    static const char *const order[] = { "namePrefix", "givenName", "middleName", "familyName",
                                         "nameSuffix" };
    QStringList parts;
    for (const char *component : order) {
        const QString part = components.value(QLatin1String(component)).toString().trimmed();
        // Skipping blank parts avoids doubled spaces: givenName " A ", middleName " " and
        // familyName "B" give "A B".
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QDateTime SemanticTags::boardingDate() const
{
    // The current date wins over the original one, which serves only when the current date is not
    // valid. Departure and arrival follow the same rule.
    return firstValid(d->date(QLatin1String("currentBoardingDate")),
                      d->date(QLatin1String("originalBoardingDate")));
}

QDateTime SemanticTags::departureDate() const
{
    return firstValid(d->date(QLatin1String("currentDepartureDate")),
                      d->date(QLatin1String("originalDepartureDate")));
}

QDateTime SemanticTags::arrivalDate() const
{
    return firstValid(d->date(QLatin1String("currentArrivalDate")),
                      d->date(QLatin1String("originalArrivalDate")));
}

QString SemanticTags::eventName() const
{
    return d->text(QLatin1String("eventName"));
}
QString SemanticTags::eventType() const
{
    return d->text(QLatin1String("eventType"));
}
QString SemanticTags::venueName() const
{
    return d->text(QLatin1String("venueName"));
}
QString SemanticTags::venueRoom() const
{
    return d->text(QLatin1String("venueRoom"));
}
Location SemanticTags::venueLocation() const
{
    return d->location(QLatin1String("venueLocation"));
}
QStringList SemanticTags::performerNames() const
{
    // An invalid QVariant converts to an empty list, so a missing tag and an array without strings
    // look alike here; tag() can tell them apart.
    return d->tag(QLatin1String("performerNames")).toStringList();
}
QString SemanticTags::attendeeName() const
{
    return d->text(QLatin1String("attendeeName"));
}

QDateTime SemanticTags::eventStartDate() const
{
    // An updated date replaces the announced one. Start and end are chosen separately, so an
    // updated start can be paired with the end first announced.
    return firstValid(d->date(QLatin1String("updatedEventStartDate")),
                      d->date(QLatin1String("eventStartDate")));
}

QDateTime SemanticTags::eventEndDate() const
{
    return firstValid(d->date(QLatin1String("updatedEventEndDate")),
                      d->date(QLatin1String("eventEndDate")));
}

QVariantList SemanticTags::seats() const
{
    // Each entry is a QVariantMap of the string members of one seat; a missing tag gives an empty
    // list.
    return d->tag(QLatin1String("seats")).toList();
}

QString SemanticTags::totalPriceAmount() const
{
    // The amount is empty as well when only the currency code is missing, because convert() then
    // rejects the whole tag.
    return d->tag(QLatin1String("totalPrice")).toMap().value(QStringLiteral("amount")).toString();
}

QString SemanticTags::totalPriceCurrencyCode() const
{
    // Converts the tag again rather than sharing the result with totalPriceAmount(); both read the
    // same constant object, so the two values belong together.
    return d->tag(QLatin1String("totalPrice")).toMap().value(QStringLiteral("currencyCode")).toString();
}

} // namespace Tessera
