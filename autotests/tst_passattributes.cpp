// SPDX-License-Identifier: MIT
// The single-valued attributes of a pass: texts, dates, flags, colours and addresses.

#include "packagebuilder.h"

#include <Tessera/pass.h>

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Only the members a test gives, beside the format version and an empty style object.
std::unique_ptr<Pass> loadPass(const QJsonObject &members, const QByteArray &catalogue = QByteArray())
{
    // A null catalogue means that none is added, while an empty one that is not null would still
    // be written as a file. That is why the default argument is QByteArray() and the check below
    // asks isNull().
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(QStringLiteral("generic"), members));
    // en.lproj is the fallback catalogue, read whatever the interface languages are.
    if (!catalogue.isNull())
        builder.addFile(QStringLiteral("en.lproj/pass.strings"), catalogue);
    // The caller owns the pass and has to check it before use, since a package that cannot be read
    // yields no pass.
    return std::unique_ptr<Pass>(Pass::fromData(builder.build()));
}

using TextAccessor = std::function<QString(const Pass &)>;

// Pairs the name of a JSON member with the accessor that reads it. The test of defaults, the rows
// of texts_data() and the lookup in textAccessor() all draw on this table, so an attribute added
// here is covered by each of them.
const QVector<QPair<QString, TextAccessor>> &textAccessors()
{
    static const QVector<QPair<QString, TextAccessor>> accessors = {
        { QStringLiteral("description"), &Pass::description },
        { QStringLiteral("organizationName"), &Pass::organizationName },
        { QStringLiteral("passTypeIdentifier"), &Pass::passTypeIdentifier },
        { QStringLiteral("serialNumber"), &Pass::serialNumber },
        { QStringLiteral("groupingIdentifier"), &Pass::groupingIdentifier },
        { QStringLiteral("logoText"), &Pass::logoText },
        { QStringLiteral("authenticationToken"), &Pass::authenticationToken },
    };
    return accessors;
}

// Finds the accessor by the exact member name. An unknown name gives an empty function, which
// would throw when called, so the tests verify the result first.
TextAccessor textAccessor(const QString &member)
{
    for (const auto &accessor : textAccessors()) {
        if (accessor.first == member)
            return accessor.second;
    }
    return {};
}

// The alpha channel is left at QColor's default of 255, so the expected colours in the rows are
// opaque.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Compares validity first and the channels only for a valid colour, as those of an invalid one
// mean nothing. A failing QCOMPARE leaves this helper only: the failure is recorded, but the
// calling test goes on to its next line.
void compareColor(const QColor &actual, const QColor &expected)
{
    QCOMPARE(actual.isValid(), expected.isValid());
    // rgba() compares red, green, blue and alpha at eight bits each, whereas QColor's own
    // comparison also looks at how the colour is stored.
    if (expected.isValid())
        QCOMPARE(actual.rgba(), expected.rgba());
}

} // namespace

// Each test builds a small package in memory with only the members it is about, loads it and asks
// the accessors. No pass is shared, so the tests can run in any order or alone.
class TestPassAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void defaultsOfEmptyPassJson();
    void membersOutsideTheTopLevelAreIgnored();

    void texts_data();
    void texts();

    void dates_data();
    void dates();

    void voided_data();
    void voided();

    void maximumDistance_data();
    void maximumDistance();

    void colorText_data();
    void colorText();

    void labelColorFallback_data();
    void labelColorFallback();

    void translatedTexts_data();
    void translatedTexts();

    void webServiceUrl_data();
    void webServiceUrl();

    void passUpdateUrl_data();
    void passUpdateUrl();
};

