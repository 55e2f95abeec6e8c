// SPDX-License-Identifier: MIT
// Semantic tags of a pass and of its fields: each kind of tag converted, mistyped and
// unknown tags left out, translation, and the typed accessors of travel and events.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/semantictags.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Builds an event ticket in memory and opens it. The first argument becomes the pass's own
// semantics, the second that of its single primary field, "seat". The caller owns the result; each
// test checks it for null before using it.
std::unique_ptr<Pass> passWithSemantics(const QJsonObject &semantics,
                                        const QJsonObject &fieldSemantics = QJsonObject())
{
    // By default the field carries an empty semantics object, so a test that looks only at the
    // pass's tags need not pass the second argument.
    const QJsonObject field{ { QStringLiteral("key"), QStringLiteral("seat") },
                             { QStringLiteral("value"), QStringLiteral("12C") },
                             { QStringLiteral("semantics"), fieldSemantics } };
    const QJsonObject eventTicket{ { QStringLiteral("primaryFields"), QJsonArray{ field } } };
    QJsonObject members{ { QStringLiteral("semantics"), semantics } };
    // The style's dictionary goes in after the helper has run: QJsonObject::insert replaces the
    // value of a key that is already there, so the pass ends up with the one that holds the "seat"
    // field.
    QJsonObject passJson = passJsonOfStyle(QStringLiteral("eventTicket"), members);
    passJson.insert(QStringLiteral("eventTicket"), eventTicket);
    // The strings file is what the translation checks rest on: "Main hall" becomes "Grand hall"
    // and "Jazz" becomes "Le jazz". A text without an entry, such as "Solo" or "Gala", is expected
    // back as it was.
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJson)
                    .addFile(QStringLiteral("en.lproj/pass.strings"),
                             "\"Main hall\" = \"Grand hall\";\n\"Jazz\" = \"Le jazz\";")
                    .build()));
}

// Expected dates are written in UTC. QDateTime compares moments, so 17:00 here equals a tag read
// as 19:00 at +02:00, whatever time zone the test runs in.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

// Each test builds its own pass and keeps nothing in the object, so the tests can run alone or in
// another order. conversion() goes through the generic lookup, one tag per row; the accessor tests
// read the same kind of tags through typed methods; the last two tests cover where tags belong and
// what is left when there are none.
class TestSemanticTags : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data();
    void conversion();
    void travelAccessors();
    void eventAccessors();
    void fieldSemantics();
    void absent();
};

