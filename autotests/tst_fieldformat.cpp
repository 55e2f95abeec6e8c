// SPDX-License-Identifier: MIT
// How field values are shown: numbers, amounts, dates in their styles and zones, and
// relative dates, as exact texts for fixed locales. Local time is Central European.

#include "format/dateformat_p.h"
#include "format/numberformat_p.h"
#include "packagebuilder.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The directory comes from a compile definition set by the build. corpusPasses() joins package
// paths to it and skips a row whose file is not there.
const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);

// U+00A0 and U+202F, the no-break spaces ICU puts in some patterns.
const QString nbsp = QString(QChar(0x00a0));
// The two spaces are not interchangeable: in the rows below fr-FR groups digits with the narrow
// one but sets the plain one before a currency sign, and en-US sets the narrow one before AM and
// PM.
const QString narrowNbsp = QString(QChar(0x202f));

// A generic pass whose one primary field, keyed "k", is @p field.
std::unique_ptr<Pass> passWithField(QJsonObject field)
{
    // The parameter is a copy, so the caller's object stays without the key. numbers() relies on
    // that when it extends the same field and builds a second pass from it.
    field.insert(QStringLiteral("key"), QStringLiteral("k"));
    const QJsonObject style{ { QStringLiteral("primaryFields"), QJsonArray{ field } } };
    // fromData() hands back a raw pointer, which the unique_ptr takes over at once. A null result
    // reaches the caller, so every test checks the pass with QVERIFY before it uses it.
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("generic"),
                                                 { { QStringLiteral("generic"), style } }))
                    .build()));
}

// The members given, those with an undefined value left out.
QJsonObject members(std::initializer_list<QPair<const char *, QJsonValue>> list)
{
    QJsonObject object;
    for (const auto &member : list) {
        // Rows can name every member and pass `absent` for those they do not want. A JSON null is
        // not undefined and would be inserted.
        if (!member.second.isUndefined())
            object.insert(QLatin1String(member.first), member.second);
    }
    return object;
}

// The type has to be spelled out: a default-constructed QJsonValue is null, which members() would
// write into the field.
const QJsonValue absent(QJsonValue::Undefined);

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot named like another
// with _data added is no test of its own: it fills the table of rows the other is run with, once
// for each row.
class TestFieldFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test, so the zone is in place for every row.
    void initTestCase();
    // Qt Test runs this after each row and not just after each function, so a row starts without
    // the locale or the fixed "now" of the row before.
    void cleanup();

    void numbers_data();
    void numbers();
    void spelledOutInEveryLanguage();
    void numericValue_data();
    void numericValue();
    void styleAccessors_data();
    void styleAccessors();

    void dates_data();
    void dates();
    void relativeDates_data();
    void relativeDates();
    void passDates_data();
    void passDates();
    void zoneChange();

    void corpusPasses_data();
    void corpusPasses();
};

void TestFieldFormat::initTestCase()
{
    // The local times expected by the date tests are worked out for this zone. With another one, a
    // row such as 19:00+01:00 shown as 20:00 would fail.
    qputenv("TZ", "Europe/Berlin");
    const QDateTime summer(QDate(2025, 6, 14), QTime(12, 0), Qt::UTC);
    // On a June day Berlin is two hours ahead of UTC, so 12:00 UTC must read 14:00, an offset of
    // 7200 seconds. Skipping in initTestCase() skips all tests of the class, not just this
    // function.
    if (summer.toLocalTime().offsetFromUtc() != 2 * 3600)
        QSKIP("the time zone could not be set to Europe/Berlin");
}

void TestFieldFormat::cleanup()
{
    // The default locale is global to the process. Tests that set none, such as passDates() and
    // zoneChange(), expect English texts and depend on this reset.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The null date takes back the fixed "now" that relativeDates() and passDates() set, so it
    // does not reach the next test.
    setReferenceDateTimeForTesting(QDateTime());
}

