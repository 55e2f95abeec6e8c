// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSEVENT_H
#define TESSERA_PASSEVENT_H

#include <Tessera/location.h>
#include <Tessera/tesseracalendar_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Tessera {

class PassEventPrivate;

/**
 * One calendar event of a pass, as PassCalendar finds it: when (a start, and an end when the
 * pass gives one), what (a summary and a description), where (a place's name and its
 * coordinates) and a UID that stays the same for every version of the pass.
 *
 * Texts come from the package and are bounded in length; control characters other than line
 * feeds are left out. A cheap, implicitly shared value.
 */
class TESSERA_CALENDAR_EXPORT PassEvent
{
    Q_GADGET
    Q_PROPERTY(QString uid READ uid CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString locationText READ locationText CONSTANT)
    Q_PROPERTY(Tessera::Location geo READ geo CONSTANT)
    Q_PROPERTY(QDateTime startDate READ startDate CONSTANT)
    Q_PROPERTY(QDateTime endDate READ endDate CONSTANT)
    Q_PROPERTY(QByteArray startTimeZoneId READ startTimeZoneId CONSTANT)
    Q_PROPERTY(QByteArray endTimeZoneId READ endTimeZoneId CONSTANT)

public:
    /** An event without a date; not valid. */
    PassEvent();
    /** A copy that shares @p other's data. */
    PassEvent(const PassEvent &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    PassEvent(PassEvent &&other) noexcept;
    ~PassEvent();
    /** Shares @p other's data. */
    PassEvent &operator=(const PassEvent &other);
    /** Takes @p other's data. */
    PassEvent &operator=(PassEvent &&other) noexcept;
    /** Exchanges this event with @p other; never fails. */
    void swap(PassEvent &other) noexcept { d.swap(other.d); }

    /** Whether it has a start date. */
    bool isValid() const;
    /**
     * The identifier that calendars merge versions of the event by: derived from the pass's
     * type identifier and serial number, and the event's place among the pass's events.
     */
    QString uid() const;
    /** A one-line title: the event's or the pass's name, or the journey ("SFO → LHR"). */
    QString summary() const;
    /** The pass's description, organisation and relevant texts, one a line. */
    QString description() const;
    /** The name of the place: the venue, the departure airport or station. */
    QString locationText() const;
    /** The place's coordinates; invalid when the pass gives none. */
    Location geo() const;
    /** When the event starts, with the offset the pass wrote it with. */
    QDateTime startDate() const;
    /** When it ends; invalid when the pass gives no end. */
    QDateTime endDate() const;
    /**
     * The IANA time zone (such as "Europe/Paris") that the pass gives for the start, such as
     * a departure airport's; empty when it gives none, and the start is written in UTC.
     */
    QByteArray startTimeZoneId() const;
    /** The IANA time zone that the pass gives for the end, such as an arrival airport's. */
    QByteArray endTimeZoneId() const;

private:
    friend class PassEventPrivate;
    explicit PassEvent(std::shared_ptr<const PassEventPrivate> data);
    std::shared_ptr<const PassEventPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(PassEvent &a, PassEvent &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::PassEvent, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::PassEvent)

#endif
