// SPDX-License-Identifier: MIT
// Fields: the five groups, lookup by key, typed values, display texts, change messages,
// alignment, and the lifetime of a field against its pass.

#include "packagebuilder.h"
#include "pass/pass_p.h"
#include "values/field_p.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Checks fields by way of whole passes: loadPass() packs a style object and an English catalogue
// into a package in memory, and the tests read the fields back by group or by key. Most rows pair
// a piece of JSON with the text or typed value expected from it. The default locale and the layout
// direction are shared by the whole process, so initTestCase() and cleanup() put both back to US
// English and left to right around every row. Some tests build fields directly with
// FieldPrivate::create(), to show what depends on the catalogue, and the last ones check that a
// field survives its copies' sources and its pass.
const QString keyKey = QStringLiteral("key");
const QString labelKey = QStringLiteral("label");
const QString valueKey = QStringLiteral("value");

// A UTF-8 catalogue in en.lproj, the fallback read whatever the interface languages are.
const QByteArray catalogue = "\"Gate\" = \"Porte\";\n"
                             "\"Seat\" = \"Place\";\n"
                             "\"Blank\" = \"\";\n"
                             "\"Departure\" = \"2012-07-22T14:25:00Z\";\n"
                             "\"2001-01-01\" = \"soon\";\n"
                             "\"Gate changed to %@\" = \"Nouvelle porte: %@\";\n";

// A generic pass with the given style object.
std::unique_ptr<Pass> loadPass(const QJsonObject &styleObject)
{
    // One string serves twice, as the style asked of passJsonOfStyle() and as the key its object
    // is stored under. Callers check the pointer themselves, since QVERIFY returns without a value
    // and so cannot be used in here.
    const QString style = QStringLiteral("generic");
    return std::unique_ptr<Pass>(
            Pass::fromData(PackageBuilder()
                                   .addPassJson(passJsonOfStyle(style, { { style, styleObject } }))
                                   .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue)
                                   .build()));
}

// A pass whose primary fields are the given dictionaries.
std::unique_ptr<Pass> passWithPrimaryFields(const QJsonArray &fields)
{
    return loadPass(QJsonObject{ { QStringLiteral("primaryFields"), fields } });
}

// The field is the only one in its group, so tests may read it by position, and it needs no key.
std::unique_ptr<Pass> passWithField(const QJsonObject &field)
{
    return passWithPrimaryFields(QJsonArray{ field });
}

// Keeps the order of the fields, so comparing the result checks order and number along with the
// texts.
QStringList labels(const QVector<Field> &fields)
{
    QStringList result;
    for (const Field &field : fields)
        result.append(field.label());
    return result;
}

// What a field answers when it has no catalogue. Its value is invalid and not just empty, which
// sets it apart from a pass's field that lacks a value. The key is left to the callers, as a field
// can have one even so.
void verifyWithoutPass(const Field &field)
{
    QVERIFY(field.label().isEmpty());
    QVERIFY(!field.value().isValid());
    QVERIFY(field.valueDisplayString().isEmpty());
    QVERIFY(field.changeMessage().isEmpty());
}

} // namespace

// QTest columns hold their values as QVariant, which needs these two types declared before
// addColumn() and QFETCH can use them.
Q_DECLARE_METATYPE(Qt::Alignment)
Q_DECLARE_METATYPE(Qt::LayoutDirection)

class TestField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void emptyField_data();
    void emptyField();

    void value_data();
    void value();

    void valueDisplayString_data();
    void valueDisplayString();
    void displayFollowsDefaultLocale();

    void changeMessage_data();
    void changeMessage();

    void textAlignment_data();
    void textAlignment();
    void alignmentReadsDirectionAtEachCall();

    void labelIsTranslatedKeyIsNot();

    void groups();
    void groupShapes_data();
    void groupShapes();
    void groupsComeFromTheStyleObject_data();
    void groupsComeFromTheStyleObject();

    void fieldByKey_data();
    void fieldByKey();
    void emptyKey_data();
    void emptyKey();

    void constructedFromJson();
    void equalityAndSwap();
    void copiesOutliveOriginals();
    void fieldOutlivesPass();
};

// cleanup() runs after a row and not before the first one, so the starting state has to be set
// here once.
void TestField::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Runs even after a failed row, whose test function was left at the failing check; a reset at the
// end of the tests themselves would be skipped then.
void TestField::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Neither field states an alignment, so it follows the application's direction alone.
void TestField::emptyField_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Qt::Alignment>("alignment");

    QTest::newRow("left to right") << Qt::LeftToRight << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("right to left") << Qt::RightToLeft << Qt::Alignment(Qt::AlignRight);
}

// A default field and the result of a failed lookup look alike.
void TestField::emptyField()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Qt::Alignment, alignment);
    QGuiApplication::setLayoutDirection(direction);

    // The pass has one field, "gate", so the lookup of "seat" below is bound to fail.
    const auto pass = passWithField(
            QJsonObject{ { keyKey, QStringLiteral("gate") }, { valueKey, QStringLiteral("B7") } });
    QVERIFY(pass);
    // One loop holds both to the same answers, so a failed lookup cannot be told from Field() by
    // any of them.
    for (const Field &field : { Field(), pass->field(QStringLiteral("seat")) }) {
        QVERIFY(field.key().isEmpty());
        verifyWithoutPass(field);
        QCOMPARE(field.textAlignment(), alignment);
    }
}