// Each row gives a locale, the field's JSON and the text to show. An empty expected text is a
// marker: numbers() then asks just for some text, not for an exact one.
void TestFieldFormat::numbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("expected");

    // Currency comes before style because most rows need no style. Passing `absent` for either
    // leaves its key out of the JSON, which is a different case from a key with a wrong value.
    auto number = [](double value, const QJsonValue &currency, const QJsonValue &style = absent) {
        return members({ { "value", value }, { "currencyCode", currency }, { "numberStyle", style } });
    };
    const QJsonValue percent(QStringLiteral("PKNumberStylePercent"));
    const QJsonValue scientific(QStringLiteral("PKNumberStyleScientific"));
    const QJsonValue spellOut(QStringLiteral("PKNumberStyleSpellOut"));
    const QJsonValue decimal(QStringLiteral("PKNumberStyleDecimal"));
    const QJsonValue usd(QStringLiteral("USD"));

    // Qt Test turns a plain char literal into a QString when it is streamed into a row, so "en-US"
    // fits the QString column without a wrapper.
    QTest::newRow("dollars, en-US") << "en-US" << number(21.75, usd) << QStringLiteral("$21.75");
    // The outer QString() fixes the type of the cell: where the build makes + on strings return a
    // builder expression, streaming that would not match the column's type.
    QTest::newRow("dollars, de-DE") << "de-DE" << number(21.75, usd)
                                    << QString(QStringLiteral("21,75") + nbsp + QStringLiteral("$"));
    QTest::newRow("dollars, fr-FR")
            << "fr-FR" << number(21.75, usd)
            << QString(QStringLiteral("21,75") + nbsp + QStringLiteral("$US"));
    // The number of decimals follows the currency and not the value: 1200 yen gets none, while 200
    // in BRL below gets two.
    QTest::newRow("yen without decimals, en-US")
            << "en-US" << number(1200, QStringLiteral("JPY")) << QStringLiteral("¥1,200");
    // The Japanese locale uses the full-width yen sign, a different character from the one in the
    // en-US row above.
    QTest::newRow("yen, ja-JP") << "ja-JP" << number(1200, QStringLiteral("JPY"))
                                << QStringLiteral("￥1,200");
    QTest::newRow("whole amount gets its decimals")
            << "en-US" << number(200, QStringLiteral("BRL")) << QStringLiteral("R$200.00");
    QTest::newRow("negative amount") << "en-US" << number(-5, usd) << QStringLiteral("-$5.00");
    // 0.125 is exact in binary, so it lies exactly between 0.12 and 0.13. The tie goes to the even
    // digit, hence 0.12 and not 0.13.
    QTest::newRow("amount rounded to the currency")
            << "en-US" << number(0.125, QStringLiteral("EUR")) << QStringLiteral("€0.12");
    // Three letters are enough for a code to count as a currency. With no symbol known for it, the
    // code itself stands before the amount, set off by a no-break space.
    QTest::newRow("unknown code shown as the code")
            << "en-US" << number(21.75, QStringLiteral("XYZ"))
            << QString(QStringLiteral("XYZ") + nbsp + QStringLiteral("21.75"));
    QTest::newRow("code in lower case")
            << "en-US" << number(21.75, QStringLiteral("usd")) << QStringLiteral("$21.75");
    // A code of the wrong form does not make the field fail or vanish: the value is shown as if no
    // currency were given.
    QTest::newRow("code not three letters: a plain number")
            << "en-US" << number(21.75, QStringLiteral("US$")) << QStringLiteral("21.75");
    // Three characters are not enough, they must be letters. This row tells a check of the length
    // from a check of the characters.
    QTest::newRow("code not letters")
            << "en-US" << number(21.75, QStringLiteral("€€€")) << QStringLiteral("21.75");
    // 840 is a JSON number here, so it is not taken as a code at all.
    QTest::newRow("code not text") << "en-US" << number(21.75, 840) << QStringLiteral("21.75");
    // The currency wins when both keys are there. As a percentage the same value would read
    // 2,175%.
    QTest::newRow("currency before number style")
            << "en-US" << number(21.75, usd, percent) << QStringLiteral("$21.75");

    QTest::newRow("percent, en-US")
            << "en-US" << number(0.25, absent, percent) << QStringLiteral("25%");
    QTest::newRow("percent, de-DE") << "de-DE" << number(0.25, absent, percent)
                                    << QString(QStringLiteral("25") + nbsp + QStringLiteral("%"));
    // 0.256 is 25.6 percent, shown without decimals as 26%.
    QTest::newRow("percent rounds to whole")
            << "en-US" << number(0.256, absent, percent) << QStringLiteral("26%");
    // The mantissa keeps all the digits of the value, 1234.5 being 1.2345 times ten to the third.
    // It is not cut to a fixed number of places.
    QTest::newRow("scientific, en-US")
            << "en-US" << number(1234.5, absent, scientific) << QStringLiteral("1.2345E3");
    QTest::newRow("scientific, de-DE")
            << "de-DE" << number(1234.5, absent, scientific) << QStringLiteral("1,2345E3");
    QTest::newRow("spelled out, en-US") << "en-US" << number(21.75, absent, spellOut)
                                        << QStringLiteral("twenty-one point seven five");
    QTest::newRow("spelled out, fr-FR")
            << "fr-FR" << number(200, absent, spellOut) << QStringLiteral("deux cents");
    // German writes numbers as one word, with soft hyphens where it may break.
    QTest::newRow("spelled out, de-DE") << "de-DE" << number(21, absent, spellOut)
                                        << QStringLiteral("ein\u00adund\u00adzwanzig");
    // The explicit decimal style stops at three places, so .891234 becomes .891. The next row has
    // the same value without a style and keeps all six.
    QTest::newRow("decimal rounds to three places")
            << "en-US" << number(1234567.891234, absent, decimal) << QStringLiteral("1,234,567.891");
    QTest::newRow("no style keeps the decimals")
            << "en-US" << number(1234567.891234, absent) << QStringLiteral("1,234,567.891234");
    QTest::newRow("no style, fr-FR")
            << "fr-FR" << number(1234.5, absent)
            << QString(QStringLiteral("1") + narrowNbsp + QStringLiteral("234,5"));
    // The sum is not exactly 0.3 in binary: written with 17 digits it is 0.30000000000000004. The
    // shown text must be rounded before those last digits.
    QTest::newRow("no style hides binary noise")
            << "en-US" << number(0.1 + 0.2, absent) << QStringLiteral("0.3");
    QTest::newRow("integer") << "de-DE" << number(42, absent) << QStringLiteral("42");
    QTest::newRow("unknown style: no style")
            << "en-US" << number(0.25, absent, QStringLiteral("PKNumberStyleCurrency"))
            << QStringLiteral("0.25");
    // The empty text makes numbers() check just that something is shown. Written out, this value
    // has 301 digits, and the row is there to see that such a number is handled, not to pin its
    // text.
    QTest::newRow("huge number spelled out: decimal form")
            << "en-US" << number(1e300, absent, spellOut) << QString();
    QTest::newRow("spelled out, pl-PL")
            << "pl-PL" << number(2.5, absent, spellOut) << QStringLiteral("dwa przecinek pięć");
    // This is the lower edge of what is spelled out: 0.000001 still is, while a smaller value
    // other than zero gets digits instead, as in the two rows that follow.
    QTest::newRow("spelled out to the sixth decimal")
            << "en-US" << number(0.000001, absent, spellOut)
            << QStringLiteral("zero point zero zero zero zero zero one");
    // Polish spells this out for minutes: the decimal form, which shows no digit this small.
    QTest::newRow("spelled out beyond six decimals, pl-PL")
            << "pl-PL" << number(1.5e-20, absent, spellOut) << QStringLiteral("0");
    // The fallback is the unstyled form and not the three-place decimal style, which would show 0
    // here. Nine places are kept: 0.000000125.
    QTest::newRow("spelled out beyond six decimals, en-US")
            << "en-US" << number(1.25e-7, absent, spellOut) << QStringLiteral("0.000000125");
    // The largest whole number still in words, one below 10^15. It is negative to show that the
    // limit applies to the magnitude and that the sign is spelled out as well.
    QTest::newRow("spelled out up to 10^15")
            << "en-US" << number(-999999999999999.0, absent, spellOut)
            << QStringLiteral("minus nine hundred ninety-nine trillion nine hundred ninety-nine "
                              "billion nine hundred ninety-nine million nine hundred ninety-nine "
                              "thousand nine hundred ninety-nine");
    QTest::newRow("spelled out from 10^15: decimal form")
            << "en-US" << number(1e15, absent, spellOut) << QStringLiteral("1,000,000,000,000,000");
    // The noise has to be gone before the words are made, or the text would go on with a long run
    // of zeros after "three".
    QTest::newRow("spelled out without binary noise")
            << "en-US" << number(0.1 + 0.2, absent, spellOut) << QStringLiteral("zero point three");
    // A double keeps a sign on zero, and plain formatting would bring it out as "-0". The rows
    // from here test that no sign is left when the shown digits are all zero.
    QTest::newRow("negative zero") << "en-US" << number(-0.0, absent) << QStringLiteral("0");
    QTest::newRow("negative zero amount")
            << "en-US" << number(-0.0, QStringLiteral("EUR")) << QStringLiteral("€0.00");
    // The value is not zero, but it is at three places. The sign must therefore be judged by the
    // rounded result and not by the value.
    QTest::newRow("rounds to zero: no sign")
            << "en-US" << number(-0.0001, absent, decimal) << QStringLiteral("0");
    QTest::newRow("amount rounds to zero: no sign")
            << "en-US" << number(-0.001, usd) << QStringLiteral("$0.00");
    // The zero here is an Arabic-Indic digit, so a search of the text for an ASCII 0 would not be
    // enough to find that nothing but zero is shown.
    QTest::newRow("rounds to zero in Arabic digits: no sign")
            << "ar-EG" << number(-0.0001, absent, decimal) << QStringLiteral("٠");
    // The counterpart to the rows above: 0.001 survives rounding to three places, so the minus has
    // to stay.
    QTest::newRow("small negative keeps its sign")
            << "en-US" << number(-0.001, absent, decimal) << QStringLiteral("-0.001");
    QTest::newRow("negative zero spelled out")
            << "en-US" << number(-0.0, absent, spellOut) << QStringLiteral("zero");
    // 0.0625 is exact in binary and lies between 0.062 and 0.063, so the even digit wins. In the
    // percent row below, 12.5 goes to 12 by the same rule.
    QTest::newRow("half to even, decimal")
            << "en-US" << number(0.0625, absent, decimal) << QStringLiteral("0.062");
    QTest::newRow("half to even, percent")
            << "en-US" << number(0.125, absent, percent) << QStringLiteral("12%");
    // Locale data for Polish and Spanish asks for grouping from five digits on. These rows expect
    // 1234 to be grouped all the same, and the five-digit Polish row further down uses the same
    // separator.
    QTest::newRow("four digits grouped, pl-PL")
            << "pl-PL" << number(1234, absent)
            << QString(QStringLiteral("1") + nbsp + QStringLiteral("234"));
    QTest::newRow("four digits grouped, es-ES")
            << "es-ES" << number(1234, absent) << QStringLiteral("1.234");
    // Indian English groups the last three digits and then pairs, which gives 12,34,567 and not
    // 1,234,567.
    QTest::newRow("lakh grouping, en-IN")
            << "en-IN" << number(1234567, absent) << QStringLiteral("12,34,567");
    QTest::newRow("five digits grouped, pl-PL")
            << "pl-PL" << number(12345, absent)
            << QString(QStringLiteral("12") + nbsp + QStringLiteral("345"));
    // Swiss German differs from de-DE in both separators. If the region were dropped on the way to
    // the formatter, this would read 1.234,5.
    QTest::newRow("region of the locale, de-CH")
            << "de-CH" << number(1234.5, absent) << QStringLiteral("1’234.5");
    QTest::newRow("C locale: POSIX English, ungrouped")
            << "C" << number(1234.5, absent) << QStringLiteral("1234.5");
    // An amount in the C locale is ungrouped too, but still gets the two decimals of its currency,
    // and a no-break space after the symbol.
    QTest::newRow("C locale amount")
            << "C" << number(1234.5, usd)
            << QString(QStringLiteral("$") + nbsp + QStringLiteral("1234.50"));
}

