// SPDX-License-Identifier: MIT
// Relevant locations: the list, the coordinates with their NaN default, the relevant text.

#include "packagebuilder.h"
#include "values/location_p.h"

#include <Tessera/location.h>
#include <Tessera/pass.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

const QString locationsKey = QStringLiteral("locations");
const QString relevantTextKey = QStringLiteral("relevantText");

// Packs the members into a storeCard pass, together with a translation of "Near the shop" that
// shows whether relevant text is looked up or returned raw. The caller owns the result and checks
// it for null before use.
std::unique_ptr<Pass> loadPass(const QJsonObject &members)
{
    return std::unique_ptr<Pass>(
            Pass::fromData(PackageBuilder()
                                   .addPassJson(passJsonOfStyle(QStringLiteral("storeCard"), members))
                                   .addFile(QStringLiteral("en.lproj/pass.strings"),
                                            "\"Near the shop\" = \"Pres du magasin\";")
                                   .build()));
}

// The quiet NaN of the coordinates' default, bit for bit.
bool isDefaultNaN(double value)
{
    // Copying the bytes reads the bits without breaking the aliasing rules, as a pointer cast
    // would.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    // NaN equals nothing, so a comparison of doubles cannot test for it, and std::isnan would
    // accept any sign or payload. This pattern is a clear sign bit, eleven exponent bits set and
    // the top bit of the fraction set.
    return bits == Q_UINT64_C(0x7FF8000000000000);
}

// Any name other than the first two reads the altitude, so callers must pass one of the three
// names in lower case.
double coordinate(const Location &location, const QString &member)
{
    if (member == QLatin1String("latitude"))
        return location.latitude();
    if (member == QLatin1String("longitude"))
        return location.longitude();
    return location.altitude();
}

// A QVERIFY that fails here returns from this helper only. Qt Test still records the failure, but
// the calling test goes on.
void verifyEmpty(const Location &location)
{
    QVERIFY(isDefaultNaN(location.latitude()));
    QVERIFY(isDefaultNaN(location.longitude()));
    QVERIFY(isDefaultNaN(location.altitude()));
    QVERIFY(location.relevantText().isEmpty());
}

} // namespace

// Most tests write JSON into a package, load it with loadPass and read the locations back, so they
// cover the whole way from file to getter. defaultAndConstructed skips the package and builds
// locations directly, and copiesOutliveOriginalsAndPass is about who keeps the data alive.
class TestLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coordinates_data();
    void coordinates();
    void relevantText_data();
    void relevantText();
    void list_data();
    void list();
    void defaultAndConstructed();
    void copiesOutliveOriginalsAndPass();
};

void TestLocation::coordinates_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<double>("expected"); // NaN: the default

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ten rows for each of the three members, plus the capitalised one below, make 31. The name is
    // part of the row's title, so a failure tells which coordinate broke.
    for (const char *member : { "latitude", "longitude", "altitude" }) {
        const QString name = QString::fromLatin1(member);
        QTest::addRow("%s 48.1", member) << name << QJsonValue(48.1) << 48.1;
        QTest::addRow("%s -122.0301", member) << name << QJsonValue(-122.0301) << -122.0301;
        // Zero is a real coordinate and must not be taken for a missing one, which would read as
        // NaN.
        QTest::addRow("%s 0", member) << name << QJsonValue(0) << 0.0;
        QTest::addRow("%s whole number", member) << name << QJsonValue(7) << 7.0;
        // Values are not held to the range of degrees: 1e300 comes back as it is.
        QTest::addRow("%s out of the earth's range", member) << name << QJsonValue(1e300) << 1e300;
        // Text is not converted, even when it spells a number; only a JSON number counts.
        QTest::addRow("%s as text", member) << name << QJsonValue(QStringLiteral("48.1")) << nan;
        QTest::addRow("%s boolean", member) << name << QJsonValue(true) << nan;
        QTest::addRow("%s null", member) << name << QJsonValue(QJsonValue::Null) << nan;
        QTest::addRow("%s array", member) << name << QJsonValue(QJsonArray{ 48.1 }) << nan;
        // Undefined is a marker for the test function, which then leaves the member out of the
        // object.
        QTest::addRow("%s missing", member) << name << QJsonValue(QJsonValue::Undefined) << nan;
    }
    // Keys are matched by case, so the getter for latitude must still give the default.
    QTest::newRow("Latitude, capitalised") << QStringLiteral("Latitude") << QJsonValue(48.1) << nan;
}

