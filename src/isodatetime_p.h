#ifndef TESSERA_ISODATETIME_P_H
#define TESSERA_ISODATETIME_P_H

#include <QDateTime>
#include <QString>

namespace Tessera {

/**
 * The date-time written as ISO 8601 in @p text, as QDateTime::fromString(text, Qt::ISODate)
 * reads it, or an invalid one. Only the shapes that Qt 5 and Qt 6 read alike are taken: a
 * date alone, or a date, "T" (or a space), hours and minutes, optional seconds with an
 * optional fraction, and an optional "Z" or offset. Anything else, such as an hour without
 * minutes (a date-time on Qt 6 only) or text after the seconds or the zone (one on Qt 5
 * only), is no date-time on either.
 */
QDateTime dateTimeFromIsoText(const QString &text);

} // namespace Tessera

#endif
