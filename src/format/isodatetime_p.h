// SPDX-License-Identifier: MIT
#ifndef TESSERA_ISODATETIME_P_H
#define TESSERA_ISODATETIME_P_H

#include <QDateTime>
#include <QString>

namespace Tessera {

/**
 * The date-time written in @p text, or an invalid one: the one reader of every date of the
 * format, so that Qt 5 and Qt 6 read the same texts the same way.
 *
 * The shapes taken, and nothing else (no white space, no text around them):
 * - a date alone, "YYYY-MM-DD": midnight in local time;
 * - the date, "T" (or "t") and the time: "HH:MM" or "HH:MM:SS", the seconds optionally
 *   followed by a point or a comma and one or more digits, read to the millisecond (further
 *   digits are dropped);
 * - after the time, optionally "Z" (or "z", UTC) or an offset "+HH:MM", "+HHMM" or "+HH"
 *   (or with "-") of at most 14 hours; without one the time is local time.
 * Hours are 00 to 23, minutes and seconds 00 to 59, the date a day of the Gregorian calendar
 * from year 0001. A space for "T", an hour without minutes, or a leap second make the text
 * no date.
 */
QDateTime dateTimeFromIsoText(const QString &text);

} // namespace Tessera

#endif
