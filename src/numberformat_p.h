#ifndef TESSERA_NUMBERFORMAT_P_H
#define TESSERA_NUMBERFORMAT_P_H

#include <Tessera/field.h>

#include <QLocale>
#include <QString>

namespace Tessera {

/**
 * @p value as a field shows it in @p locale: an amount in @p currencyCode when that is three
 * letters (a code ICU does not know is shown as the code), otherwise in @p style.
 */
QString formatNumber(double value, Field::NumberStyle style, const QString &currencyCode,
                     const QLocale &locale);

} // namespace Tessera

#endif