// Together the rows fix the order of steps: attributedValue is taken if it is text that is not
// empty once translated, otherwise value; the chosen text is translated first and only then tried
// as a date.
void TestField::value_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QVariant>("expected");

    const QString attributed = QStringLiteral("attributedValue");
    QTest::newRow("text") << QJsonObject{ { valueKey, QStringLiteral("12A") } }
                          << QVariant(QStringLiteral("12A"));
    // Trimming belongs to the display text; value() hands over the spaces as they are.
    QTest::newRow("spaces kept") << QJsonObject{ { valueKey, QStringLiteral("  12A \n") } }
                                 << QVariant(QStringLiteral("  12A \n"));
    // JSON has one kind of number, so 42 comes out as a double, and value() below compares the
    // types as well.
    QTest::newRow("number") << QJsonObject{ { valueKey, 42 } } << QVariant(42.0);
    // Neither text nor number: the result is a valid variant holding an empty text, the same as
    // for a missing value.
    QTest::newRow("boolean") << QJsonObject{ { valueKey, true } } << QVariant(QString());
    QTest::newRow("missing") << QJsonObject() << QVariant(QString());
    // The markup is left in place here, and the plain value beside it is not consulted.
    QTest::newRow("attributedValue before value")
            << QJsonObject{ { attributed, QStringLiteral("<a href='x'>B7</a>") },
                            { valueKey, QStringLiteral("B7") } }
            << QVariant(QStringLiteral("<a href='x'>B7</a>"));
    QTest::newRow("empty attributedValue falls back")
            << QJsonObject{ { attributed, QString() }, { valueKey, QStringLiteral("B7") } }
            << QVariant(QStringLiteral("B7"));
    // A number counts in value but not in attributedValue, which is used only as text.
    QTest::newRow("attributedValue a number falls back")
            << QJsonObject{ { attributed, 5 }, { valueKey, QStringLiteral("B7") } }
            << QVariant(QStringLiteral("B7"));
    QTest::newRow("attributedValue alone") << QJsonObject{ { attributed, QStringLiteral("B7") } }
                                           << QVariant(QStringLiteral("B7"));
    // The offset is kept, not converted away: 14:25 stays 14:25, at -8 * 3600 = -28800 seconds
    // from UTC.
    QTest::newRow("ISO date-time")
            << QJsonObject{ { valueKey, QStringLiteral("2012-07-22T14:25:00-08:00") } }
            << QVariant(QDateTime(QDate(2012, 7, 22), QTime(14, 25), Qt::OffsetFromUTC, -8 * 3600));
    // Without a time or an offset the day begins at midnight in local time, which is what this
    // constructor of QDateTime gives.
    QTest::newRow("ISO date alone, at midnight")
            << QJsonObject{ { valueKey, QStringLiteral("2012-07-22") } }
            << QVariant(QDateTime(QDate(2012, 7, 22), QTime(0, 0)));
    QTest::newRow("ISO date-time in attributedValue")
            << QJsonObject{ { attributed, QStringLiteral("2012-07-22T10:00:00Z") },
                            { valueKey, QStringLiteral("x") } }
            << QVariant(QDateTime(QDate(2012, 7, 22), QTime(10, 0), Qt::UTC));
    // A small "t", ".5" read as 500 milliseconds and "+0800" without a colon, which is 28800
    // seconds, are all accepted.
    QTest::newRow("ISO date-time with a fraction and a compact offset") << QJsonObject{
        { valueKey, QStringLiteral("2012-07-22t14:25:00.5+0800") }
    } << QVariant(QDateTime(QDate(2012, 7, 22), QTime(14, 25, 0, 500), Qt::OffsetFromUTC, 8 * 3600));
    // Shapes that one Qt major reads as a date-time and the other not: text on both.
    for (const char *text : { "2012-07-22T14", "2012-07-22T14:25:00Z ", "2012-07-22T14:25:00.Z",
                              "2012-07-22T14:25:00abc", "2012-07-22T14:25:00+08:00x" })
        QTest::addRow("stays text: %s", text) << QJsonObject{ { valueKey, QLatin1String(text) } }
                                              << QVariant(QString::fromLatin1(text));
    // The shape is that of a date, but there is no month 13, so the text comes back unchanged and
    // no invalid date is returned.
    QTest::newRow("impossible date stays text")
            << QJsonObject{ { valueKey, QStringLiteral("2012-13-01") } }
            << QVariant(QStringLiteral("2012-13-01"));
    QTest::newRow("translated") << QJsonObject{ { valueKey, QStringLiteral("Gate") } }
                                << QVariant(QStringLiteral("Porte"));
    // Only the chosen text is translated: "Seat" gives "Place", and "Gate" in value plays no part.
    QTest::newRow("attributedValue translated")
            << QJsonObject{ { attributed, QStringLiteral("Seat") }, { valueKey, QStringLiteral("Gate") } }
            << QVariant(QStringLiteral("Place"));
    // Emptiness is judged after translation: "Blank" is text, but the catalogue turns it into
    // nothing, so value steps in and "Gate" gives "Porte".
    QTest::newRow("attributedValue translated to empty falls back")
            << QJsonObject{ { attributed, QStringLiteral("Blank") },
                            { valueKey, QStringLiteral("Gate") } }
            << QVariant(QStringLiteral("Porte"));
    // "Departure" is no date, but its translation is, so the search for a date has to come after
    // the catalogue.
    QTest::newRow("translation gives a date")
            << QJsonObject{ { valueKey, QStringLiteral("Departure") } }
            << QVariant(QDateTime(QDate(2012, 7, 22), QTime(14, 25), Qt::UTC));
    // The other way round: "2001-01-01" would be read as a date if it were tried before the
    // catalogue made "soon" of it.
    QTest::newRow("translation turns a date into text")
            << QJsonObject{ { valueKey, QStringLiteral("2001-01-01") } }
            << QVariant(QStringLiteral("soon"));
}

