#ifndef TESSERA_DATEFORMAT_P_H
#define TESSERA_DATEFORMAT_P_H

#include <Tessera/field.h>

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace Tessera {

/** How a date field asks to be shown; see Field::valueDisplayString(). */
struct DateDisplay
{
    Field::DateStyle dateStyle = Field::DefaultDateStyle;
    Field::DateStyle timeStyle = Field::DefaultDateStyle;
    bool ignoresTimeZone = false;
    bool isRelative = false;
};

/** @p dateTime as a field with @p display shows it in @p locale. */
QString formatDateTime(const QDateTime &dateTime, const DateDisplay &display, const QLocale &locale);

/** The time relative dates are relative to; the clock, unless a test set another. */
QDateTime referenceDateTime();
/** Makes relative dates relative to @p now; an invalid one restores the clock. For tests. */
void setReferenceDateTimeForTesting(const QDateTime &now);

} // namespace Tessera

#endif
