#ifndef TESSERA_NUMBERFORMAT_P_H
#define TESSERA_NUMBERFORMAT_P_H

#include <Tessera/field.h>

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace Tessera {

/**
 * @p value as a field shows it in @p locale: an amount in @p currencyCode when that is three
 * ASCII letters in any case (a code ICU does not know is shown as the code), otherwise in
 * @p style. A number spelled out is bounded (see Field::valueDisplayString()); one beyond
 * the bounds is shown as without a style.
 */
QString formatNumber(double value, Field::NumberStyle style, const QString &currencyCode,
                     const QLocale &locale);
/** The same in the ICU locale @p localeId ("pl", "de_CH"). */
QString formatNumber(double value, Field::NumberStyle style, const QString &currencyCode,
                     const QByteArray &localeId);

} // namespace Tessera

#endif
