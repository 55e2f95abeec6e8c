// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSCALENDAR_H
#define TESSERA_PASSCALENDAR_H

#include <Tessera/passevent.h>
#include <Tessera/tesseracalendar_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QVector>

#include <memory>

namespace Tessera {

class Pass;
class PassCalendarPrivate;

/**
 * The calendar events of a pass, and the iCalendar text (RFC 5545) that puts them into a
 * calendar application.
 *
 * Where the events come from, in this order:
 * - an event's start in the pass's semantic tags ("eventStartDate", or its update): one
 *   event to "eventEndDate", at the venue;
 * - a departure date ("currentDepartureDate" or "originalDepartureDate"): one event to the
 *   arrival date, from the departure airport or station, in the time zones the pass gives
 *   for departure and destination;
 * - otherwise one event per valid element of "relevantDates" (a date, or an interval), or
 *   else one for the "relevantDate", at the pass's first relevant location.
 * A pass with none of these dates has no events, and toICalendar() gives nothing.
 *
 * @code
 * const Tessera::PassCalendar calendar(*pass);
 * QFile ics(QStringLiteral("ticket.ics"));
 * if (!calendar.isEmpty() && ics.open(QIODevice::WriteOnly))
 *     ics.write(calendar.toICalendar());
 * @endcode
 */
class TESSERA_CALENDAR_EXPORT PassCalendar
{
public:
    /** The events of @p pass, read now; the calendar keeps no reference to the pass. */
    explicit PassCalendar(const Pass &pass);
    /** A copy that shares @p other's events. */
    PassCalendar(const PassCalendar &other);
    /** Takes @p other's events; @p other may then only be assigned to or destroyed. */
    PassCalendar(PassCalendar &&other) noexcept;
    ~PassCalendar();
    /** Shares @p other's events. */
    PassCalendar &operator=(const PassCalendar &other);
    /** Takes @p other's events. */
    PassCalendar &operator=(PassCalendar &&other) noexcept;

    /** The pass's events, in the order described above. */
    QVector<PassEvent> events() const;
    /** Whether the pass gave no date to make an event of. */
    bool isEmpty() const;
    /**
     * The events as one iCalendar object: a VCALENDAR with PRODID and VERSION and a VEVENT
     * per event, lines ending in CRLF and folded at 75 bytes. Times are in UTC, or local to
     * the time zone the pass gives, which a VTIMEZONE then describes. @p stamp is the
     * DTSTAMP of every event (the current time when invalid). Empty when isEmpty().
     */
    QByteArray toICalendar(const QDateTime &stamp = QDateTime()) const;

private:
    std::shared_ptr<const PassCalendarPrivate> d;
};

} // namespace Tessera

#endif