void TestPassAttributes::initTestCase()
{
    // Runs once before the first test, so that the results do not depend on the language of the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A missing member must not stop a pass from loading; each accessor has an answer of its own for
// it: an empty text, an invalid date or colour, an empty URL, false, or 500 for the distance.
void TestPassAttributes::defaultsOfEmptyPassJson()
{
    const auto pass = loadPass(QJsonObject());
    QVERIFY(pass);
    for (const auto &accessor : textAccessors()) {
        const QString text = accessor.second(*pass);
        QVERIFY2(text.isEmpty(), qPrintable(accessor.first));
    }
    QVERIFY(!pass->expirationDate().isValid());
    QVERIFY(!pass->relevantDate().isValid());
    QCOMPARE(pass->isVoided(), false);
    QCOMPARE(pass->maximumDistance(), 500);
    QVERIFY(!pass->backgroundColor().isValid());
    QVERIFY(!pass->foregroundColor().isValid());
    QVERIFY(!pass->labelColor().isValid());
    QVERIFY(pass->webServiceUrl().isEmpty());
    // Checked beside isEmpty() because callers may ask either: an absent address is both empty and
    // invalid.
    QVERIFY(!pass->webServiceUrl().isValid());
    QVERIFY(pass->passUpdateUrl().isEmpty());
}

// Attributes live at the top level; the style object holds only fields and the transit type.
void TestPassAttributes::membersOutsideTheTopLevelAreIgnored()
{
    // The values differ from the defaults, true against false and 10 against 500, so that one read
    // from the wrong level would show.
    const QJsonObject members{
        { QStringLiteral("description"), QStringLiteral("d") },
        { QStringLiteral("serialNumber"), QStringLiteral("7") },
        { QStringLiteral("voided"), true },
        { QStringLiteral("maxDistance"), 10 },
        { QStringLiteral("backgroundColor"), QStringLiteral("red") },
        { QStringLiteral("webServiceURL"), QStringLiteral("https://example.com/") },
    };
    // The members go in under "generic", the key of the pass's style object, and so lie one level
    // too deep.
    const auto pass = loadPass(QJsonObject{ { QStringLiteral("generic"), members } });
    QVERIFY(pass);
    QVERIFY(pass->description().isEmpty());
    QVERIFY(pass->serialNumber().isEmpty());
    QCOMPARE(pass->isVoided(), false);
    QCOMPARE(pass->maximumDistance(), 500);
    QVERIFY(!pass->backgroundColor().isValid());
    QVERIFY(pass->webServiceUrl().isEmpty());
}

// "member" is the name written to pass.json and "readAs" the one whose accessor is asked. They are
// equal except in the last three rows, which write a similar name and expect the proper attribute
// to stay empty. Seven accessors with six rows each and those three make 45 rows.
void TestPassAttributes::texts_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("readAs");
    QTest::addColumn<QString>("expected");

    for (const auto &accessor : textAccessors()) {
        const QString member = accessor.first;
        const QByteArray name = member.toUtf8();
        // The spaces at both ends belong to the expected value: texts are not trimmed.
        QTest::addRow("%s: text", name.constData())
                << member << QJsonValue(QStringLiteral(" A text ")) << member
                << QStringLiteral(" A text ");
        // Only JSON strings count as text. A number is not turned into "123", nor the boolean
        // below into "true"; both read as empty.
        QTest::addRow("%s: number", name.constData())
                << member << QJsonValue(123) << member << QString();
        QTest::addRow("%s: boolean", name.constData())
                << member << QJsonValue(true) << member << QString();
        QTest::addRow("%s: null", name.constData())
                << member << QJsonValue(QJsonValue::Null) << member << QString();
        QTest::addRow("%s: array", name.constData())
                << member << QJsonValue(QJsonArray{ QStringLiteral("a") }) << member << QString();
        QTest::addRow("%s: object", name.constData())
                << member << QJsonValue(QJsonObject{ { QStringLiteral("a"), QStringLiteral("b") } })
                << member << QString();
    }
    // Member names are matched exactly.
    QTest::newRow("Description, capitalised")
            << QStringLiteral("Description") << QJsonValue(QStringLiteral("x"))
            << QStringLiteral("description") << QString();
    QTest::newRow("serialnumber, lower case")
            << QStringLiteral("serialnumber") << QJsonValue(QStringLiteral("x"))
            << QStringLiteral("serialNumber") << QString();
    QTest::newRow("authToken for authenticationToken")
            << QStringLiteral("authToken") << QJsonValue(QStringLiteral("x"))
            << QStringLiteral("authenticationToken") << QString();
}

void TestPassAttributes::texts()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, readAs);
    QFETCH(QString, expected);

    // The member name comes from the row, so the pass holds this one member and nothing that could
    // hide a mix-up.
    const auto pass = loadPass(QJsonObject{ { member, value } });
    QVERIFY(pass);
    const TextAccessor accessor = textAccessor(readAs);
    QVERIFY(accessor);
    // QString treats null and empty as equal, so QString() in a row stands for either.
    QCOMPARE(accessor(*pass), expected);
}