// Each row gives one tag, the JSON put into the pass and the variant that tag() must return. QTest
// runs conversion() once for each row, with a fresh pass.
void TestSemanticTags::conversion_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QVariant>("expected"); // invalid: left out

    // The text has an entry in the strings file, so it comes out as "Grand hall".
    QTest::newRow("text, translated") << "venueRoom" << QJsonValue(QStringLiteral("Main hall"))
                                      << QVariant(QStringLiteral("Grand hall"));
    // "Jazz" has an entry too, but a code must stay as it is: the row fails if codes are ever sent
    // through the strings table like texts.
    QTest::newRow("code, not translated") << "airlineCode" << QJsonValue(QStringLiteral("Jazz"))
                                          << QVariant(QStringLiteral("Jazz"));
    // No conversion between JSON types: 12 does not become the text "12".
    QTest::newRow("text given a number") << "venueName" << QJsonValue(12) << QVariant();
    // JSON numbers are doubles, so the expected variant holds 5400.0 and not an int.
    QTest::newRow("number") << "duration" << QJsonValue(5400) << QVariant(5400.0);
    // The text would parse as 533, but a number tag takes only a JSON number.
    QTest::newRow("number given as text")
            << "flightNumber" << QJsonValue(QStringLiteral("533")) << QVariant();
    QTest::newRow("boolean") << "silenceRequested" << QJsonValue(true) << QVariant(true);
    // Likewise the word "true" is a text, not a boolean.
    QTest::newRow("boolean given as text")
            << "tailgatingAllowed" << QJsonValue(QStringLiteral("true")) << QVariant();
    // 19:00 at two hours ahead of UTC is 17:00 UTC.
    QTest::newRow("date with offset")
            << "eventStartDate" << QJsonValue(QStringLiteral("2024-10-04T19:00:00+02:00"))
            << QVariant(utc(2024, 10, 4, 17, 0));
    // The missing seconds count as zero. 20:21 at eight hours behind UTC is 28:21, that is 04:21
    // UTC on the next day, the 23rd.
    QTest::newRow("date without seconds")
            << "eventEndDate" << QJsonValue(QStringLiteral("1995-11-22T20:21-08:00"))
            << QVariant(utc(1995, 11, 23, 4, 21));
    // A text that does not parse leaves the tag out; it is not kept as an invalid date.
    QTest::newRow("date that is none")
            << "eventEndDate" << QJsonValue(QStringLiteral("tomorrow")) << QVariant();
    // The offset has no colon and the time no seconds. It still reads as 19:00 less two hours,
    // 17:00 UTC.
    QTest::newRow("date with a compact offset")
            << "venueDoorsOpenDate" << QJsonValue(QStringLiteral("2024-10-04T19:00+0200"))
            << QVariant(utc(2024, 10, 4, 17, 0));
    // Read as a field's value is: an hour alone or a space makes no date, on either major.
    QTest::newRow("date with an hour alone")
            << "eventStartDate" << QJsonValue(QStringLiteral("2024-10-09T17+01:00")) << QVariant();
    // Date, time and zone are complete here; only the space in place of the "T" makes the text
    // unacceptable.
    QTest::newRow("date with a space")
            << "eventStartDate" << QJsonValue(QStringLiteral("2024-10-09 17:00:00Z")) << QVariant();
    // A list is filtered element by element and keeps its order: "Jazz" is translated, 4 is
    // dropped, and "Solo" has no translation and stays.
    QTest::newRow("texts, translated, non-texts skipped")
            << "performerNames"
            << QJsonValue(QJsonArray{ QStringLiteral("Jazz"), 4, QStringLiteral("Solo") })
            << QVariant(QStringList{ QStringLiteral("Le jazz"), QStringLiteral("Solo") });
    // The digits stay text, and the result is a string list even for one identifier.
    QTest::newRow("identifiers") << "artistIDs"
                                 << QJsonValue(QJsonArray{ QStringLiteral("984117861") })
                                 << QVariant(QStringList{ QStringLiteral("984117861") });
    // An object where a list belongs leaves the tag out; it does not give an empty list.
    QTest::newRow("list given an object") << "artistIDs" << QJsonValue(QJsonObject()) << QVariant();
    // Only the known members are copied, so "extra" does not reach the map.
    QTest::newRow("location") << "venueLocation"
                              << QJsonValue(QJsonObject{ { QStringLiteral("latitude"), 51.5 },
                                                         { QStringLiteral("longitude"), 0.25 },
                                                         { QStringLiteral("extra"), 1 } })
                              << QVariant(QVariantMap{ { QStringLiteral("latitude"), 51.5 },
                                                       { QStringLiteral("longitude"), 0.25 } });
    // Half a position is of no use, so the whole tag goes, not just the missing half.
    QTest::newRow("location without longitude")
            << "venueLocation" << QJsonValue(QJsonObject{ { QStringLiteral("latitude"), 51.5 } })
            << QVariant();
    // The latitude is the text "1", which is not converted. The good longitude does not save the
    // tag.
    QTest::newRow("location with text coordinates")
            << "departureLocation"
            << QJsonValue(QJsonObject{ { QStringLiteral("latitude"), QStringLiteral("1") },
                                       { QStringLiteral("longitude"), 2 } })
            << QVariant();
    // Unlike a location, a name survives a mistyped part: "nickname" is dropped and "givenName"
    // stays.
    QTest::newRow("person name, non-text parts skipped")
            << "passengerName"
            << QJsonValue(QJsonObject{ { QStringLiteral("givenName"), QStringLiteral("Ana") },
                                       { QStringLiteral("nickname"), 3 } })
            << QVariant(QVariantMap{ { QStringLiteral("givenName"), QStringLiteral("Ana") } });
    // The amount is passed on as text, which keeps the trailing zero of "42.50"; as a number it
    // would be 42.5.
    QTest::newRow("currency amount as text")
            << "totalPrice"
            << QJsonValue(QJsonObject{ { QStringLiteral("amount"), QStringLiteral("42.50") },
                                       { QStringLiteral("currencyCode"), QStringLiteral("EUR") } })
            << QVariant(QVariantMap{ { QStringLiteral("amount"), QStringLiteral("42.50") },
                                     { QStringLiteral("currencyCode"), QStringLiteral("EUR") } });
    // A numeric amount is turned into text, so callers find one type in either case. 21.75 is
    // exact in binary, so the text has no rounding digits.
    QTest::newRow("currency amount as number")
            << "balance"
            << QJsonValue(QJsonObject{ { QStringLiteral("amount"), 21.75 },
                                       { QStringLiteral("currencyCode"), QStringLiteral("USD") } })
            << QVariant(QVariantMap{ { QStringLiteral("amount"), QStringLiteral("21.75") },
                                     { QStringLiteral("currencyCode"), QStringLiteral("USD") } });
    // An amount without its currency says nothing, so the tag is left out whole.
    QTest::newRow("currency amount without code")
            << "totalPrice"
            << QJsonValue(QJsonObject{ { QStringLiteral("amount"), QStringLiteral("1") } })
            << QVariant();
    // Filtering happens at two levels: the text "stray" is dropped from the list, and the numeric
    // seatNumber from the one seat that remains, which keeps its row "3".
    QTest::newRow("seats, non-objects skipped")
            << "seats"
            << QJsonValue(QJsonArray{ QJsonObject{ { QStringLiteral("seatRow"), QStringLiteral("3") },
                                                   { QStringLiteral("seatNumber"), 5 } },
                                      QStringLiteral("stray") })
            << QVariant(QVariantList{ QVariantMap{ { QStringLiteral("seatRow"), QStringLiteral("3") } } });
    // The value is well typed; the tag's name alone keeps it out.
    QTest::newRow("unknown tag") << "favouriteColour" << QJsonValue(QStringLiteral("blue"))
                                 << QVariant();
}