void TestField::value()
{
    QFETCH(QJsonObject, field);
    QFETCH(QVariant, expected);

    const auto pass = passWithField(field);
    QVERIFY(pass);
    // These fields mostly have no key, so the field is taken by its position in the group.
    const QVector<Field> fields = pass->primaryFields();
    QCOMPARE(fields.size(), 1);
    const QVariant actual = fields.at(0).value();
    QVERIFY(actual.isValid());
    // Comparing variants may convert one type into the other, so that 42 and 42.0 count as equal;
    // the type is therefore checked on its own.
    QCOMPARE(actual.userType(), expected.userType());
    QCOMPARE(actual, expected);
    // Two date-times are equal when they are the same instant, as 14:25 at -08:00 and 22:25 UTC
    // are, so the kind of time kept has to be compared separately.
    if (expected.userType() == QMetaType::QDateTime)
        QCOMPARE(actual.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
}

// Texts as shown; numbers and dates have their own test, tst_fieldformat.
void TestField::valueDisplayString_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");

    // Blanks, line breaks and tabs go at both ends, whereas value() keeps them.
    QTest::newRow("text trimmed") << QJsonValue(QStringLiteral("  12A \n\t")) << QStringLiteral("12A");
    QTest::newRow("text that is not a date")
            << QJsonValue(QStringLiteral("Gate 12")) << QStringLiteral("Gate 12");
    QTest::newRow("translated text") << QJsonValue(QStringLiteral("Gate")) << QStringLiteral("Porte");
    QTest::newRow("number") << QJsonValue(42) << QStringLiteral("42");
    // As with value(), a boolean has no text to show, not even "true".
    QTest::newRow("boolean") << QJsonValue(true) << QString();
    QTest::newRow("translation gives a date") << QJsonValue(QStringLiteral("Departure"))
                                              << QStringLiteral("7/22/12"); // dateStyle short, below
}