void TestLocation::coordinates()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(double, expected);

    // The text is there in every row, so the object is never empty, even when the coordinate is
    // missing.
    QJsonObject object{ { relevantTextKey, QStringLiteral("here") } };
    if (!value.isUndefined())
        object.insert(member, value);
    const auto pass = loadPass(QJsonObject{ { locationsKey, QJsonArray{ object } } });
    QVERIFY(pass);
    const QVector<Location> locations = pass->locations();
    QCOMPARE(locations.size(), 1);

    // The row "Latitude" has to be read through the getter for "latitude"; the other names are
    // already in lower case.
    const QString readAs = member.toLower();
    const double actual = coordinate(locations.at(0), readAs);
    // NaN rows check the exact bits, which is stricter than being some NaN. The other rows use
    // QCOMPARE, which allows doubles a tiny relative difference.
    if (std::isnan(expected)) {
        QVERIFY(isDefaultNaN(actual));
        QVERIFY(actual != actual); // NaN is unequal even to itself
    } else {
        QCOMPARE(actual, expected);
    }
    // The other two coordinates are untouched by this member.
    for (const QString &other :
         { QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("altitude") }) {
        if (other != readAs)
            QVERIFY(isDefaultNaN(coordinate(locations.at(0), other)));
    }
}

void TestLocation::relevantText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");

    // The spaces at both ends must survive, so the text is not trimmed.
    QTest::newRow("text") << QJsonValue(QStringLiteral(" Store nearby "))
                          << QStringLiteral(" Store nearby ");
    // loadPass packs a translation for exactly this text, yet the untranslated text is expected.
    QTest::newRow("not translated")
            << QJsonValue(QStringLiteral("Near the shop")) << QStringLiteral("Near the shop");
    // A number is not turned into "5". QCOMPARE treats null and empty strings as equal, so this
    // row does not tell them apart.
    QTest::newRow("number") << QJsonValue(5) << QString();
    QTest::newRow("object") << QJsonValue(QJsonObject{ { QStringLiteral("en"), QStringLiteral("x") } })
                            << QString();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
}

void TestLocation::relevantText()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);

    QJsonObject object{ { QStringLiteral("latitude"), 1.5 } };
    if (!value.isUndefined())
        object.insert(relevantTextKey, value);
    const auto pass = loadPass(QJsonObject{ { locationsKey, QJsonArray{ object } } });
    QVERIFY(pass);
    // value(0) gives a default Location for an empty list, where at(0) would be out of range.
    QCOMPARE(pass->locations().value(0).relevantText(), expected);
}

void TestLocation::list_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QVector<double>>("latitudes"); // NaN for a location over an empty object

    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto at = [](double latitude) {
        return QJsonObject{ { QStringLiteral("latitude"), latitude } };
    };

    QTest::newRow("in array order")
            << QJsonObject{ { locationsKey, QJsonArray{ at(1), at(2), at(3) } } }
            << QVector<double>{ 1, 2, 3 };
    QTest::newRow("missing") << QJsonObject() << QVector<double>();
    QTest::newRow("empty array") << QJsonObject{ { locationsKey, QJsonArray() } } << QVector<double>();
    // A lone object is not taken as a list of one.
    QTest::newRow("an object") << QJsonObject{ { locationsKey, at(1) } } << QVector<double>();
    QTest::newRow("no fallback member")
            << QJsonObject{ { QStringLiteral("location"), at(1) } } << QVector<double>();
    // Five elements give five locations, so positions match the array. Only the second has a
    // latitude; the nested array is not flattened, so its 3 never shows up.
    QTest::newRow("elements that are not objects kept") << QJsonObject{
        { locationsKey, QJsonArray{ 5, at(2), QStringLiteral("x"), QJsonValue(), QJsonArray{ at(3) } } }
    } << QVector<double>{ nan, 2, nan, nan, nan };
    // Only the top level of the pass is searched for the list.
    QTest::newRow("inside the style object ignored") << QJsonObject{
        { QStringLiteral("storeCard"), QJsonObject{ { locationsKey, QJsonArray{ at(1) } } } }
    } << QVector<double>();
}

void TestLocation::list()
{
    QFETCH(QJsonObject, members);
    QFETCH(QVector<double>, latitudes);

    const auto pass = loadPass(members);
    QVERIFY(pass);
    const QVector<Location> locations = pass->locations();
    // The sizes must match before the loop, because it uses the same index for both lists.
    // QCOMPARE leaves the function if they differ.
    QCOMPARE(locations.size(), latitudes.size());
    for (int i = 0; i < locations.size(); ++i) {
        // NaN stands for a wholly empty location, so the text and the other coordinates are
        // checked as well.
        if (std::isnan(latitudes.at(i)))
            verifyEmpty(locations.at(i));
        else
            QCOMPARE(locations.at(i).latitude(), latitudes.at(i));
    }
}