// Rows with an invalid QDateTime expect the value to be refused altogether, not read in part.
void TestPassAttributes::dates_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QDateTime>("expected");

    // The offset is given in seconds, -8 * 3600 = -28800. The instant is 22:25 UTC, but the date
    // must keep its offset and not be converted.
    QTest::newRow("with offset, no seconds")
            << QJsonValue(QStringLiteral("2012-07-22T14:25-08:00"))
            << QDateTime(QDate(2012, 7, 22), QTime(14, 25), Qt::OffsetFromUTC, -8 * 3600);
    QTest::newRow("UTC with seconds") << QJsonValue(QStringLiteral("2024-02-29T23:59:58Z"))
                                      << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC);
    // Without a time or zone the date means midnight in local time, which is also what this
    // QDateTime constructor assumes, so the row holds in any time zone.
    QTest::newRow("calendar date alone") << QJsonValue(QStringLiteral("2013-01-01"))
                                         << QDateTime(QDate(2013, 1, 1), QTime(0, 0));
    QTest::newRow("not a date") << QJsonValue(QStringLiteral("tomorrow")) << QDateTime();
    // The form is right but February has no 30th; the date must not roll over into March.
    QTest::newRow("impossible date")
            << QJsonValue(QStringLiteral("2013-02-30T10:00:00Z")) << QDateTime();
    QTest::newRow("empty text") << QJsonValue(QString()) << QDateTime();
    // A number is not taken for a timestamp, however plausible it looks.
    QTest::newRow("number") << QJsonValue(1356998400) << QDateTime();
    QTest::newRow("object") << QJsonValue(QJsonObject()) << QDateTime();
}

void TestPassAttributes::dates()
{
    QFETCH(QJsonValue, value);
    QFETCH(QDateTime, expected);

    // Both date members are held to the same rows, each in a pass of its own so that the other
    // stays absent.
    for (const QString &member : { QStringLiteral("expirationDate"), QStringLiteral("relevantDate") }) {
        const auto pass = loadPass(QJsonObject{ { member, value } });
        QVERIFY(pass);
        const QDateTime actual = member == QLatin1String("expirationDate") ? pass->expirationDate()
                                                                           : pass->relevantDate();
        // An invalid date is compared by its validity alone; the two checks below are for real
        // dates.
        QCOMPARE(actual.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(actual, expected);
            // Equality of QDateTime compares instants, so 14:25-08:00 would equal 22:25Z. The time
            // spec is compared as well, to notice a date turned into UTC or local time.
            QCOMPARE(actual.timeSpec(), expected.timeSpec());
        }
    }
}

// Two values count as voided: the boolean true and the text "true", exactly so spelt.
void TestPassAttributes::voided_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    // The text is compared with its case and, two rows on, with its spaces; nothing is normalised
    // first.
    QTest::newRow("text True") << QJsonValue(QStringLiteral("True")) << false;
    QTest::newRow("text TRUE") << QJsonValue(QStringLiteral("TRUE")) << false;
    QTest::newRow("text true with a space") << QJsonValue(QStringLiteral("true ")) << false;
    QTest::newRow("text yes") << QJsonValue(QStringLiteral("yes")) << false;
    QTest::newRow("text 1") << QJsonValue(QStringLiteral("1")) << false;
    // Numbers have no truth value here, so 1 is no more voided than 0 would be.
    QTest::newRow("number 1") << QJsonValue(1) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("array with true") << QJsonValue(QJsonArray{ true }) << false;
}

void TestPassAttributes::voided()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, expected);

    const auto pass = loadPass(QJsonObject{ { QStringLiteral("voided"), value } });
    QVERIFY(pass);
    QCOMPARE(pass->isVoided(), expected);

    // The accessor's own name is not the member.
    const auto misnamed = loadPass(QJsonObject{ { QStringLiteral("isVoided"), value } });
    QVERIFY(misnamed);
    QCOMPARE(misnamed->isVoided(), false);
}