void TestFieldFormat::numbers()
{
    QFETCH(QString, locale);
    QFETCH(QJsonObject, field);
    QFETCH(QString, expected);

    // The tested text takes its language from the default locale, so this comes before the pass is
    // built and the value read.
    QLocale::setDefault(QLocale(locale));
    const auto pass = passWithField(field);
    QVERIFY(pass);
    const Field f = pass->field(QStringLiteral("k"));
    // Rows with the empty marker end here, before the change message: there is no exact text to
    // compare it with.
    if (expected.isEmpty()) {
        // Whatever ICU makes of it, it is bounded text.
        QVERIFY(!f.valueDisplayString().isEmpty());
        return;
    }
    QCOMPARE(f.valueDisplayString(), expected);
    // The change message shows the same text.
    field.insert(QStringLiteral("changeMessage"), QStringLiteral("now %@"));
    // The message is part of the JSON inside the package, so a second pass is built from the
    // extended field. Its %@ must be replaced by the very text checked above, and not by the raw
    // number.
    const auto withMessage = passWithField(field);
    QVERIFY(withMessage);
    QCOMPARE(withMessage->field(QStringLiteral("k")).changeMessage(),
             QString(QStringLiteral("now ") + expected));
}

// Every language ICU has spelling rules for, and numbers across the whole range of a double:
// each is shown, in bounded time; those beyond what is spelled out in the decimal form.
void TestFieldFormat::spelledOutInEveryLanguage()
{
    std::set<std::string> ruleLocales; // the locales whose rules ICU actually uses
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        // ICU functions return at once when they are given a status that already holds a failure.
        // The status must therefore start fresh for each locale, or one bad locale would make all
        // later ones fail.
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat *format =
                unum_open(UNUM_SPELLOUT, nullptr, 0, uloc_getAvailable(i), nullptr, &status);
        // When opening fails there is no format to close, so the loop can go straight on.
        if (U_FAILURE(status))
            continue;
        // Many locales share one set of rules, a regional one often using those of its language.
        // Collecting the actual locale in a set tests each set of rules once and keeps the run
        // short.
        const char *actual = unum_getLocaleByType(format, ULOC_ACTUAL_LOCALE, &status);
        if (U_SUCCESS(status) && actual)
            ruleLocales.insert(actual);
        // The format is closed after the insert, which has copied the name into a std::string. The
        // pointer from ICU should not be used past this line.
        unum_close(format);
    }
    // Guards against an empty pass: if no rules were found, the loops below would run zero times
    // and the test would succeed without checking anything. Polish is asked for by name as its
    // small fractions are the slow case.
    QVERIFY(ruleLocales.count("pl") == 1);

    // The extremes of a double, both zeros, the values that are no numbers, and pairs on either
    // side of a limit: six and seven decimals, and 999999999999999 next to 1e15.
    std::vector<double> numbers = { 0.0,
                                    -0.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    1e-11,
                                    1.5e-20,
                                    0.123456,
                                    0.1234567,
                                    21.75,
                                    999999999999999.0,
                                    1e15 };
    // Steps of seven run from -320 to 303, giving 90 exponents with a positive and a negative
    // number each. The smallest are subnormal but not zero, and 7.25e303 is still finite.
    for (int exponent = -320; exponent <= 308; exponent += 7) {
        numbers.push_back(1.5 * std::pow(10.0, exponent));
        numbers.push_back(-7.25 * std::pow(10.0, exponent));
    }
    for (const std::string &locale : ruleLocales) {
        const QByteArray localeId(locale.c_str());
        for (const double number : numbers) {
            // The formatter is called directly with the locale's name and an empty currency, so
            // neither the default locale nor a pass takes part.
            const QString spelled =
                    formatNumber(number, NumberFormatStyle::SpellOut, QString(), localeId);
            QVERIFY2(!spelled.isEmpty(), (locale + ' ' + std::to_string(number)).c_str());
            // Negating "less than" instead of writing >= puts NaN among the values beyond the
            // limit, since each comparison with NaN is false. Zero is kept out of the second part:
            // 0 is spelled out, 1e-11 is not, and 0.000001 is the first that is again.
            const bool beyond =
                    !(std::fabs(number) < 1e15) || (number != 0 && std::fabs(number) < 1e-6);
            // Beyond the limits the text must be identical to the unstyled one in the same locale.
            // Within them, the check above for some text is all that is asked here.
            if (beyond)
                QCOMPARE(spelled,
                         formatNumber(number, NumberFormatStyle::Unstyled, QString(), localeId));
        }
    }
}