void TestSemanticTags::conversion()
{
    QFETCH(QString, tag);
    QFETCH(QJsonValue, json);
    QFETCH(QVariant, expected);

    // "eventName" rides along in every row as a control: a refused tag must not take its neighbour
    // with it. No row may use that name for its own tag, or the two would share a key.
    const std::unique_ptr<Pass> pass = passWithSemantics(
            QJsonObject{ { tag, json }, { QStringLiteral("eventName"), QStringLiteral("Gala") } });
    QVERIFY(pass);
    const SemanticTags semantics = pass->semantics();
    // For a tag that was left out, tag() must return an invalid variant, which is what the
    // QVariant() rows compare with.
    QCOMPARE(semantics.tag(tag), expected);
    // The whole map is compared, so a tag that slipped in fails the row even where the lookup
    // above is right.
    QVariantMap expectedMap{ { QStringLiteral("eventName"), QStringLiteral("Gala") } };
    // An invalid variant must not be inserted: it would still add the key, and the map of a
    // refused tag has none.
    if (expected.isValid())
        expectedMap.insert(tag, expected);
    QCOMPARE(semantics.tags(), expectedMap);
    QVERIFY(!semantics.isEmpty());
}

// Reads one flight through the typed accessors, among them those that combine several tags or fall
// back from one tag to another. Some tags are left out on purpose, to show what an accessor
// returns then.
void TestSemanticTags::travelAccessors()
{
    const QJsonObject semantics{
        { QStringLiteral("airlineCode"), QStringLiteral("EX") },
        { QStringLiteral("flightCode"), QStringLiteral("EX123") },
        { QStringLiteral("flightNumber"), 123 },
        { QStringLiteral("departureAirportCode"), QStringLiteral("LIS") },
        { QStringLiteral("destinationAirportCode"), QStringLiteral("OPO") },
        { QStringLiteral("departureGate"), QStringLiteral("B22") },
        { QStringLiteral("destinationTerminal"), QStringLiteral("1") },
        { QStringLiteral("departureLocation"),
          QJsonObject{ { QStringLiteral("latitude"), 38.77 }, { QStringLiteral("longitude"), -9.13 } } },
        { QStringLiteral("originalDepartureDate"), QStringLiteral("2025-06-14T07:35:00Z") },
        { QStringLiteral("currentDepartureDate"), QStringLiteral("2025-06-14T08:05:00Z") },
        { QStringLiteral("originalArrivalDate"), QStringLiteral("2025-06-14T08:40:00Z") },
        { QStringLiteral("passengerName"),
          QJsonObject{ { QStringLiteral("familyName"), QStringLiteral("Silva") },
                       { QStringLiteral("givenName"), QStringLiteral("Ana") },
                       { QStringLiteral("namePrefix"), QStringLiteral("Dr") } } },
        { QStringLiteral("seats"),
          QJsonArray{ QJsonObject{ { QStringLiteral("seatNumber"), QStringLiteral("14A") } } } },
    };
    const std::unique_ptr<Pass> pass = passWithSemantics(semantics);
    QVERIFY(pass);
    const SemanticTags tags = pass->semantics();
    QCOMPARE(tags.airlineCode(), QStringLiteral("EX"));
    QCOMPARE(tags.flightCode(), QStringLiteral("EX123"));
    QCOMPARE(tags.flightNumber(), 123);
    QCOMPARE(tags.departureAirportCode(), QStringLiteral("LIS"));
    QCOMPARE(tags.destinationAirportCode(), QStringLiteral("OPO"));
    QCOMPARE(tags.departureGate(), QStringLiteral("B22"));
    QCOMPARE(tags.destinationTerminal(), QStringLiteral("1"));
    QVERIFY(tags.departureLocation().isValid());
    QCOMPARE(tags.departureLocation().longitude(), -9.13);
    // There is no destinationLocation tag, so the coordinate is invalid and not 0,0, which would
    // be a real place.
    QVERIFY(!tags.destinationLocation().isValid());
    // The current date where the departure moved, the original where it did not.
    QCOMPARE(tags.departureDate(), utc(2025, 6, 14, 8, 5));
    // No current arrival date is given, so the original one, 08:40, is returned.
    QCOMPARE(tags.arrivalDate(), utc(2025, 6, 14, 8, 40));
    // Boarding has no tag here, and no other date stands in for it.
    QVERIFY(!tags.boardingDate().isValid());
    // The accessor sets the order, prefix, given name, family name, and joins them with spaces;
    // the JSON object lists the family name first.
    QCOMPARE(tags.passengerName(), QStringLiteral("Dr Ana Silva"));
    QCOMPARE(tags.seats().size(), 1);
    // A seat is a variant map under the tag's own member names, so it is read by key.
    QCOMPARE(tags.seats().first().toMap().value(QStringLiteral("seatNumber")).toString(),
             QStringLiteral("14A"));
}