// A value is taken only if it is a JSON number that an int holds exactly; otherwise the distance
// is 500 and counts as not given.
void TestPassAttributes::maximumDistance_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("given"); // hasMaximumDistance()

    QTest::newRow("750") << QJsonValue(750) << 750 << true;
    QTest::newRow("0") << QJsonValue(0) << 0 << true;
    // No range is imposed beyond that of int: zero and negative distances pass through as written.
    QTest::newRow("-20") << QJsonValue(-20) << -20 << true;
    // The same number as the default, and the reason for the third column: only
    // hasMaximumDistance() tells a pass that asks for 500 from one that says nothing.
    QTest::newRow("500") << QJsonValue(500) << 500 << true;
    QTest::newRow("largest int") << QJsonValue(2147483647) << 2147483647 << true;
    // A fraction is refused, not rounded: neither 12 nor 13 comes out.
    QTest::newRow("12.5") << QJsonValue(12.5) << 500 << false;
    // Too large for an int, and replaced by the default instead of being cut to the largest one.
    QTest::newRow("beyond the int range") << QJsonValue(3e10) << 500 << false;
    QTest::newRow("text 100") << QJsonValue(QStringLiteral("100")) << 500 << false;
    QTest::newRow("boolean") << QJsonValue(true) << 500 << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 500 << false;
}

void TestPassAttributes::maximumDistance()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, expected);
    QFETCH(bool, given);

    const auto pass = loadPass(QJsonObject{ { QStringLiteral("maxDistance"), value } });
    QVERIFY(pass);
    QCOMPARE(pass->maximumDistance(), expected);
    QCOMPARE(pass->hasMaximumDistance(), given);

    // The member is called maxDistance; the accessor's longer name must have no effect, so the
    // default is expected whatever the row's value is.
    const auto misnamed = loadPass(QJsonObject{ { QStringLiteral("maximumDistance"), value } });
    QVERIFY(misnamed);
    QCOMPARE(misnamed->maximumDistance(), 500);
    QVERIFY(!misnamed->hasMaximumDistance());
}