// The rows fix the type of the value as well as its content, since callers can tell a number from
// text by it.
void TestFieldFormat::numericValue_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("number") << members({ { "value", 21.75 } }) << QVariant(21.75);
    // JSON does not tell 42 from 42.0, so a whole number is expected as a double too.
    QTest::newRow("integer is a double") << members({ { "value", 42 } }) << QVariant(42.0);
    // A string is not turned into a number, even when it looks like one and a currency is given.
    QTest::newRow("number text stays text") << members(
            { { "value", QStringLiteral("21.75") }, { "currencyCode", QStringLiteral("USD") } })
                                            << QVariant(QStringLiteral("21.75"));
    // The attributed text wins over the number, and value() returns it with its markup.
    QTest::newRow("attributedValue before a number")
            << members({ { "attributedValue", QStringLiteral("<b>21</b>") }, { "value", 21 } })
            << QVariant(QStringLiteral("<b>21</b>"));
    QTest::newRow("empty attributedValue falls back to the number")
            << members({ { "attributedValue", QString() }, { "value", 21 } }) << QVariant(21.0);
    // A boolean is not converted. The result is an empty string, so the variant has the type
    // QString and not bool.
    QTest::newRow("boolean is no number") << members({ { "value", true } }) << QVariant(QString());
    // An attributedValue of the wrong type is treated as if it were not there, so the search goes
    // on to value.
    QTest::newRow("number in attributedValue passed over")
            << members({ { "attributedValue", 5 }, { "value", 21 } }) << QVariant(21.0);
}

