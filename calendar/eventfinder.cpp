// SPDX-License-Identifier: MIT
#include "eventfinder_p.h"

#include "passevent_p.h"

#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>
#include <Tessera/semantictags.h>

#include <QCryptographicHash>
#include <QStringBuilder>
#include <QStringList>
#include <QTimeZone>

namespace Tessera {

namespace {

// RFC 5545 writes four-digit years only.
bool isCalendarDate(const QDateTime &dateTime)
{
    // The year is taken in UTC because dates may be written in UTC: 23:30 on 31 December 9999 at
    // an offset of -01:00 falls in the year 10000 there and is rejected.
    if (!dateTime.isValid())
        return false;
    const int year = dateTime.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

// The same pass keeps its UID across versions; its identifiers are hashed so that no text
// of the package reaches the UID, whatever its length or characters.
QString uidBase(const Pass &pass)
{
    // The line feed between the two identifiers keeps their border in the hash; without it "ab"
    // with "c" and "a" with "bc" would give the same UID.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(pass.passTypeIdentifier().toUtf8());
    hash.addData(QByteArrayLiteral("\n"));
    hash.addData(pass.serialNumber().toUtf8());
    // Keeps 32 hexadecimal digits, which is 128 bits of the hash.
    return QString::fromLatin1(hash.result().toHex().left(32));
}

// An IANA name that this system knows, such as "Europe/Paris"; empty for anything else.
QByteArray knownTimeZone(const QVariant &tag)
{
    const QString name = tag.toString();
    // The length is bounded before the characters are looked at, since the tag's text comes from
    // the package.
    if (name.isEmpty() || name.size() > 64)
        return QByteArray();
    // isLetterOrNumber also accepts letters outside ASCII, so the test against 127 is needed for
    // the conversion to Latin-1 below to keep the name unchanged.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('/') || c == QLatin1Char('_')
              || c == QLatin1Char('-') || c == QLatin1Char('+'))
            || c.unicode() > 127)
            return QByteArray();
    }
    QByteArray id = name.toLatin1();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return QByteArray();
    return id;
}

// A text of blanks alone counts as empty, but the chosen text is returned untrimmed;
// findPassEvents trims it at the end.
QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty())
            return text;
    }
    return QString();
}

// The pass's description, organisation and the relevant texts of its locations.
QString passDescription(const Pass &pass)
{
    QStringList lines;
    // Each text is cleaned and cut before it is compared, so an organisation name equal to the
    // description appears once.
    auto add = [&lines](const QString &text) {
        const QString line = calendarText(text, true, maxLineLength).trimmed();
        if (!line.isEmpty() && !lines.contains(line))
            lines.append(line);
    };
    add(pass.description());
    add(pass.organizationName());
    int relevantTexts = 0;
    for (const Location &location : pass.locations()) {
        if (relevantTexts == maxRelevantTexts)
            break;
        // The counter rises even when add drops a repeated text, so four locations with the same
        // text use up the limit.
        if (!location.relevantText().isEmpty()) {
            add(location.relevantText());
            ++relevantTexts;
        }
    }
    // At most six texts of 512 characters and five line feeds come here, 3077 characters, which
    // stays below maxDescriptionLength; the cut matters once one of the limits changes.
    return calendarText(lines.join(QLatin1Char('\n')), true, maxDescriptionLength);
}

QString passTitle(const Pass &pass)
{
    return firstNonEmpty({ pass.description(), pass.organizationName() });
}

// Callers must have checked the start with isCalendarDate, as only the end is tested here. An end
// equal to the start is kept; a start at 20:00 with an end at 19:00 gives an event without an end.
PassEventPrivate eventAt(const QDateTime &start, const QDateTime &end)
{
    PassEventPrivate event;
    event.startDate = start;
    // An end before the start would make the event unreadable for many calendars.
    if (isCalendarDate(end) && end >= start)
        event.endDate = end;
    return event;
}

// Returns false with the list untouched when the tags give no usable start, which lets
// findPassEvents try the next source.
bool addEventOfTicket(const Pass &pass, QVector<PassEventPrivate> *events)
{
    const SemanticTags tags = pass.semantics();
    // A flag counts as unannounced only if its tag converts to true, so a date without such a flag
    // is taken as final.
    const auto announced = [&tags](const char *unannounced) {
        return !tags.tag(QLatin1String(unannounced)).toBool();
    };
    // A start still to be announced is a placeholder: no event in a calendar at its time.
    if (!isCalendarDate(tags.eventStartDate()) || !announced("eventStartDateUnannounced")
        || !announced("eventStartTimeUnannounced"))
        return false;
    PassEventPrivate event =
            eventAt(tags.eventStartDate(),
                    announced("eventEndDateUnannounced") ? tags.eventEndDate() : QDateTime());
    event.summary = firstNonEmpty({ tags.eventName(), passTitle(pass) });
    // Venue "Hall" and room "B" become "Hall, B"; if only one of them is given, it stands alone
    // without a comma.
    QString place = tags.venueName();
    if (!tags.venueRoom().isEmpty())
        place = place.isEmpty() ? tags.venueRoom() : place % QLatin1String(", ") % tags.venueRoom();
    event.locationText = place;
    event.geo = tags.venueLocation();
    events->append(event);
    return true;
}

