// SPDX-License-Identifier: MIT
#ifndef TESSERA_NUMBERFORMAT_P_H
#define TESSERA_NUMBERFORMAT_P_H

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace Tessera {

/** How a number is written. */
enum class NumberFormatStyle {
    Unstyled, ///< the locale's digits, with up to 15 decimals
    Decimal,
    Percent,
    Scientific,
    SpellOut,
};

/**
 * @p value as a field shows it in @p locale: an amount in @p currencyCode when that is three
 * ASCII letters in any case (a code ICU does not know is shown as the code), otherwise in
 * @p style. A number spelled out is bounded in magnitude and decimals; one beyond the bounds
 * is shown Unstyled.
 */
QString formatNumber(double value, NumberFormatStyle style, const QString &currencyCode,
                     const QLocale &locale);
/** The same in the ICU locale @p localeId ("pl", "de_CH"). */
QString formatNumber(double value, NumberFormatStyle style, const QString &currencyCode,
                     const QByteArray &localeId);

} // namespace Tessera

#endif