void TestLocation::defaultAndConstructed()
{
    verifyEmpty(Location());

    QVERIFY(!Location().isValid());
    const Location location =
            LocationPrivate::create(QJsonObject{ { QStringLiteral("latitude"), 37.33182 },
                                                 { QStringLiteral("longitude"), -122.03118 },
                                                 { QStringLiteral("altitude"), 12 },
                                                 { relevantTextKey, QStringLiteral("Store nearby") } });
    QVERIFY(location.isValid());
    // Latitude and longitude are both needed for a valid location; either one alone is not enough.
    QVERIFY(!LocationPrivate::create(QJsonObject{ { QStringLiteral("latitude"), 37.3 } }).isValid());
    QVERIFY(!LocationPrivate::create(QJsonObject{ { QStringLiteral("longitude"), 37.3 } }).isValid());
    QCOMPARE(location, Location(location));
    // The first comparison is with a copy, which might share its data. This one is built
    // separately, so equality must come from the values.
    QCOMPARE(location,
             LocationPrivate::create(QJsonObject{ { QStringLiteral("latitude"), 37.33182 },
                                                  { QStringLiteral("longitude"), -122.03118 },
                                                  { QStringLiteral("altitude"), 12 },
                                                  { relevantTextKey, QStringLiteral("Store nearby") } }));
    QVERIFY(location != Location());
    Location copy = location;
    Location other;
    // After the swap copy holds the default and other the full location, while the original stays
    // unchanged for the checks below.
    swap(copy, other);
    QVERIFY(!copy.isValid());
    QCOMPARE(other, location);
    QCOMPARE(location.latitude(), 37.33182);
    QCOMPARE(location.longitude(), -122.03118);
    QCOMPARE(location.altitude(), 12.0);
    QCOMPARE(location.relevantText(), QStringLiteral("Store nearby"));

    // Built from its values, as the pass store rebuilds one, it equals the one read.
    const Location built(37.33182, -122.03118, 12, QStringLiteral("Store nearby"));
    QCOMPARE(built, location);
    QCOMPARE(built.altitude(), 12.0);
    // Only the text differs here, so it must take part in the comparison.
    QVERIFY(built != Location(37.33182, -122.03118, 12));
    const Location noAltitude(37.3, -122.0);
    QVERIFY(noAltitude.isValid());
    QVERIFY(isDefaultNaN(noAltitude.altitude()));
    // Both sides have NaN as altitude, so equality has to treat two missing coordinates as equal,
    // which a plain == on the doubles would not.
    QCOMPARE(noAltitude,
             LocationPrivate::create(QJsonObject{ { QStringLiteral("latitude"), 37.3 },
                                                  { QStringLiteral("longitude"), -122.0 } }));
    // A NaN handed in counts as a missing coordinate: the location is invalid, reads back the
    // default bits and equals one read without a latitude.
    const Location notANumber(std::nan(""), -122.0);
    QVERIFY(!notANumber.isValid());
    QVERIFY(isDefaultNaN(notANumber.latitude()));
    QCOMPARE(notANumber,
             LocationPrivate::create(QJsonObject{ { QStringLiteral("longitude"), -122.0 } }));
}

// A location needs nothing from its pass, and its data lives until the last copy is gone.
void TestLocation::copiesOutliveOriginalsAndPass()
{
    auto pass = loadPass(QJsonObject{
            { locationsKey,
              QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 48.1 },
                                       { relevantTextKey, QStringLiteral("Near the shop") } },
                          QJsonObject{ { QStringLiteral("longitude"), 11.5 } } } } });
    QVERIFY(pass);

    // These are declared outside the block so that they outlive both the list and the pass.
    Location copy;
    Location assigned;
    {
        QVector<Location> locations = pass->locations();
        QCOMPARE(locations.size(), 2);
        // Copies into a temporary and assigns from that, while the next line assigns straight from
        // the list element.
        copy = Location(locations.at(0));
        assigned = locations.at(1);
        // The move empties a list element that assigned was copied from a line earlier; assigned
        // must still give 11.5 at the end.
        Location moved(std::move(locations[1]));
        QCOMPARE(moved.longitude(), 11.5);
    }
    // The list went with the block and now the pass goes too, so the checks below read data that
    // only the copies can be holding.
    pass.reset();

    QCOMPARE(copy.latitude(), 48.1);
    QCOMPARE(copy.relevantText(), QStringLiteral("Near the shop"));
    QVERIFY(isDefaultNaN(copy.longitude()));
    QCOMPARE(assigned.longitude(), 11.5);

    assigned = copy;
    QCOMPARE(assigned.latitude(), 48.1);
    const Location &self = assigned;
    // self names the same object, so this is a self-assignment, which must not drop the data
    // before taking it over again.
    assigned = self;
    QCOMPARE(assigned.relevantText(), QStringLiteral("Near the shop"));
    Location target;
    target = std::move(assigned);
    QCOMPARE(target.latitude(), 48.1);
    // After the move assigned is only written to, not read: a moved-from location must accept a
    // new value and work again.
    assigned = copy;
    QCOMPARE(assigned.latitude(), 48.1);
}

// QTEST_MAIN picks the application class from the Qt modules the test is built with. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLocation)

#include "tst_location.moc"