// The same for an event, where texts also pass through the pass's translations: "Jazz" is both the
// event's name and a performer's, and both must come out as "Le jazz".
void TestSemanticTags::eventAccessors()
{
    const QJsonObject semantics{
        { QStringLiteral("eventName"), QStringLiteral("Jazz") },
        { QStringLiteral("eventType"), QStringLiteral("PKEventTypeLivePerformance") },
        { QStringLiteral("venueName"), QStringLiteral("The Stadium") },
        { QStringLiteral("performerNames"),
          QJsonArray{ QStringLiteral("Jazz"), QStringLiteral("Solo") } },
        { QStringLiteral("eventStartDate"), QStringLiteral("2024-10-08T22:00:00Z") },
        { QStringLiteral("updatedEventStartDate"), QStringLiteral("2024-10-08T22:30:00Z") },
        { QStringLiteral("eventEndDate"), QStringLiteral("2024-10-09T01:00:00Z") },
        { QStringLiteral("totalPrice"),
          QJsonObject{ { QStringLiteral("amount"), QStringLiteral("42.50") },
                       { QStringLiteral("currencyCode"), QStringLiteral("EUR") } } },
    };
    const std::unique_ptr<Pass> pass = passWithSemantics(semantics);
    QVERIFY(pass);
    const SemanticTags tags = pass->semantics();
    QCOMPARE(tags.eventName(), QStringLiteral("Le jazz"));
    QCOMPARE(tags.eventType(), QStringLiteral("PKEventTypeLivePerformance"));
    QCOMPARE(tags.venueName(), QStringLiteral("The Stadium"));
    QCOMPARE(tags.performerNames(), (QStringList{ QStringLiteral("Le jazz"), QStringLiteral("Solo") }));
    // The updated start, 22:30, wins over the original 22:00, which is in the pass as well.
    QCOMPARE(tags.eventStartDate(), utc(2024, 10, 8, 22, 30));
    QCOMPARE(tags.eventEndDate(), utc(2024, 10, 9, 1, 0));
    // The price is one tag but has two accessors; the amount stays text, as in the conversion
    // rows.
    QCOMPARE(tags.totalPriceAmount(), QStringLiteral("42.50"));
    QCOMPARE(tags.totalPriceCurrencyCode(), QStringLiteral("EUR"));
}

