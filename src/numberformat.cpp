#include "numberformat_p.h"

#include "localeformat_p.h"

#include <unicode/unum.h>

#include <string>

namespace Tessera {

namespace {

// Without a style a number is shown as written, to the precision a double holds in
// decimals; the styles round as their formatters do (decimal to three places).
constexpr int unstyledFractionDigits = 15;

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

UNumberFormatStyle icuStyle(Field::NumberStyle style)
{
    switch (style) {
    case Field::PercentNumberStyle:
        return UNUM_PERCENT;
    case Field::ScientificNumberStyle:
        return UNUM_SCIENTIFIC;
    case Field::SpellOutNumberStyle:
        return UNUM_SPELLOUT;
    case Field::DecimalNumberStyle:
    case Field::NoNumberStyle:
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

QString formatNumber(double value, Field::NumberStyle style, const QString &currencyCode,
                     const QLocale &locale)
{
    thread_local FormatterCache<UNumberFormat, unum_close> formatters;

    const QString currency = isCurrencyCode(currencyCode) ? currencyCode.toUpper() : QString();
    // An amount is shown as money whatever number style the field also names.
    const UNumberFormatStyle formatStyle = currency.isEmpty() ? icuStyle(style) : UNUM_CURRENCY;
    const bool unstyled = currency.isEmpty() && style == Field::NoNumberStyle;
    const QByteArray localeId = icuLocaleId(locale);

    std::string key = localeId.toStdString();
    key += '|';
    key += std::to_string(int(formatStyle));
    key += unstyled ? "|u|" : "||";
    key += currency.toStdString();
    UNumberFormat *format = formatters.get(
            key, [&] { return openFormatter(formatStyle, localeId, currency, unstyled); });
    if (!format)
        return QString();
    return formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *status) {
        return unum_formatDouble(format, value, buffer, capacity, nullptr, status);
    });
}

} // namespace Tessera
