// SPDX-License-Identifier: MIT
#include "icalendarwriter_p.h"

#include <Tessera/version.h>

#include <QStringBuilder>
#include <QTimeZone>

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Tessera {

namespace {

// Turns pass events into iCalendar text by building a tree of libical components and printing it.
// writeICalendar first describes the time zones that the events name and records those that
// succeeded, then adds the events, whose dates use a zone only if it was recorded and are
// otherwise written in UTC. The calendar's Component owns the whole tree: what is added to it is
// freed with it and must not be freed separately.
struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Copies the date and clock fields as they stand, without converting them or setting a zone, so
// the caller must first bring the time into the zone it is to be written in.
icaltimetype icalTime(const QDateTime &dateTime)
{
    icaltimetype time = icaltime_null_time();
    const QDate date = dateTime.date();
    const QTime clock = dateTime.time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.hour = clock.hour();
    time.minute = clock.minute();
    time.second = clock.second();
    return time;
}

icaltimetype utcTime(const QDateTime &dateTime)
{
    icaltimetype time = icalTime(dateTime.toUTC());
    // The UTC zone makes libical write the time with a trailing Z; without it the time would be
    // read as local to whoever opens the calendar.
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

// The zone's description, with the plain IANA name as its TZID: libical names the zones it
// reads from the system's time zone data with a prefix of its own.
Component timeZoneComponent(const QByteArray &id)
{
    icaltimezone *zone = icaltimezone_get_builtin_timezone(id.constData());
    if (!zone)
        return nullptr;
    icalcomponent *description = icaltimezone_get_component(zone);
    if (!description)
        return nullptr;
    // The description belongs to libical's own zone table, so the TZID is changed in a clone that
    // the caller owns.
    Component copy(icalcomponent_new_clone(description));
    icalproperty *tzid = icalcomponent_get_first_property(copy.get(), ICAL_TZID_PROPERTY);
    if (tzid)
        icalproperty_set_tzid(tzid, id.constData());
    else
        icalcomponent_add_property(copy.get(), icalproperty_new_tzid(id.constData()));
    return copy;
}

// A date property: local to @p zoneId with a TZID when the calendar describes that zone,
// else in UTC.
icalproperty *dateProperty(icalproperty *(*create)(icaltimetype), const QDateTime &dateTime,
                           const QByteArray &zoneId, const QList<QByteArray> &describedZones)
{
    // With Europe/Paris described, 09:00 UTC in January is written as 10:00 with that TZID;
    // otherwise it stays 09:00 in UTC, which is the same instant.
    if (!zoneId.isEmpty() && describedZones.contains(zoneId)) {
        icalproperty *property = create(icalTime(dateTime.toTimeZone(QTimeZone(zoneId))));
        icalproperty_add_parameter(property, icalparameter_new_tzid(zoneId.constData()));
        return property;
    }
    return create(utcTime(dateTime));
}

// An empty text adds no property at all. The UTF-8 bytes live only until the end of the statement,
// which is enough because libical copies the string.
void addText(icalcomponent *event, icalproperty *(*create)(const char *), const QString &text)
{
    if (!text.isEmpty())
        icalcomponent_add_property(event, create(text.toUtf8().constData()));
}

} // namespace

QByteArray writeICalendar(const QVector<PassEvent> &events, const QDateTime &stamp)
{
    if (events.isEmpty())
        return QByteArray();

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    const QByteArray productId =
            QByteArrayLiteral("-//Tessera//Tessera " TESSERA_VERSION_STRING "//EN");
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(productId.constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));

    // Each zone an event names is described once, before the events.
    QList<QByteArray> describedZones;
    for (const PassEvent &event : events) {
        for (const QByteArray &zoneId : { event.startTimeZoneId(), event.endTimeZoneId() }) {
            if (zoneId.isEmpty() || describedZones.contains(zoneId))
                continue;
            // A zone that can't be described is left out of the list, which is what makes
            // dateProperty fall back to UTC for it.
            Component zone = timeZoneComponent(zoneId);
            if (!zone)
                continue;
            // release hands the zone over to the calendar; keeping ownership here as well would
            // free it twice.
            icalcomponent_add_component(calendar.get(), zone.release());
            describedZones.append(zoneId);
        }
    }

    // One stamp is taken before the loop, so all events carry the same one. A valid stamp from the
    // caller also keeps the current time out of the output.
    const QDateTime stampTime = stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc();
    for (const PassEvent &event : events) {
        icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        // The event joins the calendar before it is filled, so the calendar already owns it and no
        // separate clean-up is needed.
        icalcomponent_add_component(calendar.get(), vevent);
        icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid().toUtf8().constData()));
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(utcTime(stampTime)));
        icalcomponent_add_property(vevent,
                                   dateProperty(icalproperty_new_dtstart, event.startDate(),
                                                event.startTimeZoneId(), describedZones));
        if (event.endDate().isValid())
            icalcomponent_add_property(vevent,
                                       dateProperty(icalproperty_new_dtend, event.endDate(),
                                                    event.endTimeZoneId(), describedZones));
        addText(vevent, icalproperty_new_summary, event.summary());
        addText(vevent, icalproperty_new_description, event.description());
        addText(vevent, icalproperty_new_location, event.locationText());
        const Location geo = event.geo();
        // The range is checked here as well as isValid, so that no position outside the degrees of
        // latitude and longitude is written; a NaN fails the comparisons too.
        if (geo.isValid() && std::abs(geo.latitude()) <= 90 && std::abs(geo.longitude()) <= 180) {
            icalgeotype position;
            position.lat = geo.latitude();
            position.lon = geo.longitude();
            icalcomponent_add_property(vevent, icalproperty_new_geo(position));
        }
    }

    // This variant returns a buffer that the caller owns, so it is copied into the result and then
    // given back with libical's own function.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text)
        return QByteArray();
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace Tessera