void TestSemanticTags::fieldSemantics()
{
    const std::unique_ptr<Pass> pass = passWithSemantics(
            QJsonObject{ { QStringLiteral("eventName"), QStringLiteral("Gala") } },
            QJsonObject{ { QStringLiteral("seats"),
                           QJsonArray{ QJsonObject{
                                   { QStringLiteral("seatNumber"), QStringLiteral("12C") } } } } });
    QVERIFY(pass);
    // "seat" is the key of the one primary field that passWithSemantics() writes.
    const SemanticTags fieldTags = pass->field(QStringLiteral("seat")).semantics();
    QCOMPARE(fieldTags.seats().size(), 1);
    QVERIFY(fieldTags.eventName().isEmpty()); // the pass's tags stay the pass's
    // The two sets differ in content: a seat in one, an event name in the other.
    QVERIFY(fieldTags != pass->semantics());
    // Asking the field a second time gives an equal set, so comparison goes by the tags held.
    QCOMPARE(pass->field(QStringLiteral("seat")).semantics(), fieldTags);
}

void TestSemanticTags::absent()
{
    // Built directly, not through passWithSemantics(), which would write a semantics object, if an
    // empty one.
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"))).build()));
    QVERIFY(pass);
    QVERIFY(pass->semantics().isEmpty());
    QVERIFY(pass->semantics().tags().isEmpty());
    // A missing number reads as 0. A caller who must tell it from a real 0 can ask tag(), which
    // returns an invalid variant for a tag that is not there.
    QCOMPARE(pass->semantics().flightNumber(), 0);
    QVERIFY(!pass->semantics().venueLocation().isValid());
    QVERIFY(SemanticTags().isEmpty());
    // Only tags that are documented and well typed count.
    const std::unique_ptr<Pass> mistyped =
            passWithSemantics(QJsonObject{ { QStringLiteral("eventName"), 3 },
                                           { QStringLiteral("unknownTag"), QStringLiteral("x") } });
    QVERIFY(mistyped);
    // Both tags are in the JSON, one with a number for a text and one unknown. Emptiness is judged
    // after they are left out, and neither keeps the pass from opening.
    QVERIFY(mistyped->semantics().isEmpty());
}

// Supplies main(), which creates the application object and runs the slots. The class is declared
// in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestSemanticTags)

#include "tst_semantictags.moc"