void TestFieldFormat::numericValue()
{
    QFETCH(QJsonObject, field);
    QFETCH(QVariant, expected);

    const auto pass = passWithField(field);
    QVERIFY(pass);
    const QVariant value = pass->field(QStringLiteral("k")).value();
    // The type is compared first because QVariant's == can convert between types: an int 42 and a
    // double 42.0 count as equal, and the next line alone would not notice the difference.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

// The JSON names on one side, the values of the accessors on the other. Time styles use the same
// enum and the same names as date styles.
void TestFieldFormat::styleAccessors_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<Field::NumberStyle>("numberStyle");
    QTest::addColumn<Field::DateStyle>("dateStyle");
    QTest::addColumn<Field::DateStyle>("timeStyle");
    QTest::addColumn<bool>("ignoresTimeZone");
    QTest::addColumn<bool>("isRelative");

    // Default and None are different results: Default means that no usable style was given, while
    // NoDateStyle, in the next row, stands for an explicit PKDateStyleNone. The date rules treat
    // the two differently.
    QTest::newRow("nothing given") << QJsonObject() << Field::NoNumberStyle << Field::DefaultDateStyle
                                   << Field::DefaultDateStyle << false << false;
    QTest::newRow("every key") << members({ { "numberStyle", QStringLiteral("PKNumberStyleSpellOut") },
                                            { "dateStyle", QStringLiteral("PKDateStyleNone") },
                                            { "timeStyle", QStringLiteral("PKDateStyleFull") },
                                            { "ignoresTimeZone", true },
                                            { "isRelative", true } })
                               << Field::SpellOutNumberStyle << Field::NoDateStyle
                               << Field::FullDateStyle << true << true;
    QTest::newRow("the other styles")
            << members({ { "numberStyle", QStringLiteral("PKNumberStyleScientific") },
                         { "dateStyle", QStringLiteral("PKDateStyleMedium") },
                         { "timeStyle", QStringLiteral("PKDateStyleShort") } })
            << Field::ScientificNumberStyle << Field::MediumDateStyle << Field::ShortDateStyle
            << false << false;
    // A name that does not match exactly gives the same result as a missing key, and not
    // NoDateStyle.
    QTest::newRow("names are case-sensitive")
            << members({ { "numberStyle", QStringLiteral("pknumberstylepercent") },
                         { "dateStyle", QStringLiteral("PKDateStylelong") } })
            << Field::NoNumberStyle << Field::DefaultDateStyle << Field::DefaultDateStyle << false
            << false;
    // Neither the number 1 nor the text "yes" counts as true, and a style of the wrong type reads
    // as not given.
    QTest::newRow("wrong types") << members({ { "numberStyle", 2 },
                                              { "dateStyle", true },
                                              { "ignoresTimeZone", 1 },
                                              { "isRelative", QStringLiteral("yes") } })
                                 << Field::NoNumberStyle << Field::DefaultDateStyle
                                 << Field::DefaultDateStyle << false << false;
    // The text "true" is accepted for both flags next to the JSON boolean. One of the relative
    // date rows depends on this.
    QTest::newRow("booleans as text") << members({ { "ignoresTimeZone", QStringLiteral("true") },
                                                   { "isRelative", QStringLiteral("true") } })
                                      << Field::NoNumberStyle << Field::DefaultDateStyle
                                      << Field::DefaultDateStyle << true << true;
}

void TestFieldFormat::styleAccessors()
{
    QFETCH(QJsonObject, field);
    QFETCH(Field::NumberStyle, numberStyle);
    QFETCH(Field::DateStyle, dateStyle);
    QFETCH(Field::DateStyle, timeStyle);
    QFETCH(bool, ignoresTimeZone);
    QFETCH(bool, isRelative);

    const auto pass = passWithField(field);
    QVERIFY(pass);
    const Field f = pass->field(QStringLiteral("k"));
    QCOMPARE(f.numberStyle(), numberStyle);
    QCOMPARE(f.dateStyle(), dateStyle);
    QCOMPARE(f.timeStyle(), timeStyle);
    QCOMPARE(f.ignoresTimeZone(), ignoresTimeZone);
    QCOMPARE(f.isRelative(), isRelative);
}