void TestField::valueDisplayString()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);

    // Every row carries the date style. It shows only where the value is a date; for texts and
    // numbers it must make no difference.
    const auto pass = passWithField(
            QJsonObject{ { keyKey, QStringLiteral("k") },
                         { valueKey, value },
                         { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleShort") } });
    QVERIFY(pass);
    QCOMPARE(pass->field(QStringLiteral("k")).valueDisplayString(), expected);
}

// The default locale is consulted when the text is asked for, not when the pass is loaded.
void TestField::displayFollowsDefaultLocale()
{
    const auto pass = passWithPrimaryFields(QJsonArray{
            QJsonObject{ { keyKey, QStringLiteral("date") },
                         { valueKey, QStringLiteral("2012-07-22T12:00:00Z") },
                         { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleLong") } },
            QJsonObject{ { keyKey, QStringLiteral("amount") },
                         { valueKey, 21.75 },
                         { QStringLiteral("currencyCode"), QStringLiteral("EUR") } },
    });
    QVERIFY(pass);
    // Both fields are taken before the locale changes and asked twice, so a text kept from the
    // first call or from loading would show up in the second pair of checks.
    const Field date = pass->field(QStringLiteral("date"));
    const Field amount = pass->field(QStringLiteral("amount"));

    QCOMPARE(date.valueDisplayString(), QStringLiteral("July 22, 2012"));
    QCOMPARE(amount.valueDisplayString(), QStringLiteral("€21.75"));
    // Affects the whole process; cleanup() sets it back even if one of the next checks fails.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(date.valueDisplayString(), QStringLiteral("22. Juli 2012"));
    // The German form has a decimal comma, and a no-break space stands between the amount and the
    // sign.
    QCOMPARE(amount.valueDisplayString(), QStringLiteral("21,75\u00a0€"));
}

// The placeholder %@ is replaced by the text valueDisplayString() gives, not by the raw value; the
// rows with spaces and with a date show the difference.
void TestField::changeMessage_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("expected");

    const QString change = QStringLiteral("changeMessage");
    const QJsonValue b7(QStringLiteral("B7"));
    // A message need not mention the value and is then given as it stands.
    QTest::newRow("without %@") << QJsonObject{ { change, QStringLiteral("Gate changed") },
                                                { valueKey, b7 } }
                                << QStringLiteral("Gate changed");
    QTest::newRow("one %@") << QJsonObject{ { change, QStringLiteral("Now at %@.") }, { valueKey, b7 } }
                            << QStringLiteral("Now at B7.");
    QTest::newRow("several %@") << QJsonObject{ { change, QStringLiteral("%@/%@ and %@") },
                                                { valueKey, b7 } }
                                << QStringLiteral("B7/B7 and B7");
    // Read from the left, "%@@" is a placeholder and a plain "@", "% @" is none because of the
    // space, and in "%%@" the first "%" stays while the rest is replaced: "B7@ % @ %B7".
    QTest::newRow("%@@ and % @") << QJsonObject{ { change, QStringLiteral("%@@ % @ %%@") },
                                                 { valueKey, b7 } }
                                 << QStringLiteral("B7@ % @ %B7");
    QTest::newRow("value trimmed")
            << QJsonObject{ { change, QStringLiteral("[%@]") }, { valueKey, QStringLiteral(" B7 ") } }
            << QStringLiteral("[B7]");
    // The placeholder is replaced by nothing, and the space before it remains: the message itself
    // is not trimmed.
    QTest::newRow("value missing")
            << QJsonObject{ { change, QStringLiteral("Now %@") } } << QStringLiteral("Now ");
    QTest::newRow("value translated")
            << QJsonObject{ { change, QStringLiteral("Now %@") }, { valueKey, QStringLiteral("Gate") } }
            << QStringLiteral("Now Porte");
    // The catalogue's key contains "%@", so the message has to be translated before the value goes
    // in; "Gate changed to B7" would not be found.
    QTest::newRow("message translated")
            << QJsonObject{ { change, QStringLiteral("Gate changed to %@") }, { valueKey, b7 } }
            << QStringLiteral("Nouvelle porte: B7");
    QTest::newRow("date value, as displayed") // the same day in the zones of the inhabited world
            << QJsonObject{ { change, QStringLiteral("Departs %@") },
                            { valueKey, QStringLiteral("2012-07-22T12:00:00Z") },
                            { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleFull") } }
            << QStringLiteral("Departs Sunday, July 22, 2012");
    // Without a message of its own a field reports nothing, though it has a value.
    QTest::newRow("missing") << QJsonObject{ { valueKey, b7 } } << QString();
    QTest::newRow("a number") << QJsonObject{ { change, 5 }, { valueKey, b7 } } << QString();
}

void TestField::changeMessage()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, expected);

    const auto pass = passWithField(field);
    QVERIFY(pass);
    // For an empty group value(0) gives a default field where at(0) would assert.
    QCOMPARE(pass->primaryFields().value(0).changeMessage(), expected);
}

// Each row gives the result for both directions. Equal columns mean an alignment that is fixed;
// left and right mean one that follows the application's direction.
void TestField::textAlignment_data()
{
    QTest::addColumn<QJsonValue>("alignment");
    QTest::addColumn<Qt::Alignment>("leftToRight");
    QTest::addColumn<Qt::Alignment>("rightToLeft");

    const Qt::Alignment left(Qt::AlignLeft);
    const Qt::Alignment center(Qt::AlignHCenter);
    const Qt::Alignment right(Qt::AlignRight);
    // Left is meant literally and is not mirrored in a right-to-left interface.
    QTest::newRow("left") << QJsonValue(QStringLiteral("PKTextAlignmentLeft")) << left << left;
    QTest::newRow("center") << QJsonValue(QStringLiteral("PKTextAlignmentCenter")) << center << center;
    QTest::newRow("right") << QJsonValue(QStringLiteral("PKTextAlignmentRight")) << right << right;
    QTest::newRow("natural") << QJsonValue(QStringLiteral("PKTextAlignmentNatural")) << left << right;
    // A known-looking name without a meaning here is handled like natural alignment.
    QTest::newRow("justified") << QJsonValue(QStringLiteral("PKTextAlignmentJustified")) << left
                               << right;
    // Names are matched exactly, with case and prefix; anything else, like the numbers and short
    // forms below, falls back to natural alignment.
    QTest::newRow("right in lower case")
            << QJsonValue(QStringLiteral("pktextalignmentright")) << left << right;
    QTest::newRow("center without prefix") << QJsonValue(QStringLiteral("Center")) << left << right;
    QTest::newRow("a number") << QJsonValue(2) << left << right;
    // Undefined stands for a member that is not there at all; textAlignment() leaves it out of the
    // object.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << left << right;
}

void TestField::textAlignment()
{
    QFETCH(QJsonValue, alignment);
    QFETCH(Qt::Alignment, leftToRight);
    QFETCH(Qt::Alignment, rightToLeft);

    QJsonObject object{ { keyKey, QStringLiteral("k") } };
    // JSON has no undefined value, so such a row can only be expressed by not adding the member.
    if (!alignment.isUndefined())
        object.insert(QStringLiteral("textAlignment"), alignment);
    const auto pass = passWithField(object);
    QVERIFY(pass);

    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The field is looked up afresh for each direction; that one and the same field follows a
    // change is checked by alignmentReadsDirectionAtEachCall().
    QCOMPARE(pass->field(QStringLiteral("k")).textAlignment(), leftToRight);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(pass->field(QStringLiteral("k")).textAlignment(), rightToLeft);
}

void TestField::alignmentReadsDirectionAtEachCall()
{
    const auto pass = passWithField(QJsonObject{ { keyKey, QStringLiteral("k") } });
    QVERIFY(pass);
    // One field is held through left, right and left again. Had it stored the direction when it
    // was made, or at the first call, a later comparison would fail.
    const Field field = pass->field(QStringLiteral("k"));
    QCOMPARE(field.textAlignment(), Qt::Alignment(Qt::AlignLeft));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(field.textAlignment(), Qt::Alignment(Qt::AlignRight));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(field.textAlignment(), Qt::Alignment(Qt::AlignLeft));
}

void TestField::labelIsTranslatedKeyIsNot()
{
    // The first field has "Gate" as key and as label, so the same word goes through both paths and
    // only the label may come out as "Porte".
    const auto pass = passWithPrimaryFields(QJsonArray{
            QJsonObject{ { keyKey, QStringLiteral("Gate") }, { labelKey, QStringLiteral("Gate") } },
            QJsonObject{ { keyKey, QStringLiteral("seat") }, { labelKey, QStringLiteral("Window seat") } },
            QJsonObject{ { keyKey, QStringLiteral("blank") }, { labelKey, QStringLiteral("Blank") } },
            QJsonObject{ { keyKey, QStringLiteral("nolabel") }, { labelKey, 7 } },
    });
    QVERIFY(pass);
    const Field gate = pass->field(QStringLiteral("Gate"));
    QCOMPARE(gate.key(), QStringLiteral("Gate"));
    QCOMPARE(gate.label(), QStringLiteral("Porte"));
    // Lookup compares the key as written in the pass, so nothing is found under its translation.
    QVERIFY(pass->field(QStringLiteral("Porte")).key().isEmpty());
    // The catalogue has no entry for this text, and the label is then shown untranslated.
    QCOMPARE(pass->field(QStringLiteral("seat")).label(), QStringLiteral("Window seat"));
    // An entry with an empty translation counts as a translation: the label is empty and does not
    // go back to "Blank".
    QCOMPARE(pass->field(QStringLiteral("blank")).label(), QString());
    // A label that is a number is not turned into text.
    QCOMPARE(pass->field(QStringLiteral("nolabel")).label(), QString());
}

// Each group accessor reads its own member; fields() lists the groups in a fixed order.
void TestField::groups()
{
    // Makes two fields whose labels name their group and their place in it, such as "primary 2",
    // so a mix-up shows in the text that comes back.
    auto group = [](const QString &name) {
        return QJsonArray{ QJsonObject{ { keyKey, QString(name + QLatin1Char('1')) },
                                        { labelKey, QString(name + QLatin1String(" 1")) } },
                           QJsonObject{ { keyKey, QString(name + QLatin1Char('2')) },
                                        { labelKey, QString(name + QLatin1String(" 2")) } } };
    };
    const auto pass = loadPass(QJsonObject{
            { QStringLiteral("secondaryFields"), group(QStringLiteral("secondary")) },
            { QStringLiteral("primaryFields"), group(QStringLiteral("primary")) },
            { QStringLiteral("headerFields"), group(QStringLiteral("header")) },
            { QStringLiteral("backFields"), group(QStringLiteral("back")) },
            { QStringLiteral("auxiliaryFields"), group(QStringLiteral("auxiliary")) },
    });
    QVERIFY(pass);
    QCOMPARE(labels(pass->auxiliaryFields()),
             (QStringList{ QStringLiteral("auxiliary 1"), QStringLiteral("auxiliary 2") }));
    QCOMPARE(labels(pass->backFields()),
             (QStringList{ QStringLiteral("back 1"), QStringLiteral("back 2") }));
    QCOMPARE(labels(pass->headerFields()),
             (QStringList{ QStringLiteral("header 1"), QStringLiteral("header 2") }));
    QCOMPARE(labels(pass->primaryFields()),
             (QStringList{ QStringLiteral("primary 1"), QStringLiteral("primary 2") }));
    QCOMPARE(labels(pass->secondaryFields()),
             (QStringList{ QStringLiteral("secondary 1"), QStringLiteral("secondary 2") }));
    // Groups come in the alphabetical order of their names, and within a group the order of the
    // array holds. fieldByKey() shows that a repeated key is resolved in this same order.
    QCOMPARE(labels(pass->fields()),
             (QStringList{ QStringLiteral("auxiliary 1"), QStringLiteral("auxiliary 2"),
                           QStringLiteral("back 1"), QStringLiteral("back 2"),
                           QStringLiteral("header 1"), QStringLiteral("header 2"),
                           QStringLiteral("primary 1"), QStringLiteral("primary 2"),
                           QStringLiteral("secondary 1"), QStringLiteral("secondary 2") }));
}

// A group that is no array counts as an empty one, and the pass loads all the same.
void TestField::groupShapes_data()
{
    QTest::addColumn<QJsonValue>("group");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringList();
    QTest::newRow("empty array") << QJsonValue(QJsonArray()) << QStringList();
    QTest::newRow("an object") << QJsonValue(QJsonObject{ { keyKey, QStringLiteral("a") } })
                               << QStringList();
    QTest::newRow("a text") << QJsonValue(QStringLiteral("a")) << QStringList();
    QTest::newRow("a number") << QJsonValue(1) << QStringList();
    // Every element keeps its place, so six elements give six fields. Those that are not objects
    // come back without a key, and the object inside the nested array is not looked for.
    QTest::newRow("elements that are not objects")
            << QJsonValue(QJsonArray{ QJsonObject{ { keyKey, QStringLiteral("a") } }, 5,
                                      QStringLiteral("b"), QJsonValue(),
                                      QJsonArray{ QJsonObject{ { keyKey, QStringLiteral("c") } } },
                                      QJsonObject{ { keyKey, QStringLiteral("d") } } })
            << QStringList{ QStringLiteral("a"), QString(), QString(),
                            QString(),           QString(), QStringLiteral("d") };
}

void TestField::groupShapes()
{
    QFETCH(QJsonValue, group);
    QFETCH(QStringList, keys);

    QJsonObject style;
    if (!group.isUndefined())
        style.insert(QStringLiteral("backFields"), group);
    const auto pass = loadPass(style);
    QVERIFY(pass);

    // backFields is the only group in this pass, so fields() has to return the very same list.
    for (const QVector<Field> &fields : { pass->backFields(), pass->fields() }) {
        // Checked before the loop, which reads both lists at the same index.
        QCOMPARE(fields.size(), keys.size());
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields.at(i).key(), keys.at(i));
            if (keys.at(i).isEmpty()) {
                // A field over an empty object, but one with a pass: its value is empty text.
                QVERIFY(fields.at(i).label().isEmpty());
                QCOMPARE(fields.at(i).value(), QVariant(QString()));
                QVERIFY(fields.at(i).valueDisplayString().isEmpty());
            }
        }
    }
}

// A field counts only if its group lies inside the object that gives the pass its style.
void TestField::groupsComeFromTheStyleObject_data()
{
    QTest::addColumn<QString>("styleKey");
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("primaryKeys");

    const QJsonObject withField{ { QStringLiteral("primaryFields"),
                                   QJsonArray{ QJsonObject{ { keyKey, QStringLiteral("mine") } } } } };
    for (const char *style : { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" }) {
        QTest::addRow("%s", style) << QString::fromLatin1(style)
                                   << QJsonObject{ { QString::fromLatin1(style), withField } }
                                   << QStringList{ QStringLiteral("mine") };
    }
    // The group stands beside the style object instead of in it, and is not found there.
    QTest::newRow("top-level group ignored")
            << QStringLiteral("generic")
            << QJsonObject{ { QStringLiteral("generic"), QJsonObject() },
                            { QStringLiteral("primaryFields"),
                              QJsonArray{ QJsonObject{ { keyKey, QStringLiteral("top") } } } } }
            << QStringList();
    // With two style objects present, the empty boardingPass one is used, and the field under
    // generic is not mixed in.
    QTest::newRow("another style's object ignored")
            << QStringLiteral("boardingPass")
            << QJsonObject{ { QStringLiteral("boardingPass"), QJsonObject() },
                            { QStringLiteral("generic"), withField } }
            << QStringList();
    // The member has the right name but the wrong type: the pass still loads and has no fields.
    QTest::newRow("style object an array")
            << QStringLiteral("coupon")
            << QJsonObject{ { QStringLiteral("coupon"), QJsonArray{ withField } } } << QStringList();
}

void TestField::groupsComeFromTheStyleObject()
{
    QFETCH(QString, styleKey);
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, primaryKeys);

    // The row supplies the whole top level of pass.json, so loadPass(), which would add a generic
    // style object, is not used.
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder().addPassJson(json).build()));
    QVERIFY(pass);
    QStringList keys;
    for (const Field &field : pass->primaryFields())
        keys.append(field.key());
    QCOMPARE(keys, primaryKeys);
    // fields() gathers all groups, so an equal count means that nothing came in from elsewhere.
    QCOMPARE(pass->fields().size(), primaryKeys.size());
}

