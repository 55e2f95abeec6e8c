// SPDX-License-Identifier: MIT
// The fuzzed bytes as a number, a currency code, a locale and an instant, formatted in every
// number style and every pairing of date and time styles, directly and through a field.
//
// Input: one byte choosing the locale, eight bytes of a double, then UTF-8 text used as the
// currency code (and, when the locale byte says so, as the locale's name).
#include "fuzzcommon.h"

#include <format/dateformat_p.h>
#include <format/numberformat_p.h>
#include <packagebuilder.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Scripts, digits and patterns that differ: Arabic digits, Indian grouping, Han numerals,
// the C locale.
const char *const localeNames[] = { "en_US", "de_DE", "ja_JP",      "fr_FR",
                                    "ar_EG", "hi_IN", "zh_Hant_TW", "C" };
constexpr size_t fixedLocales = sizeof localeNames / sizeof *localeNames;

const Tessera::NumberFormatStyle numberStyles[] = {
    Tessera::NumberFormatStyle::Unstyled, Tessera::NumberFormatStyle::Decimal,
    Tessera::NumberFormatStyle::Percent,  Tessera::NumberFormatStyle::Scientific,
    Tessera::NumberFormatStyle::SpellOut,
};
const char *const numberStyleNames[] = { nullptr, "PKNumberStyleDecimal", "PKNumberStylePercent",
                                         "PKNumberStyleScientific", "PKNumberStyleSpellOut" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    double number;
    std::memcpy(&number, data + 1, sizeof number);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 9), int(size - 9));
    const QLocale locale = data[0] < fixedLocales ? QLocale(QString::fromLatin1(localeNames[data[0]]))
                                                  : QLocale(text);

    for (const Tessera::NumberFormatStyle style : numberStyles) {
        for (const QString &currency : { text, QString(), QStringLiteral("JPY"), QStringLiteral("XYZ") })
            (void)Tessera::formatNumber(number, style, currency, locale);
    }

    // The same number as milliseconds since the epoch, within the range QDateTime keeps.
    const qint64 msecs = std::isfinite(number) ? qint64(std::fmod(number, 1e15)) : 0;
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(
            msecs, Qt::OffsetFromUTC, (int(data[0]) % 113) * 900 - 50400); // within 14 h

    for (int dateStyle = int(Tessera::DateFormatStyle::Default);
         dateStyle <= int(Tessera::DateFormatStyle::Full); ++dateStyle) {
        for (int timeStyle = int(Tessera::DateFormatStyle::Default);
             timeStyle <= int(Tessera::DateFormatStyle::Full); ++timeStyle) {
            for (int flags = 0; flags < 4; ++flags) {
                Tessera::DateDisplay display;
                display.dateStyle = Tessera::DateFormatStyle(dateStyle);
                display.timeStyle = Tessera::DateFormatStyle(timeStyle);
                display.ignoresTimeZone = flags & 1;
                display.isRelative = flags & 2;
                (void)Tessera::formatDateTime(instant, display, locale);
            }
        }
    }

    // Through fields, as a consumer of the property tables reads them.
    QJsonArray fields;
    for (const char *style : numberStyleNames) {
        QJsonObject field{ { QStringLiteral("key"), QString::number(fields.size()) },
                           { QStringLiteral("value"), std::isfinite(number) ? number : 0.0 },
                           { QStringLiteral("currencyCode"), text },
                           { QStringLiteral("changeMessage"), QStringLiteral("now %@") } };
        if (style)
            field.insert(QStringLiteral("numberStyle"), QLatin1String(style));
        fields.append(field);
    }
    QJsonObject json = TesseraTest::passJsonOfStyle(QStringLiteral("storeCard"));
    json.insert(QStringLiteral("storeCard"), QJsonObject{ { QStringLiteral("primaryFields"), fields } });
    const QByteArray package = TesseraTest::PackageBuilder()
                                       .addFile(QStringLiteral("pass.json"),
                                                QJsonDocument(json).toJson(QJsonDocument::Compact),
                                                TesseraTest::PackageBuilder::Stored)
                                       .build();
    QLocale::setDefault(locale);
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    if (!pass)
        abort(); // numbers and texts in fields can never make the load fail
    TesseraFuzz::readVariant(pass->property("primaryFields"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return 0;
}