// Most rows use one instant, so that a difference in the text comes from the styles, the locale or
// the flag. The rows with their own value test the conversion of zones and the reading of the
// text.
void TestFieldFormat::dates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("expected");

    const QString evening = QStringLiteral("2025-06-14T19:00:00+01:00"); // 20:00 in Berlin
    // The flag is left out unless a row gives it, so most rows also show that converting to local
    // time is the default.
    auto date = [](const QString &value, const QJsonValue &dateStyle, const QJsonValue &timeStyle,
                   const QJsonValue &ignoresTimeZone = absent) {
        return members({ { "value", value },
                         { "dateStyle", dateStyle },
                         { "timeStyle", timeStyle },
                         { "ignoresTimeZone", ignoresTimeZone } });
    };
    const QJsonValue none(QStringLiteral("PKDateStyleNone"));
    const QJsonValue shortStyle(QStringLiteral("PKDateStyleShort"));
    const QJsonValue medium(QStringLiteral("PKDateStyleMedium"));
    const QJsonValue longStyle(QStringLiteral("PKDateStyleLong"));
    const QJsonValue full(QStringLiteral("PKDateStyleFull"));
    const QString pm = narrowNbsp + QStringLiteral("PM");

    // With neither style given both parts are short. As soon as one is given, a missing other part
    // is left out, as the next two rows show.
    QTest::newRow("no styles: short date and time") << "en-US" << date(evening, absent, absent)
                                                    << QString(QStringLiteral("6/14/25, 8:00") + pm);
    QTest::newRow("time style alone: no date")
            << "en-US" << date(evening, absent, shortStyle) << QString(QStringLiteral("8:00") + pm);
    QTest::newRow("date style alone: no time")
            << "en-US" << date(evening, longStyle, absent) << QStringLiteral("June 14, 2025");
    QTest::newRow("date left out")
            << "de-DE" << date(evening, none, shortStyle) << QStringLiteral("20:00");
    QTest::newRow("time left out")
            << "de-DE" << date(evening, medium, none) << QStringLiteral("14.06.2025");
    // Leaving out both parts would leave nothing to show, so this falls back to the text of a
    // field without styles.
    QTest::newRow("both left out: the default") << "en-US" << date(evening, none, none)
                                                << QString(QStringLiteral("6/14/25, 8:00") + pm);
    QTest::newRow("medium date, short time, de-DE")
            << "de-DE" << date(evening, medium, shortStyle) << QStringLiteral("14.06.2025, 20:00");
    // Seconds and zone belong to the time style, so a full date does not bring them in. The word
    // between date and time depends on the date style: "at" here, a comma after the short and
    // medium dates.
    QTest::newRow("full date, short time: no seconds, no zone")
            << "en-US" << date(evening, full, shortStyle)
            << QString(QStringLiteral("Saturday, June 14, 2025 at 8:00") + pm);
    QTest::newRow("long date, fr-FR") << "fr-FR" << date(evening, longStyle, shortStyle)
                                      << QStringLiteral("14 juin 2025 à 20:00");
    QTest::newRow("long date, ja-JP")
            << "ja-JP" << date(evening, longStyle, none) << QStringLiteral("2025年6月14日");
    QTest::newRow("full time names the local zone")
            << "en-US" << date(evening, none, full)
            << QString(QStringLiteral("8:00:00") + pm + QStringLiteral(" Central European Summer Time"));
    QTest::newRow("full time, de-DE") << "de-DE" << date(evening, none, full)
                                      << QStringLiteral("20:00:00 Mitteleuropäische Sommerzeit");
    // The hour stays at the written 19:00 instead of the local 20:00. A full time would end with a
    // zone name, which is dropped together with the space before it.
    QTest::newRow("as written, in no zone")
            << "en-US" << date(evening, full, full, true)
            << QString(QStringLiteral("Saturday, June 14, 2025 at 7:00:00") + pm);
    QTest::newRow("as written, short")
            << "de-DE" << date(evening, absent, absent, true) << QStringLiteral("14.06.25, 19:00");
    QTest::newRow("as written, long time, ja-JP")
            << "ja-JP" << date(evening, none, longStyle, true) << QStringLiteral("19:00:00");
    // Chinese puts the zone first: it goes with the space after it.
    QTest::newRow("as written, zone first, zh-CN")
            << "zh-CN" << date(evening, none, full, true) << QStringLiteral("19:00:00");
    QTest::newRow("full time names the zone, zh-CN")
            << "zh-CN" << date(evening, none, full) << QStringLiteral("中欧夏令时间 20:00:00");
    // In January Berlin is one hour ahead, so 12:00 UTC reads 13:00. The offset has to be that of
    // the date shown and not of the day the test runs.
    QTest::newRow("UTC to local winter time")
            << "de-DE" << date(QStringLiteral("2025-01-10T12:00:00Z"), absent, absent)
            << QStringLiteral("10.01.25, 13:00");
    // 23:30 UTC is 01:30 on the next day in Berlin, so the date moves to the 15th. The next row
    // ignores the zone and stays on the 14th.
    QTest::newRow("the local date, not the written one")
            << "en-US" << date(QStringLiteral("2025-06-14T23:30:00Z"), shortStyle, absent)
            << QStringLiteral("6/15/25");
    QTest::newRow("the written date when ignoring the zone")
            << "en-US" << date(QStringLiteral("2025-06-14T23:30:00Z"), shortStyle, absent, true)
            << QStringLiteral("6/14/25");
    // Without an offset there is nothing to convert: 19:00 is taken as local time and stays 7:00
    // PM.
    QTest::newRow("no offset: local time as written")
            << "en-US" << date(QStringLiteral("2025-06-14T19:00:00"), absent, absent)
            << QString(QStringLiteral("6/14/25, 7:00") + pm);
    // 10:00 at -05:00 is 15:00 UTC, and Berlin is already on summer time in late April, which
    // makes it 17:00.
    QTest::newRow("no seconds in the text")
            << "en-US" << date(QStringLiteral("2013-04-24T10:00-05:00"), absent, absent)
            << QString(QStringLiteral("4/24/13, 5:00") + pm);
    // The unknown name does not bring back the default date. It counts as not given, so the time
    // style stands alone and just the time is shown.
    QTest::newRow("unknown style counts as absent")
            << "en-US" << date(evening, QStringLiteral("PKDateStyleHuge"), shortStyle)
            << QString(QStringLiteral("8:00") + pm);
    // An explicit None on one side and nothing on the other still shows something: the part that
    // was not ruled out, in its short style.
    QTest::newRow("date left out, time absent: short time")
            << "en-US" << date(evening, none, absent) << QString(QStringLiteral("8:00") + pm);
    QTest::newRow("time left out, date absent: short date")
            << "de-DE" << date(evening, absent, none) << QStringLiteral("14.06.25");
    // As a real event ticket writes its start: text to show as written, not a date.
    QTest::newRow("a space for T: text")
            << "en-US" << date(QStringLiteral("2024-07-03 08:00"), absent, absent)
            << QStringLiteral("2024-07-03 08:00");
    // Giving styles does not make the reading of the text any more lenient.
    QTest::newRow("a space for T with a style: text")
            << "en-US" << date(QStringLiteral("2024-07-03 08:00"), shortStyle, shortStyle)
            << QStringLiteral("2024-07-03 08:00");
    QTest::newRow("lower-case t and z")
            << "en-US" << date(QStringLiteral("2025-06-14t18:00:00z"), absent, absent)
            << QString(QStringLiteral("6/14/25, 8:00") + pm);
    QTest::newRow("C locale: POSIX English") << "C" << date(evening, medium, shortStyle)
                                             << QString(QStringLiteral("Jun 14, 2025, 8:00") + pm);
    // 23:30 at -05:00 is 06:30 on the 15th in Berlin. Both the day and the hour must come from the
    // text, so a mere conversion to UTC would fail here as well.
    QTest::newRow("as written keeps the written offset's day")
            << "en-US"
            << date(QStringLiteral("2025-06-14T23:30:00-05:00"), shortStyle, shortStyle, true)
            << QString(QStringLiteral("6/14/25, 11:30") + pm);
}

void TestFieldFormat::dates()
{
    QFETCH(QString, locale);
    QFETCH(QJsonObject, field);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    const auto pass = passWithField(field);
    QVERIFY(pass);
    QCOMPARE(pass->field(QStringLiteral("k")).valueDisplayString(), expected);
}