// Labels name the group an element sits in, so the expected label tells which of several fields
// with the same key was found.
void TestField::fieldByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label"); // empty: not found

    // "gate" occurs as auxiliary, back and secondary field, and the auxiliary one comes first in
    // the order of fields().
    QTest::newRow("auxiliary before back, primary and secondary")
            << QStringLiteral("gate") << QStringLiteral("auxiliary gate");
    QTest::newRow("back before secondary") << QStringLiteral("seat") << QStringLiteral("back seat");
    QTest::newRow("header") << QStringLiteral("time") << QStringLiteral("header time");
    // Two primary fields share this key, and the earlier element of the array wins.
    QTest::newRow("first in array order")
            << QStringLiteral("class") << QStringLiteral("primary class 1");
    QTest::newRow("secondary only") << QStringLiteral("only") << QStringLiteral("secondary only");
    // Finds the primary field alone, although "gate" in small letters occurs in groups that are
    // searched earlier.
    QTest::newRow("case-sensitive") << QStringLiteral("Gate") << QStringLiteral("primary Gate");
    QTest::newRow("not found: upper case") << QStringLiteral("GATE") << QString();
    QTest::newRow("not found: label text") << QStringLiteral("auxiliary gate") << QString();
    QTest::newRow("not found: prefix") << QStringLiteral("gat") << QString();
}