// Needs only a usable departure date; a missing arrival leaves the event without an end. Like the
// ticket's method, it leaves the list untouched when it returns false.
bool addEventOfJourney(const Pass &pass, QVector<PassEventPrivate> *events)
{
    const SemanticTags tags = pass.semantics();
    if (!isCalendarDate(tags.departureDate()))
        return false;
    PassEventPrivate event = eventAt(tags.departureDate(), tags.arrivalDate());
    // Codes come first here to keep the title short, whereas the location text below prefers the
    // full airport name.
    const QString from = firstNonEmpty({ tags.departureAirportCode(), tags.departureStationName(),
                                         tags.departureAirportName() });
    const QString to = firstNonEmpty({ tags.destinationAirportCode(), tags.destinationStationName(),
                                       tags.destinationAirportName() });
    QString journey;
    if (!from.isEmpty() && !to.isEmpty())
        journey = from % QLatin1String(" ") % QChar(0x2192) % QLatin1String(" ") % to;
    else
        journey = firstNonEmpty({ from, to });
    const QString vehicle = firstNonEmpty({ tags.flightCode(), tags.vehicleNumber() });
    // With vehicle AB12, from MUC to CDG, the summary is "AB12 MUC → CDG". If either part is
    // missing, the other stands alone, and the pass's title is the last resort.
    if (!vehicle.isEmpty() && !journey.isEmpty())
        event.summary = vehicle % QLatin1Char(' ') % journey;
    else
        event.summary = firstNonEmpty({ vehicle, journey, passTitle(pass) });
    event.locationText = firstNonEmpty({ tags.departureAirportName(), tags.departureStationName(),
                                         tags.departureAirportCode() });
    event.geo = tags.departureLocation();
    event.startTimeZoneId = knownTimeZone(tags.tag(QStringLiteral("departureLocationTimeZone")));
    // The writer describes every zone an event names, so a zone without an end date would add a
    // description that no date uses.
    if (event.endDate.isValid())
        event.endTimeZoneId =
                knownTimeZone(tags.tag(QStringLiteral("destinationLocationTimeZone")));
    events->append(event);
    return true;
}

// Serves passes whose tags gave neither a ticket's nor a journey's event. The first valid location
// is used for all the events made here.
void addEventsOfRelevance(const Pass &pass, QVector<PassEventPrivate> *events)
{
    Location place;
    for (const Location &location : pass.locations()) {
        if (location.isValid()) {
            place = location;
            break;
        }
    }
    auto add = [&](const QDateTime &start, const QDateTime &end) {
        PassEventPrivate event = eventAt(start, end);
        event.summary = passTitle(pass);
        event.locationText = place.relevantText();
        event.geo = place;
        events->append(event);
    };
    // The list starts empty and grows by one event at a time, so testing for equality is enough to
    // hold the limit.
    for (const RelevantDate &relevant : pass.relevantDates()) {
        if (events->size() == maxEventsPerPass)
            return;
        // A range needs both of its ends; otherwise the entry's single date is used, and an entry
        // with neither is skipped.
        if (isCalendarDate(relevant.startDate()) && isCalendarDate(relevant.endDate()))
            add(relevant.startDate(), relevant.endDate());
        else if (isCalendarDate(relevant.date()))
            add(relevant.date(), QDateTime());
    }
    // The pass's single relevant date counts only if the list above gave no event, so the same
    // occasion is not entered twice.
    if (events->isEmpty() && isCalendarDate(pass.relevantDate()))
        add(pass.relevantDate(), QDateTime());
}

} // namespace

QString calendarText(const QString &text, bool multiLine, int maxLength)
{
    QString result;
    result.reserve(qMin(text.size(), maxLength));
    const QChar lineBreak = multiLine ? QLatin1Char('\n') : QLatin1Char(' ');
    // The limit applies to the result, not to the input: "a\r\nb" with a limit of 3 comes out
    // whole as "a\nb", because the pair counts as one break.
    for (int i = 0; i < text.size() && result.size() < maxLength; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result.append(lineBreak);
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator
                   || c == QChar::ParagraphSeparator) {
            result.append(lineBreak);
        } else if (c == QLatin1Char('\t')) {
            // A tab is itself a control character, so it must be handled before the category test
            // below, which would drop it and join the words around it.
            result.append(QLatin1Char(' '));
        } else if (c.category() != QChar::Other_Control) {
            result.append(c);
        }
    }
    // The cut may fall between the halves of a surrogate pair; the first half left at the end is
    // removed, so the result can be one shorter than the limit.
    if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
        result.chop(1);
    return result;
}

QVector<PassEvent> findPassEvents(const Pass &pass)
{
    QVector<PassEventPrivate> found;
    // The order sets the precedence: a ticket's event rules out a journey's, and either one rules
    // out the relevant dates.
    if (!addEventOfTicket(pass, &found) && !addEventOfJourney(pass, &found))
        addEventsOfRelevance(pass, &found);

    const QString uid = uidBase(pass);
    const QString description = passDescription(pass);
    QVector<PassEvent> events;
    events.reserve(found.size());
    for (int i = 0; i < found.size(); ++i) {
        PassEventPrivate &event = found[i];
        // The number is the event's place in the list, from 1, so an event keeps its UID only
        // while the order in which events are found stays the same.
        event.uid = uid % QLatin1Char('-') % QString::number(i + 1);
        // Trimming follows the cut, so blanks exposed at the cut go too. Line breaks become spaces
        // because the summary and the place are single lines.
        event.summary = calendarText(event.summary, false, maxLineLength).trimmed();
        event.locationText = calendarText(event.locationText, false, maxLineLength).trimmed();
        event.description = description;
        events.append(PassEventPrivate::create(std::move(event)));
    }
    return events;
}

} // namespace Tessera