// The rows count calendar days from a fixed "now" that relativeDates() sets before it builds the
// pass.
void TestFieldFormat::relativeDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("expected");

    auto relative = [](const QString &value, const QJsonValue &dateStyle, const QJsonValue &timeStyle) {
        return members({ { "value", value },
                         { "dateStyle", dateStyle },
                         { "timeStyle", timeStyle },
                         { "isRelative", true } });
    };
    const QJsonValue none(QStringLiteral("PKDateStyleNone"));
    const QJsonValue shortStyle(QStringLiteral("PKDateStyleShort"));
    const QString pm = narrowNbsp + QStringLiteral("PM");
    // Now is 2025-06-13 10:00 in Berlin.
    QTest::newRow("tomorrow") << "en-US"
                              << relative(QStringLiteral("2025-06-14T19:00:00+02:00"), shortStyle, none)
                              << QStringLiteral("tomorrow");
    // Just the date part becomes relative. The time stays, in the short style it gets when no
    // styles are given.
    QTest::newRow("tomorrow with its time")
            << "en-US" << relative(QStringLiteral("2025-06-14T19:00:00+02:00"), absent, absent)
            << QString(QStringLiteral("tomorrow, 7:00") + pm);
    // This is 15 hours after "now" but on the next date, so counting full days of 24 hours would
    // give today.
    QTest::newRow("a calendar day, not 24 hours")
            << "en-US" << relative(QStringLiteral("2025-06-14T01:00:00+02:00"), shortStyle, none)
            << QStringLiteral("tomorrow");
    QTest::newRow("today") << "fr-FR"
                           << relative(QStringLiteral("2025-06-13T08:00:00Z"), shortStyle, none)
                           << QStringLiteral("aujourd’hui");
    QTest::newRow("yesterday, de-DE")
            << "de-DE" << relative(QStringLiteral("2025-06-12T22:00:00+02:00"), shortStyle, none)
            << QStringLiteral("gestern");
    QTest::newRow("in 3 days") << "en-US"
                               << relative(QStringLiteral("2025-06-16T12:00:00+02:00"), shortStyle, none)
                               << QStringLiteral("in 3 days");
    QTest::newRow("in 6 days, de-DE")
            << "de-DE" << relative(QStringLiteral("2025-06-19T12:00:00+02:00"), shortStyle, none)
            << QStringLiteral("in 6 Tagen");
    QTest::newRow("6 days ago, ja-JP")
            << "ja-JP" << relative(QStringLiteral("2025-06-07T12:00:00+02:00"), shortStyle, none)
            << QStringLiteral("6 日前");
    // Seven days is the first distance shown as a date again, in the style the field gives. The
    // rows before it show six days as still relative in both directions.
    QTest::newRow("a week away: absolute")
            << "en-US" << relative(QStringLiteral("2025-06-20T12:00:00+02:00"), shortStyle, none)
            << QStringLiteral("6/20/25");
    QTest::newRow("time alone: nothing to make relative")
            << "en-US" << relative(QStringLiteral("2025-06-14T19:00:00+02:00"), none, shortStyle)
            << QString(QStringLiteral("7:00") + pm);
    // 23:30 UTC on the 13th is 01:30 on the 14th in Berlin, so the day is taken after the
    // conversion. The next row has the same value but ignores the zone, and it stays today.
    QTest::newRow("the local day decides")
            << "en-US" << relative(QStringLiteral("2025-06-13T23:30:00Z"), shortStyle, none)
            << QStringLiteral("tomorrow");
    QTest::newRow("as written: the written day decides")
            << "en-US"
            << members({ { "value", QStringLiteral("2025-06-13T23:30:00Z") },
                         { "dateStyle", shortStyle },
                         { "ignoresTimeZone", true },
                         { "isRelative", QStringLiteral("true") } })
            << QStringLiteral("today");
    // The time part follows the usual rules beside a relative day: a long time has seconds and the
    // short form of the zone.
    QTest::newRow("relative and long time: zone kept")
            << "en-US"
            << relative(QStringLiteral("2025-06-14T19:00:00+02:00"), shortStyle,
                        QStringLiteral("PKDateStyleLong"))
            << QString(QStringLiteral("tomorrow, 7:00:00") + pm + QStringLiteral(" GMT+2"));
}

void TestFieldFormat::relativeDates()
{
    QFETCH(QString, locale);
    QFETCH(QJsonObject, field);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    // The offset is written out so that "now" is one fixed instant, 08:00 UTC, whatever the
    // system's zone is. cleanup() takes it back after the row.
    setReferenceDateTimeForTesting(
            QDateTime(QDate(2025, 6, 13), QTime(10, 0), Qt::OffsetFromUTC, 2 * 3600));
    const auto pass = passWithField(field);
    QVERIFY(pass);
    QCOMPARE(pass->field(QStringLiteral("k")).valueDisplayString(), expected);
}

// Dates that are no field's, shown by the field rules: the same texts as a field of the
// same styles and options.
void TestFieldFormat::passDates_data()
{
    QTest::addColumn<Field::DateStyle>("dateStyle");
    QTest::addColumn<Field::DateStyle>("timeStyle");
    // The flags travel as a plain int, and passDates() turns them back into the options type.
    QTest::addColumn<int>("optionBits"); // Field::DateDisplayOptions
    QTest::addColumn<QString>("expected");

    const QString am = narrowNbsp + QStringLiteral("AM");
    // The date in passDates() is 06:55 at +01:00, which is 05:55 UTC and 07:55 in Berlin.
    QTest::newRow("defaults: short, local time")
            << Field::DefaultDateStyle << Field::DefaultDateStyle << 0
            << QString(QStringLiteral("6/14/25, 7:55") + am);
    QTest::newRow("medium date alone") << Field::MediumDateStyle << Field::DefaultDateStyle << 0
                                       << QStringLiteral("Jun 14, 2025");
    // For 6:55 to come out, the pass's date must still carry its written offset after it was read.
    // A date already turned into local time would show 7:55.
    QTest::newRow("as written") << Field::DefaultDateStyle << Field::LongDateStyle
                                << int(Field::IgnoreTimeZone)
                                << QString(QStringLiteral("6:55:00") + am);
    QTest::newRow("relative") << Field::ShortDateStyle << Field::ShortDateStyle
                              << int(Field::RelativeDate)
                              << QString(QStringLiteral("tomorrow, 7:55") + am);
}