// The rows pin down a lenient parser. A text that starts with "rgb(" loses that prefix and its
// last character, and the rest is split at the commas into three parts. Any other text has to be a
// colour name or a # notation.
void TestPassAttributes::colorText_data()
{
    QTest::addColumn<QJsonValue>("text");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("rgb(23, 187, 82)")
            << QJsonValue(QStringLiteral("rgb(23, 187, 82)")) << rgb(23, 187, 82);
    // The prefix is matched without regard to case, and spaces after the commas are optional.
    QTest::newRow("RGB(23,187,82)") << QJsonValue(QStringLiteral("RGB(23,187,82)")) << rgb(23, 187, 82);
    QTest::newRow("Rgb(1,2,3)") << QJsonValue(QStringLiteral("Rgb(1,2,3)")) << rgb(1, 2, 3);
    // Spaces around a number are ignored on both sides.
    QTest::newRow("rgb( 0 ,0, 255 )")
            << QJsonValue(QStringLiteral("rgb( 0 ,0, 255 )")) << rgb(0, 0, 255);
    QTest::newRow("rgb(0,0,0)") << QJsonValue(QStringLiteral("rgb(0,0,0)")) << rgb(0, 0, 0);
    QTest::newRow("rgb(255,255,255)")
            << QJsonValue(QStringLiteral("rgb(255,255,255)")) << rgb(255, 255, 255);
    // A channel outside 0 to 255 spoils the whole colour; it is not clamped to 255, nor the -1
    // below to 0.
    QTest::newRow("rgb(256, 0, 0)") << QJsonValue(QStringLiteral("rgb(256, 0, 0)")) << QColor();
    QTest::newRow("rgb(-1, 0, 0)") << QJsonValue(QStringLiteral("rgb(-1, 0, 0)")) << QColor();
    QTest::newRow("rgb(0, 0, 300)") << QJsonValue(QStringLiteral("rgb(0, 0, 300)")) << QColor();
    // There must be exactly three parts; two or four give no colour.
    QTest::newRow("rgb(1, 2)") << QJsonValue(QStringLiteral("rgb(1, 2)")) << QColor();
    QTest::newRow("rgb(1, 2, 3, 4)") << QJsonValue(QStringLiteral("rgb(1, 2, 3, 4)")) << QColor();
    // Three parts are there, though empty. A part that is no whole number reads as 0 and does not
    // spoil the colour, so this is black and not invalid.
    QTest::newRow("rgb(,,)") << QJsonValue(QStringLiteral("rgb(,,)")) << rgb(0, 0, 0);
    QTest::newRow("rgb(x, y, z)") << QJsonValue(QStringLiteral("rgb(x, y, z)")) << rgb(0, 0, 0);
    // Not cut to 1: the part as a whole fails to read as an integer and so becomes 0.
    QTest::newRow("rgb(1.5, 2, 3)") << QJsonValue(QStringLiteral("rgb(1.5, 2, 3)")) << rgb(0, 2, 3);
    QTest::newRow("rgb(0x10, 2, 3): decimal only")
            << QJsonValue(QStringLiteral("rgb(0x10, 2, 3)")) << rgb(0, 2, 3);
    // One more than the largest int, so the conversion fails and gives 0, which is in range. 256
    // converts well and is then refused, so the larger number yields a colour and the smaller does
    // not.
    QTest::newRow("rgb(2147483648, 2, 3): outside int reads 0")
            << QJsonValue(QStringLiteral("rgb(2147483648, 2, 3)")) << rgb(0, 2, 3);
    // The last character goes unread, and here it is the 3 itself. What is left is "1,2," with an
    // empty third part, hence the 0 for blue.
    QTest::newRow("rgb(1,2,3 unclosed") << QJsonValue(QStringLiteral("rgb(1,2,3")) << rgb(1, 2, 0);
    QTest::newRow("rgb(1,2,3]: last character dropped unread")
            << QJsonValue(QStringLiteral("rgb(1,2,3]")) << rgb(1, 2, 3);
    // The x is what gets dropped, so the third part is "3)", which is no number and reads as 0.
    QTest::newRow("rgb(1,2,3)x: last character dropped unread")
            << QJsonValue(QStringLiteral("rgb(1,2,3)x")) << rgb(1, 2, 0);
    QTest::newRow("rgb( alone") << QJsonValue(QStringLiteral("rgb(")) << QColor();
    // Nothing between the brackets makes one empty part, not three, unlike "rgb(,,)" above.
    QTest::newRow("rgb()") << QJsonValue(QStringLiteral("rgb()")) << QColor();
    // The fifth character is an "a" where the bracket should be, so this is tried as a colour name
    // and fails.
    QTest::newRow("rgba(1,2,3,4): not the rgb( prefix")
            << QJsonValue(QStringLiteral("rgba(1,2,3,4)")) << QColor();
    // Leading space is not skipped, so the prefix does not match.
    QTest::newRow("space before rgb(") << QJsonValue(QStringLiteral(" rgb(1,2,3)")) << QColor();
    QTest::newRow("#ff0000") << QJsonValue(QStringLiteral("#ff0000")) << rgb(255, 0, 0);
    QTest::newRow("#f00") << QJsonValue(QStringLiteral("#f00")) << rgb(255, 0, 0);
    // With eight digits the alpha comes first: 80 is the alpha of 128, and ff0000 is the red.
    QTest::newRow("#80ff0000 with alpha")
            << QJsonValue(QStringLiteral("#80ff0000")) << QColor(255, 0, 0, 0x80);
    QTest::newRow("red") << QJsonValue(QStringLiteral("red")) << rgb(255, 0, 0);
    QTest::newRow("not a colour") << QJsonValue(QStringLiteral("reddish")) << QColor();
    QTest::newRow("empty text") << QJsonValue(QString()) << QColor();
    QTest::newRow("number") << QJsonValue(255) << QColor();
    QTest::newRow("array of channels") << QJsonValue(QJsonArray{ 1, 2, 3 }) << QColor();
}

// The three colour members share one parser; the label colour falls back to an equally
// unusable foreground colour, so it matches in every row.
void TestPassAttributes::colorText()
{
    QFETCH(QJsonValue, text);
    QFETCH(QColor, expected);

    // One text goes into all three members, so a single row checks three accessors.
    const auto pass = loadPass(QJsonObject{
            { QStringLiteral("backgroundColor"), text },
            { QStringLiteral("foregroundColor"), text },
            { QStringLiteral("labelColor"), text },
    });
    QVERIFY(pass);
    compareColor(pass->backgroundColor(), expected);
    compareColor(pass->foregroundColor(), expected);
    compareColor(pass->labelColor(), expected);
    // An rgb() text has no alpha part and must come out opaque. A value that is not a string gives
    // an empty text here and skips the check.
    if (expected.isValid() && text.toString().startsWith(QLatin1String("rgb("), Qt::CaseInsensitive))
        QCOMPARE(pass->backgroundColor().alpha(), 255);
}