void TestField::fieldByKey()
{
    QFETCH(QString, key);
    QFETCH(QString, label);

    // The value repeats the label, so the checks can tell from either that both belong to the same
    // element.
    auto field = [](const char *key, const char *label) {
        return QJsonObject{ { keyKey, QString::fromLatin1(key) },
                            { labelKey, QString::fromLatin1(label) },
                            { valueKey, QString::fromLatin1(label) } };
    };
    const auto pass = loadPass(QJsonObject{
            { QStringLiteral("auxiliaryFields"), QJsonArray{ field("gate", "auxiliary gate") } },
            { QStringLiteral("backFields"),
              QJsonArray{ field("seat", "back seat"), field("gate", "back gate") } },
            { QStringLiteral("headerFields"), QJsonArray{ field("time", "header time") } },
            { QStringLiteral("primaryFields"),
              QJsonArray{ field("class", "primary class 1"), field("Gate", "primary Gate"),
                          field("class", "primary class 2") } },
            { QStringLiteral("secondaryFields"),
              QJsonArray{ field("gate", "secondary gate"), field("seat", "secondary seat"),
                          field("only", "secondary only") } },
    });
    QVERIFY(pass);

    const Field found = pass->field(key);
    QCOMPARE(found.label(), label);
    // An empty label in the row means that the result must be a default field, whose value is
    // invalid.
    if (label.isEmpty()) {
        QVERIFY(found.key().isEmpty());
        QVERIFY(!found.value().isValid());
    } else {
        QCOMPARE(found.key(), key);
        QCOMPARE(found.value().toString(), label);
    }
    // fields() keeps every repetition of a key.
    int listed = 0;
    // Counts how often the key occurs, whereas field() stops at the first match.
    for (const Field &f : pass->fields())
        listed += f.key() == key ? 1 : 0;
    // Only keys that occur more than once are listed; for the rest the default of 1 applies.
    // "gate" is auxiliary, back and secondary, which makes 3, and "Gate" is a different key.
    const QMap<QString, int> repetitions{ { QStringLiteral("gate"), 3 },
                                          { QStringLiteral("seat"), 2 },
                                          { QStringLiteral("class"), 2 } };
    QCOMPARE(listed, label.isEmpty() ? 0 : repetitions.value(key, 1));
}

