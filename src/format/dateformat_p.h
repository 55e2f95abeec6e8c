// SPDX-License-Identifier: MIT
#ifndef TESSERA_DATEFORMAT_P_H
#define TESSERA_DATEFORMAT_P_H

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace Tessera {

/** How much of the date, or of the time, is shown. */
enum class DateFormatStyle {
    Default, ///< none given: see formatDateTime()
    Omitted, ///< that part is left out
    Short,
    Medium,
    Long,
    Full,
};

/** How a date is asked to be shown. */
struct DateDisplay
{
    DateFormatStyle dateStyle = DateFormatStyle::Default;
    DateFormatStyle timeStyle = DateFormatStyle::Default;
    bool ignoresTimeZone = false;
    bool isRelative = false;
};

/**
 * @p dateTime as @p display asks, in @p locale. When only one of the two styles is given, the
 * other part is left out, unless the one given is Omitted, when the other is short; with
 * neither, or both Omitted, both are short.
 */
QString formatDateTime(const QDateTime &dateTime, const DateDisplay &display, const QLocale &locale);

/** The time relative dates are relative to; the clock, unless a test set another. */
QDateTime referenceDateTime();
/** Makes relative dates relative to @p now; an invalid one restores the clock. For tests. */
void setReferenceDateTimeForTesting(const QDateTime &now);

} // namespace Tessera

#endif