// Where a label colour of its own exists, the foreground differs from it, so the result shows
// which of the two was used.
void TestPassAttributes::labelColorFallback_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QColor>("expected");

    const QString label = QStringLiteral("labelColor");
    const QString foreground = QStringLiteral("foregroundColor");

    QTest::newRow("own colour") << QJsonObject{ { label, QStringLiteral("rgb(1,2,3)") },
                                                { foreground, QStringLiteral("blue") } }
                                << rgb(1, 2, 3);
    QTest::newRow("missing: foreground")
            << QJsonObject{ { foreground, QStringLiteral("rgb(10, 20, 30)") } } << rgb(10, 20, 30);
    // Present but unusable counts the same as absent: "rgb(1,2)" has two channels and gives way to
    // the blue foreground.
    QTest::newRow("unparsable: foreground") << QJsonObject{ { label, QStringLiteral("rgb(1,2)") },
                                                            { foreground, QStringLiteral("blue") } }
                                            << rgb(0, 0, 255);
    QTest::newRow("out of range: foreground")
            << QJsonObject{ { label, QStringLiteral("rgb(1,2,999)") },
                            { foreground, QStringLiteral("blue") } }
            << rgb(0, 0, 255);
    QTest::newRow("number: foreground")
            << QJsonObject{ { label, 5 }, { foreground, QStringLiteral("#00ff00") } }
            << rgb(0, 255, 0);
    // The fallback goes to the foreground only; a label in the colour of the background could not
    // be read.
    QTest::newRow("background is no fallback")
            << QJsonObject{ { QStringLiteral("backgroundColor"), QStringLiteral("red") } }
            << QColor();
    // The fallback is a single step: if the foreground is no colour either, the result is invalid
    // and no default takes its place.
    QTest::newRow("both unusable")
            << QJsonObject{ { label, QStringLiteral("nope") }, { foreground, QStringLiteral("rgb(") } }
            << QColor();
}

void TestPassAttributes::labelColorFallback()
{
    QFETCH(QJsonObject, members);
    QFETCH(QColor, expected);

    const auto pass = loadPass(members);
    QVERIFY(pass);
    compareColor(pass->labelColor(), expected);
}

// The stored text is the key under which the catalogue is searched. Only logoText is looked up;
// the last four rows store "Airline", which has an entry, so that an unwanted translation would
// show as "Compagnie".
void TestPassAttributes::translatedTexts_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("logo text with an entry")
            << QStringLiteral("logoText") << QStringLiteral("Airline") << QStringLiteral("Compagnie");
    // An entry that is there but empty wins: the result is an empty text, not the key "Blank".
    QTest::newRow("logo text with an empty translation")
            << QStringLiteral("logoText") << QStringLiteral("Blank") << QString();
    // Without an entry the stored text itself is shown.
    QTest::newRow("logo text without an entry")
            << QStringLiteral("logoText") << QStringLiteral("Elsewhere")
            << QStringLiteral("Elsewhere");
    // Keys are compared with their case, so "airline" does not find the entry for "Airline".
    QTest::newRow("logo text, other case")
            << QStringLiteral("logoText") << QStringLiteral("airline") << QStringLiteral("airline");
    QTest::newRow("description is not translated")
            << QStringLiteral("description") << QStringLiteral("Airline")
            << QStringLiteral("Airline");
    QTest::newRow("organizationName is not translated")
            << QStringLiteral("organizationName") << QStringLiteral("Airline")
            << QStringLiteral("Airline");
    QTest::newRow("serialNumber is not translated")
            << QStringLiteral("serialNumber") << QStringLiteral("Airline")
            << QStringLiteral("Airline");
    QTest::newRow("groupingIdentifier is not translated")
            << QStringLiteral("groupingIdentifier") << QStringLiteral("Airline")
            << QStringLiteral("Airline");
}