// An empty key asks for the first field without a usable key: missing, empty and non-text keys are
// all the same to the lookup.
void TestField::emptyKey_data()
{
    QTest::addColumn<QJsonArray>("group");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("label");

    // Stands first in every group and must be passed over, while the field labelled "later" must
    // not be preferred to the first match.
    const QJsonObject keyed{ { keyKey, QStringLiteral("x") }, { labelKey, QStringLiteral("keyed") } };
    const QJsonObject later{ { labelKey, QStringLiteral("later") } };
    QTest::newRow("key missing") << QJsonArray{
        keyed, QJsonObject{ { labelKey, QStringLiteral("first") } }, later
    } << true << QStringLiteral("first");
    QTest::newRow("key empty") << QJsonArray{
        keyed, QJsonObject{ { keyKey, QString() }, { labelKey, QStringLiteral("first") } }, later
    } << true << QStringLiteral("first");
    QTest::newRow("key a number") << QJsonArray{
        keyed, QJsonObject{ { keyKey, 5 }, { labelKey, QStringLiteral("first") } }, later
    } << true << QStringLiteral("first");
    // The number 3 becomes a field without key or label, and it comes before "later": so something
    // is found, with an empty label.
    QTest::newRow("element not an object") << QJsonArray{ keyed, 3, later } << true << QString();
    // No element qualifies, so the lookup gives a default field.
    QTest::newRow("every field keyed") << QJsonArray{ keyed } << false << QString();
}

void TestField::emptyKey()
{
    QFETCH(QJsonArray, group);
    QFETCH(bool, found);
    QFETCH(QString, label);

    const auto pass = passWithPrimaryFields(group);
    QVERIFY(pass);
    // Qt tells a null string from an empty one; here both have to find the same field.
    for (const QString &key : { QString(), QStringLiteral("") }) {
        const Field field = pass->field(key);
        QVERIFY(field.key().isEmpty());
        QCOMPARE(field.label(), label);
        // Only a field taken from the pass has a value; Field() has none.
        QCOMPARE(field.value().isValid(), found);
    }
}

void TestField::constructedFromJson()
{
    const QJsonObject object{ { keyKey, QStringLiteral("gate") },
                              { labelKey, QStringLiteral("Gate") },
                              { valueKey, QStringLiteral("B7") },
                              { QStringLiteral("changeMessage"), QStringLiteral("Now %@") },
                              { QStringLiteral("textAlignment"),
                                QStringLiteral("PKTextAlignmentCenter") } };

    // Without a catalogue a field is not valid, yet key and alignment still answer, as both are
    // read from the JSON without translation. Everything else is empty.
    const Field withoutCatalogue = FieldPrivate::create(object, nullptr);
    QVERIFY(!withoutCatalogue.isValid());
    QCOMPARE(withoutCatalogue.key(), QStringLiteral("gate"));
    QCOMPARE(withoutCatalogue.textAlignment(), Qt::Alignment(Qt::AlignHCenter));
    verifyWithoutPass(withoutCatalogue);

    // Any pass's catalogue will do, even one the object was not taken from.
    const auto pass = loadPass(QJsonObject());
    QVERIFY(pass);
    // The same JSON with a catalogue: the label "Gate" now gives "Porte", through the entry that
    // loadPass() puts into every pass.
    const Field withCatalogue =
            FieldPrivate::create(object, PassPrivate::get(pass.get())->translations);
    QVERIFY(withCatalogue.isValid());
    QCOMPARE(withCatalogue.key(), QStringLiteral("gate"));
    QCOMPARE(withCatalogue.label(), QStringLiteral("Porte"));
    QCOMPARE(withCatalogue.value(), QVariant(QStringLiteral("B7")));
    QCOMPARE(withCatalogue.valueDisplayString(), QStringLiteral("B7"));
    QCOMPARE(withCatalogue.changeMessage(), QStringLiteral("Now B7"));
}

// Fields are equal when they hold the same element translated the same way, whichever
// pass or copy they came from; swap exchanges without copying.
void TestField::equalityAndSwap()
{
    // The two objects have the same label and differ only in their key, so inequality between them
    // has to come from the element itself.
    const QJsonObject gate{ { keyKey, QStringLiteral("gate") }, { labelKey, QStringLiteral("Gate") } };
    const QJsonObject seat{ { keyKey, QStringLiteral("seat") }, { labelKey, QStringLiteral("Gate") } };
    // Two passes loaded separately have a catalogue each, with the same entries; fields must
    // compare what is in them and not where they are.
    const auto first = loadPass(QJsonObject());
    const auto second = loadPass(QJsonObject());
    QVERIFY(first && second);
    const auto translations = PassPrivate::get(first.get())->translations;
    // A catalogue that translates the same key differently, "Tor" in place of "Porte".
    auto otherTranslations = std::make_shared<TranslationTable>();
    otherTranslations->setText(QStringLiteral("Gate Tor"));
    otherTranslations->insert(QStringView(u"Gate"), QStringView(u"Tor"));

    // The reference field for the comparisons below, each of which changes the element, the
    // catalogue or neither.
    const Field a = FieldPrivate::create(gate, translations);
    QCOMPARE(a, a);
    QCOMPARE(a, Field(a));
    QCOMPARE(a, FieldPrivate::create(gate, translations));
    QCOMPARE(a, FieldPrivate::create(gate, PassPrivate::get(second.get())->translations)); // equal catalogues
    QVERIFY(a != FieldPrivate::create(seat, translations));
    // The elements are the same, and the other translation alone makes the fields differ.
    QVERIFY(a != FieldPrivate::create(gate, otherTranslations));
    QVERIFY(a != FieldPrivate::create(gate, nullptr));
    QVERIFY(a != Field());
    QCOMPARE(Field(), Field());
    // An empty element without a catalogue is no different from a default field.
    QCOMPARE(FieldPrivate::create(QJsonObject(), nullptr), Field());

    Field x = a;
    Field y = FieldPrivate::create(seat, translations);
    // Called without a qualifier, so the function is found through the type of its arguments, as
    // generic code does; the member function is tried next.
    swap(x, y);
    QCOMPARE(x.key(), QStringLiteral("seat"));
    QCOMPARE(y.key(), QStringLiteral("gate"));
    x.swap(y);
    // The second swap undoes the first, so x holds its original content again.
    QCOMPARE(x, a);

    QVERIFY(!Field().isValid());
    QVERIFY(a.isValid());
    QVERIFY(first->fields().isEmpty() || first->fields().first().isValid());
}

