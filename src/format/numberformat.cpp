// SPDX-License-Identifier: MIT
#include "format/numberformat_p.h"

#include "format/localeformat_p.h"

#include <unicode/uchar.h>
#include <unicode/unum.h>

#include <cmath>
#include <string>

namespace Tessera {

namespace {

// Without a style a number is shown as written, to the precision a double holds in
// decimals; the styles round as their formatters do (decimal to three places).
constexpr int unstyledFractionDigits = 15;

// ICU's spelling rules for fractions grow without bound in some languages (Polish takes
// minutes for 1e-11); numbers are spelled out to this many decimals and below this
// magnitude, which every language's rules spell in microseconds. Beyond, the locale's
// decimal form.
constexpr int maxSpelledFractionDigits = 6;
constexpr double maxSpelledMagnitude = 1e15;
// The significant digits of a double that survive a round trip through decimal text.
constexpr int significantDigits = 15;

// The value @p value is spelled out as, when it is within the spelled-out bounds: its
// decimals beyond the fifteenth significant digit dropped, as the decimal form drops them.
bool spelledValue(double value, double *spelled)
{
    if (!(std::fabs(value) < maxSpelledMagnitude))
        return false; // NaN too
    const double significant = QString::number(value, 'g', significantDigits).toDouble();
    const double rounded = QString::number(value, 'f', maxSpelledFractionDigits).toDouble();
    if (significant != rounded)
        return false;
    *spelled = rounded;
    return true;
}

// ISO 4217 codes are three letters; ICU refuses anything else as a currency.
bool isCurrencyCode(const QString &code)
{
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        if (c.unicode() > 0x7f || !c.isLetter())
            return false;
    }
    return true;
}

// Whether @p text has a digit other than zero, in any script's digits.
bool hasNonZeroDigit(const QString &text)
{
    for (const QChar c : text) {
        if (u_charDigitValue(c.unicode()) > 0)
            return true;
    }
    return false;
}

UNumberFormatStyle icuStyle(NumberFormatStyle style)
{
    switch (style) {
    case NumberFormatStyle::Percent:
        return UNUM_PERCENT;
    case NumberFormatStyle::Scientific:
        return UNUM_SCIENTIFIC;
    case NumberFormatStyle::SpellOut:
        return UNUM_SPELLOUT;
    case NumberFormatStyle::Decimal:
    case NumberFormatStyle::Unstyled:
        break;
    }
    return UNUM_DECIMAL;
}

UNumberFormat *openFormatter(UNumberFormatStyle style, const QByteArray &localeId,
                             const QString &currency, bool unstyled)
{
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat *format = unum_open(style, nullptr, 0, localeId.constData(), nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    if (!currency.isEmpty()) {
        // Also sets the currency's usual number of decimals.
        unum_setTextAttribute(format, UNUM_CURRENCY_CODE,
                              reinterpret_cast<const UChar *>(currency.utf16()),
                              int32_t(currency.size()), &status);
    }
    if (unstyled)
        unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, unstyledFractionDigits);
    if (U_FAILURE(status)) {
        unum_close(format);
        return nullptr;
    }
    return format;
}

} // namespace

QString formatNumber(double value, NumberFormatStyle style, const QString &currencyCode,
                     const QLocale &locale)
{
    return formatNumber(value, style, currencyCode, icuLocaleId(locale));
}

QString formatNumber(double value, NumberFormatStyle style, const QString &currencyCode,
                     const QByteArray &localeId)
{
    thread_local FormatterCache<UNumberFormat, unum_close> formatters;

    const QString currency = isCurrencyCode(currencyCode) ? currencyCode.toUpper() : QString();
    if (currency.isEmpty() && style == NumberFormatStyle::SpellOut && !spelledValue(value, &value))
        style = NumberFormatStyle::Unstyled;
    // An amount is shown as money whatever number style the field also names.
    const UNumberFormatStyle formatStyle = currency.isEmpty() ? icuStyle(style) : UNUM_CURRENCY;
    const bool unstyled = currency.isEmpty() && style == NumberFormatStyle::Unstyled;

    std::string key = localeId.toStdString();
    key += '|';
    key += std::to_string(int(formatStyle));
    key += unstyled ? "|u|" : "||";
    key += currency.toStdString();
    UNumberFormat *format = formatters.get(
            key, [&] { return openFormatter(formatStyle, localeId, currency, unstyled); });
    if (!format)
        return QString();
    auto formatted = [format](double number) {
        return formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *status) {
            return unum_formatDouble(format, number, buffer, capacity, nullptr, status);
        });
    };
    // Zero has no sign: not -0.0, nor a negative number that rounds to zero ("-0", "-$0.00").
    // A spelled-out number is never one of those.
    if (value == 0)
        return formatted(0.0);
    const QString text = formatted(value);
    return value < 0 && formatStyle != UNUM_SPELLOUT && !hasNonZeroDigit(text) ? formatted(0.0) : text;
}

} // namespace Tessera