void TestPassAttributes::translatedTexts()
{
    QFETCH(QString, member);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    // The same two entries serve all rows: one with a translation and one whose translation is
    // empty.
    const auto pass = loadPass(QJsonObject{ { member, stored } },
                               "\"Airline\" = \"Compagnie\";\n\"Blank\" = \"\";\n");
    QVERIFY(pass);
    const TextAccessor accessor = textAccessor(member);
    QVERIFY(accessor);
    QCOMPARE(accessor(*pass), expected);
}

void TestPassAttributes::webServiceUrl_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QString>("expected"); // fully encoded; empty for the empty URL

    const QString member = QStringLiteral("webServiceURL");
    QTest::newRow("https with path")
            << QJsonObject{ { member, QStringLiteral("https://example.com/passes/") } }
            << QStringLiteral("https://example.com/passes/");
    // The space is not allowed in a URL, yet the address is accepted and the space encoded as %20.
    QTest::newRow("space made tolerable")
            << QJsonObject{ { member, QStringLiteral("https://example.com/a b") } }
            << QStringLiteral("https://example.com/a%20b");
    QTest::newRow("missing") << QJsonObject() << QString();
    QTest::newRow("number") << QJsonObject{ { member, 5 } } << QString();
    QTest::newRow("webServiceUrl spelt like the accessor")
            << QJsonObject{ { QStringLiteral("webServiceUrl"), QStringLiteral("https://example.com/") } }
            << QString();
}