void TestFieldFormat::passDates()
{
    QFETCH(Field::DateStyle, dateStyle);
    QFETCH(Field::DateStyle, timeStyle);
    QFETCH(int, optionBits);
    const Field::DateDisplayOptions options(QFlag{ optionBits });
    QFETCH(QString, expected);

    // The date shown is on the 14th, so with this "now" the relative row reads tomorrow. The other
    // rows do not ask for a relative date and are not affected by it.
    setReferenceDateTimeForTesting(
            QDateTime(QDate(2025, 6, 13), QTime(10, 0), Qt::OffsetFromUTC, 2 * 3600));
    const QString text = QStringLiteral("2025-06-14T06:55:00+01:00");
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("boardingPass"),
                                                 { { QStringLiteral("relevantDate"), text } }))
                    .build()));
    QVERIFY(pass);
    QCOMPARE(Field::dateTimeDisplayString(pass->relevantDate(), dateStyle, timeStyle, options),
             expected);

    // Indexed by the numeric value of Field::DateStyle, so the order must follow the enum. A null
    // entry stands for the default style, whose key is left out below, as no name exists for it.
    static const char *const styleNames[] = {
        nullptr,           "PKDateStyleNone", "PKDateStyleShort", "PKDateStyleMedium",
        "PKDateStyleLong", "PKDateStyleFull"
    };
    // The same date goes through a field with the same styles and flags, and has to give the same
    // text as the direct call above.
    QJsonObject field{ { QStringLiteral("value"), text },
                       { QStringLiteral("ignoresTimeZone"), options.testFlag(Field::IgnoreTimeZone) },
                       { QStringLiteral("isRelative"), options.testFlag(Field::RelativeDate) } };
    if (styleNames[dateStyle])
        field.insert(QStringLiteral("dateStyle"), QLatin1String(styleNames[dateStyle]));
    if (styleNames[timeStyle])
        field.insert(QStringLiteral("timeStyle"), QLatin1String(styleNames[timeStyle]));
    const auto withField = passWithField(field);
    QVERIFY(withField);
    QCOMPARE(withField->field(QStringLiteral("k")).valueDisplayString(), expected);
    // An invalid date gives an empty string, with the default styles and options.
    QVERIFY(Field::dateTimeDisplayString(QDateTime()).isEmpty());
}

// A change of the system's zone shows in the next date shown, without a restart.
void TestFieldFormat::zoneChange()
{
    // One fixed instant, 18:00 UTC, is shown in two zones: 20:00 in Berlin and 14:00 in New York.
    const QDateTime evening(QDate(2025, 6, 14), QTime(18, 0), Qt::UTC);
    QCOMPARE(Field::dateTimeDisplayString(evening, Field::NoDateStyle, Field::FullDateStyle),
             QString(QStringLiteral("8:00:00") + narrowNbsp
                     + QStringLiteral("PM Central European Summer Time")));
    // Only the environment changes here and no formatter is told about it, so the zone must be
    // looked up again for each date shown.
    qputenv("TZ", "America/New_York");
    const QString newYork =
            Field::dateTimeDisplayString(evening, Field::NoDateStyle, Field::FullDateStyle);
    // The zone is put back before the comparison, because a failing QCOMPARE returns at once and
    // would leave New York in place for the tests that follow.
    qputenv("TZ", "Europe/Berlin");
    QCOMPARE(newYork,
             QString(QStringLiteral("2:00:00") + narrowNbsp
                     + QStringLiteral("PM Eastern Daylight Time")));
}

// Passes read from files instead of built ones. An empty last column means that the row does not
// check the change message.
void TestFieldFormat::corpusPasses_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("changeMessage");

    QTest::newRow("store card balance") << "ueman__passkit/StoreCard.pkpass"
                                        << "en-US"
                                        << "balance" << QStringLiteral("$21.75") << QString();
    // Here "numberStyle" is the key of a field in the pass and not the JSON member of that name.
    // "currency" in the next row is a field's key as well.
    QTest::newRow("spelled out") << "ueman__passkit/Generic.pkpass"
                                 << "en-US"
                                 << "numberStyle" << QStringLiteral("two hundred") << QString();
    QTest::newRow("reals") << "ueman__passkit/Generic.pkpass"
                           << "en-US"
                           << "currency" << QStringLiteral("R$200.00") << QString();
    // The amount inside the message has the same separator and the same no-break space as the
    // amount shown on its own.
    QTest::newRow("euro balance in its message")
            << "tomasmcguinness__pkpassvalidator/good.pkpass"
            << "fr-FR"
            << "balance" << QString(QStringLiteral("0,00") + nbsp + QStringLiteral("€"))
            << QString(QStringLiteral("Votre solde est maintenant de 0,00") + nbsp
                       + QStringLiteral("€"));
}

void TestFieldFormat::corpusPasses()
{
    QFETCH(QString, package);
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, display);
    QFETCH(QString, changeMessage);

    const QString path = corpusDir + QLatin1Char('/') + package;
    // The corpus is optional: without the file the row is reported as skipped and not as failed. A
    // file that is there but cannot be read does fail, at the check of the pass below.
    if (!QFile::exists(path))
        QSKIP("the corpus is not there");
    QLocale::setDefault(QLocale(locale));
    const std::unique_ptr<Pass> pass(Pass::fromFile(path));
    QVERIFY(pass);
    const Field field = pass->field(key);
    QCOMPARE(field.valueDisplayString(), display);
    if (!changeMessage.isEmpty())
        QCOMPARE(field.changeMessage(), changeMessage);
}

// Supplies main(), which runs the slots of the class. The moc output is included after it because
// a class with Q_OBJECT that is defined in a source file needs its meta-object code in the same
// file.
QTEST_MAIN(TestFieldFormat)

#include "tst_fieldformat.moc"