void TestField::copiesOutliveOriginals()
{
    const auto pass = passWithPrimaryFields(QJsonArray{
            QJsonObject{ { keyKey, QStringLiteral("gate") },
                         { labelKey, QStringLiteral("Gate") },
                         { valueKey, QStringLiteral("B7") } },
            QJsonObject{ { keyKey, QStringLiteral("seat") },
                         { labelKey, QStringLiteral("Seat") },
                         { valueKey, QStringLiteral("12A") } },
    });
    QVERIFY(pass);

    // Declared outside the block below, so that they outlive the list they are filled from.
    Field copy;
    Field assigned;
    {
        QVector<Field> fields = pass->primaryFields();
        QCOMPARE(fields.size(), 2);
        copy = Field(fields.at(0));
        assigned = fields.at(1);
        // Takes its data out of the list's element after "assigned" was copied from it; the copy
        // has to remain whole, as the checks after the block show.
        Field moved(std::move(fields[1]));
        QCOMPARE(moved.label(), QStringLiteral("Place"));
        // Drops the list's fields, and "moved" goes with the end of the block, so from there on
        // only the two copies hold the data.
        fields.clear();
    }
    QCOMPARE(copy.key(), QStringLiteral("gate"));
    QCOMPARE(copy.label(), QStringLiteral("Porte"));
    QCOMPARE(copy.value(), QVariant(QStringLiteral("B7")));
    QCOMPARE(assigned.key(), QStringLiteral("seat"));
    QCOMPARE(assigned.valueDisplayString(), QStringLiteral("12A"));

    // Assigning over a field lets go of what it held and takes the other's data.
    assigned = copy;
    QCOMPARE(assigned.key(), QStringLiteral("gate"));
    // Through a reference the field can be assigned to itself without the warning compilers give
    // for the plain form.
    const Field &self = assigned;
    // An assignment that let go of the old data before taking the new would lose it here.
    assigned = self;
    QCOMPARE(assigned.label(), QStringLiteral("Porte"));
    Field target;
    target = std::move(assigned);
    QCOMPARE(target.key(), QStringLiteral("gate"));
    // Between the move and this line the field is not read, since a moved-from object is only good
    // for being assigned or destroyed.
    assigned = copy; // a moved-from field may be assigned again
    QCOMPARE(assigned.key(), QStringLiteral("gate"));
}

// A field shares its pass's catalogue: once the pass is gone it answers exactly as before.
void TestField::fieldOutlivesPass()
{
    // Set before the first answers are taken and left alone until the end, so both sets are read
    // under the same direction; the field's own alignment is centred.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The pass becomes a child of this object, so deleting the parent deletes the pass as QObject
    // ownership has it.
    auto *parent = new QObject;
    Pass *pass = Pass::fromData(
            PackageBuilder()
                    .addPassJson(QJsonObject{
                            { QStringLiteral("generic"),
                              QJsonObject{
                                      { QStringLiteral("primaryFields"),
                                        QJsonArray{ QJsonObject{
                                                { keyKey, QStringLiteral("gate") },
                                                { labelKey, QStringLiteral("Gate") },
                                                { valueKey, QStringLiteral("2012-07-22T14:25:00Z") },
                                                { QStringLiteral("changeMessage"), QStringLiteral("Now %@") },
                                                { QStringLiteral("textAlignment"),
                                                  QStringLiteral(
                                                          "PKTextAlignmentCenter") } } } } } } })
                    .addFile(QStringLiteral("en.lproj/pass.strings"),
                             "\"Gate\" = \"Porte\";\n\"Now %@\" = \"Maintenant %@\";")
                    .build(),
            parent);
    QVERIFY(pass);

    // The three ways to reach a field, by group, by key and from the full list, all lead to the
    // same element and are all kept beyond the pass.
    const Field fromGroup = pass->primaryFields().value(0);
    const Field fromLookup = pass->field(QStringLiteral("gate"));
    const Field fromAll = pass->fields().value(0);
    // Gathers the field's answers as texts, so that one comparison covers them all and a failure
    // shows which one changed.
    const auto texts = [](const Field &field) {
        return QStringList{ field.key(),
                            field.label(),
                            field.value().toDateTime().toString(Qt::ISODate),
                            field.valueDisplayString(),
                            field.changeMessage(),
                            QString::number(int(field.textAlignment())) };
    };
    const QStringList before = texts(fromGroup);
    // Makes sure that the catalogue was at work before the pass goes; otherwise the later
    // comparison could hold between two untranslated sets. Index 1 is the label, 4 the change
    // message.
    QCOMPARE(before.at(1), QStringLiteral("Porte"));
    QVERIFY(before.at(4).startsWith(QLatin1String("Maintenant ")));

    delete parent; // takes the pass with it

    // All three are compared with the answers of the first, so this also shows that they agree
    // with one another.
    for (const Field &field : { fromGroup, fromLookup, fromAll }) {
        QVERIFY(field.isValid());
        QCOMPARE(texts(field), before);
    }
    // Copies made after the pass has gone are no different.
    const Field late = fromGroup;
    QCOMPARE(texts(late), before);
    QCOMPARE(late, fromLookup);
}

// The layout direction belongs to QGuiApplication, so this test needs the main function that
// creates a GUI application.
QTEST_MAIN(TestField)

#include "tst_field.moc"
