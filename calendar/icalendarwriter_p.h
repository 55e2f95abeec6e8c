// SPDX-License-Identifier: MIT
#ifndef TESSERA_CALENDAR_ICALENDARWRITER_P_H
#define TESSERA_CALENDAR_ICALENDARWRITER_P_H

#include <Tessera/passevent.h>

#include <QByteArray>
#include <QDateTime>
#include <QVector>

namespace Tessera {

/**
 * @p events as one VCALENDAR, written by libical: escaped, folded, CRLF line ends, with a
 * VTIMEZONE for each time zone an event names. Empty for no events.
 */
QByteArray writeICalendar(const QVector<PassEvent> &events, const QDateTime &stamp);

} // namespace Tessera

#endif