void TestPassAttributes::webServiceUrl()
{
    QFETCH(QJsonObject, members);
    QFETCH(QString, expected);

    const auto pass = loadPass(members);
    QVERIFY(pass);
    const QUrl url = pass->webServiceUrl();
    // An empty expectation stands for a member that is absent or of the wrong type, and then the
    // URL must be both empty and invalid.
    if (expected.isEmpty()) {
        QVERIFY(url.isEmpty());
        QVERIFY(!url.isValid());
    } else {
        QVERIFY(url.isValid());
        // Fully encoded, because QUrl's default form would show %20 as a plain space and hide
        // whether it had been encoded.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }
}

// The update address is the service's address with "/v1/passes/", the pass type identifier, a
// slash and the serial number added to its path. The rows vary one of these parts at a time.
void TestPassAttributes::passUpdateUrl_data()
{
    QTest::addColumn<QJsonValue>("webServiceUrl");
    QTest::addColumn<QJsonValue>("passTypeIdentifier");
    QTest::addColumn<QJsonValue>("serialNumber");
    QTest::addColumn<QString>("expected"); // fully encoded; empty for the empty URL

    const QJsonValue id(QStringLiteral("a.b"));
    const QJsonValue serial(QStringLiteral("7"));
    // Undefined is a marker for the test: passUpdateUrl() leaves such a member out of pass.json,
    // unlike a null, which would be written.
    const QJsonValue missing(QJsonValue::Undefined);

    QTest::newRow("path /service")
            << QJsonValue(QStringLiteral("https://example.com/service")) << id << serial
            << QStringLiteral("https://example.com/service/v1/passes/a.b/7");
    // An address without a path gets one that starts with the slash of "/v1".
    QTest::newRow("no path") << QJsonValue(QStringLiteral("https://example.com")) << id << serial
                             << QStringLiteral("https://example.com/v1/passes/a.b/7");
    // The added part brings its own slash and none is removed, so "/service/" becomes
    // "/service//v1/passes/a.b/7".
    QTest::newRow("path ending in a slash")
            << QJsonValue(QStringLiteral("https://example.com/service/")) << id << serial
            << QStringLiteral("https://example.com/service//v1/passes/a.b/7");
    // The new part goes into the path, before the query, and not to the end of the address.
    QTest::newRow("query kept") << QJsonValue(QStringLiteral("https://example.com/service?x=1&y=2"))
                                << id << serial
                                << QStringLiteral(
                                           "https://example.com/service/v1/passes/a.b/7?x=1&y=2");
    QTest::newRow("user, port and fragment kept")
            << QJsonValue(QStringLiteral("http://user@example.com:8080/s#top")) << id << serial
            << QStringLiteral("http://user@example.com:8080/s/v1/passes/a.b/7#top");
    // The serial number is data, not URL syntax: its question mark is encoded as %3F, so it cannot
    // start a query. The equals sign is allowed in a path and stays.
    QTest::newRow("serial number with ?")
            << QJsonValue(QStringLiteral("https://example.com/service")) << id
            << QJsonValue(QStringLiteral("7?x=1"))
            << QStringLiteral("https://example.com/service/v1/passes/a.b/7%3Fx=1");
    QTest::newRow("serial number with %")
            << QJsonValue(QStringLiteral("https://example.com/service")) << id
            << QJsonValue(QStringLiteral("50%"))
            << QStringLiteral("https://example.com/service/v1/passes/a.b/50%25");
    // The serial number is the six characters a%20b, not an encoded space. Its percent sign
    // becomes %25, which gives a%2520b; decoding that once returns the serial number as it was.
    QTest::newRow("serial number with an escape-like %20")
            << QJsonValue(QStringLiteral("https://example.com/service")) << id
            << QJsonValue(QStringLiteral("a%20b"))
            << QStringLiteral("https://example.com/service/v1/passes/a.b/a%2520b");
    QTest::newRow("escaped path decoded, then escaped again")
            << QJsonValue(QStringLiteral("https://example.com/my%20service")) << id << serial
            << QStringLiteral("https://example.com/my%20service/v1/passes/a.b/7");
    // Missing parts leave empty places: "/v1/passes/", nothing, "/" and nothing make
    // "/v1/passes//".
    QTest::newRow("identifier and serial number missing")
            << QJsonValue(QStringLiteral("https://example.com/service")) << missing << missing
            << QStringLiteral("https://example.com/service/v1/passes//");
    // A serial number that is not a string reads as empty, as in texts(), so the address ends with
    // the slash.
    QTest::newRow("serial number a number")
            << QJsonValue(QStringLiteral("https://example.com")) << id << QJsonValue(7)
            << QStringLiteral("https://example.com/v1/passes/a.b/");
    // Without a usable service address there is nothing to build on, so in this row and the next
    // two the result is empty and not a bare path.
    QTest::newRow("web-service URL missing") << missing << id << serial << QString();
    QTest::newRow("web-service URL empty") << QJsonValue(QString()) << id << serial << QString();
    // The bracket of the IPv6 address is never closed, so the host cannot be parsed.
    QTest::newRow("web-service URL invalid")
            << QJsonValue(QStringLiteral("http://[::1")) << id << serial << QString();
}

void TestPassAttributes::passUpdateUrl()
{
    QFETCH(QJsonValue, webServiceUrl);
    QFETCH(QJsonValue, passTypeIdentifier);
    QFETCH(QJsonValue, serialNumber);
    QFETCH(QString, expected);

    QJsonObject members;
    if (!webServiceUrl.isUndefined())
        members.insert(QStringLiteral("webServiceURL"), webServiceUrl);
    if (!passTypeIdentifier.isUndefined())
        members.insert(QStringLiteral("passTypeIdentifier"), passTypeIdentifier);
    if (!serialNumber.isUndefined())
        members.insert(QStringLiteral("serialNumber"), serialNumber);
    const auto pass = loadPass(members);
    QVERIFY(pass);

    const QUrl url = pass->passUpdateUrl();
    // Leaves early because the comparisons below need a real address to compare with.
    if (expected.isEmpty()) {
        QVERIFY(url.isEmpty());
        return;
    }
    QVERIFY(url.isValid());
    QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    // Only the path changes; a "?" of the serial number does not start a query.
    const QUrl service = pass->webServiceUrl();
    QCOMPARE(url.query(), service.query());
    // query() is empty both for no query and for a lone question mark; hasQuery() tells the two
    // apart.
    QCOMPARE(url.hasQuery(), service.hasQuery());
    QCOMPARE(url.host(), service.host());
    // The paths are compared decoded, where adding plain texts is correct: "/service" with the
    // serial number "50%" must give "/service/v1/passes/a.b/50%", though the encoded form ends in
    // 50%25.
    QCOMPARE(url.path(QUrl::FullyDecoded),
             service.path(QUrl::FullyDecoded) + QLatin1String("/v1/passes/")
                     + pass->passTypeIdentifier() + QLatin1Char('/') + pass->serialNumber());
}

QTEST_MAIN(TestPassAttributes)

#include "tst_passattributes.moc"
