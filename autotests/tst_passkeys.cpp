// SPDX-License-Identifier: MIT
// The keys of newer passes: NFC, beacons, store identifiers, flags, free-form user data,
// and the field-level row and data detectors.

#include "packagebuilder.h"

#include <Tessera/pass.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Builds a store card from the given top-level keys and loads it. The caller owns the result and
// must check it for null. A non-empty field becomes the single back field, and the whole storeCard
// object is replaced to hold it.
std::unique_ptr<Pass> loadPass(const QJsonObject &members, const QJsonObject &field = QJsonObject())
{
    QJsonObject passJson = passJsonOfStyle(QStringLiteral("storeCard"), members);
    // Without a field the style object stays as the helper made it, so tests of top-level keys
    // need not care about fields.
    if (!field.isEmpty())
        passJson.insert(QStringLiteral("storeCard"),
                        QJsonObject{ { QStringLiteral("backFields"), QJsonArray{ field } } });
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder().addPassJson(passJson).build()));
}

// Shared by the rows and the check in beacons(), so the parsed value is compared with the same
// text that went in.
const QString beaconUuid = QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");

} // namespace

// The tests feed well-formed, missing and wrongly typed values through loadPass(). Bad values must
// not stop the pass from loading; they fall back to a default or are skipped.
class TestPassKeys : public QObject
{
    Q_OBJECT

private slots:
    void nfc_data();
    void nfc();
    void beacons_data();
    void beacons();
    void storeIdentifiers_data();
    void storeIdentifiers();
    void freeFormAndFlags();
    void fieldKeys_data();
    void fieldKeys();
};

void TestPassKeys::nfc_data()
{
    // Held as a QJsonValue, not an object, so that rows can also pass a text or leave the key out.
    QTest::addColumn<QJsonValue>("nfc");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("authentication");

    QTest::newRow("full") << QJsonValue(
            QJsonObject{ { QStringLiteral("message"), QStringLiteral("m") },
                         { QStringLiteral("encryptionPublicKey"), QStringLiteral("MDkw") },
                         { QStringLiteral("requiresAuthentication"), true } })
                          << true << "MDkw" << true;
    QTest::newRow("message only") << QJsonValue(
            QJsonObject{ { QStringLiteral("message"), QStringLiteral("m") } })
                                  << true << "" << false;
    // A missing message makes the NFC data invalid, but the other keys are still read:
    // authentication stays true.
    QTest::newRow("no message") << QJsonValue(
            QJsonObject{ { QStringLiteral("requiresAuthentication"), true } })
                                << false << "" << true;
    QTest::newRow("not an object") << QJsonValue(QStringLiteral("m")) << false << "" << false;
    // Undefined marks an absent key; nfc() then leaves it out of the pass.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << "" << false;
}

void TestPassKeys::nfc()
{
    QFETCH(QJsonValue, nfc);
    QFETCH(bool, valid);
    QFETCH(QString, key);
    QFETCH(bool, authentication);

    QJsonObject members;
    if (!nfc.isUndefined())
        members.insert(QStringLiteral("nfc"), nfc);
    const std::unique_ptr<Pass> pass = loadPass(members);
    QVERIFY(pass);
    QCOMPARE(pass->nfc().isValid(), valid);
    QCOMPARE(pass->nfc().encryptionPublicKey(), key);
    QCOMPARE(pass->nfc().requiresAuthentication(), authentication);
    // Whatever is not an object must equal a default Nfc. The object without a message is invalid
    // too, yet it differs from the default because its flag was read.
    QCOMPARE(pass->nfc() == Nfc(), !nfc.isObject());
}

// Identifiers are whole numbers from 0 to 65535, and -1 reports one that is absent or unusable. A
// bad identifier does not invalidate the beacon; validity hangs on the UUID.
void TestPassKeys::beacons_data()
{
    QTest::addColumn<QJsonObject>("beacon");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");

    // Takes both ends of the range. The 0 also shows that a real zero is kept apart from the -1
    // for absent.
    QTest::newRow("full") << QJsonObject{ { QStringLiteral("proximityUUID"), beaconUuid },
                                          { QStringLiteral("major"), 0 },
                                          { QStringLiteral("minor"), 65535 } }
                          << true << 0 << 65535;
    QTest::newRow("identifiers absent")
            << QJsonObject{ { QStringLiteral("proximityUUID"), beaconUuid } } << true << -1 << -1;
    // 65536 is one past the top and -1 one below the bottom; neither is clamped or wrapped to a
    // valid number.
    QTest::newRow("identifiers out of range")
            << QJsonObject{ { QStringLiteral("proximityUUID"), beaconUuid },
                            { QStringLiteral("major"), 65536 },
                            { QStringLiteral("minor"), -1 } }
            << true << -1 << -1;
    // 1.5 is dropped, not rounded down to 1.
    QTest::newRow("fractional identifier")
            << QJsonObject{ { QStringLiteral("proximityUUID"), beaconUuid },
                            { QStringLiteral("major"), 1.5 } }
            << true << -1 << -1;
    QTest::newRow("identifier as text")
            << QJsonObject{ { QStringLiteral("proximityUUID"), beaconUuid },
                            { QStringLiteral("minor"), QStringLiteral("7") } }
            << true << -1 << -1;
    // The major identifier 2 is still reported although the beacon is invalid, so callers have to
    // ask isValid() first.
    QTest::newRow("no UUID") << QJsonObject{ { QStringLiteral("major"), 2 } } << false << 2 << -1;
    QTest::newRow("unreadable UUID")
            << QJsonObject{ { QStringLiteral("proximityUUID"), QStringLiteral("not-a-uuid") } }
            << false << -1 << -1;
}

void TestPassKeys::beacons()
{
    QFETCH(QJsonObject, beacon);
    QFETCH(bool, valid);
    QFETCH(int, major);
    QFETCH(int, minor);

    // The text is added to every row, which shows that it is read even when the UUID or the
    // identifiers are not usable.
    QJsonObject withText = beacon;
    withText.insert(QStringLiteral("relevantText"), QStringLiteral("Near the till"));
    // The number 5 is the second element. It keeps its place in the list, so positions in
    // beacons() match those in the JSON.
    const std::unique_ptr<Pass> pass =
            loadPass({ { QStringLiteral("beacons"), QJsonArray{ withText, 5 } } });
    QVERIFY(pass);
    const QVector<Beacon> beacons = pass->beacons();
    QCOMPARE(beacons.size(), 2); // a non-object element reads as an invalid beacon
    QCOMPARE(beacons.at(0).isValid(), valid);
    QCOMPARE(beacons.at(0).majorIdentifier(), major);
    QCOMPARE(beacons.at(0).minorIdentifier(), minor);
    QCOMPARE(beacons.at(0).relevantText(), QStringLiteral("Near the till"));
    // Rows with a missing or unreadable UUID have nothing to compare with.
    if (valid)
        QCOMPARE(beacons.at(0).proximityUuid(), QUuid(beaconUuid));
    QVERIFY(!beacons.at(1).isValid());
}

// Elements are judged one by one: an unsuitable one is skipped and does not spoil the list.
void TestPassKeys::storeIdentifiers_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QVector<qint64>>("expected");

    QTest::newRow("numbers") << QJsonValue(QJsonArray{ 284882215, 1440818588 })
                             << QVector<qint64>{ 284882215, 1440818588 };
    // 1e300 is far beyond the range of qint64, and the digits given as text are not converted. Of
    // the five elements only 42 remains.
    QTest::newRow("texts, fractions, negatives and huge numbers skipped")
            << QJsonValue(QJsonArray{ QStringLiteral("284882215"), 1.5, -3, 1e300, 42 })
            << QVector<qint64>{ 42 };
    // A bare number is not taken as a list of one, even though it would be a valid identifier.
    QTest::newRow("not a list") << QJsonValue(284882215) << QVector<qint64>();
}

void TestPassKeys::storeIdentifiers()
{
    QFETCH(QJsonValue, json);
    QFETCH(QVector<qint64>, expected);

    // Both keys get the same JSON, so they are held to the same parsing rules.
    const std::unique_ptr<Pass> pass =
            loadPass({ { QStringLiteral("associatedStoreIdentifiers"), json },
                       { QStringLiteral("auxiliaryStoreIdentifiers"), json } });
    QVERIFY(pass);
    QCOMPARE(pass->associatedStoreIdentifiers(), expected);
    QCOMPARE(pass->auxiliaryStoreIdentifiers(), expected);
}

// Puts several loosely typed keys into one pass, mixing proper values with near misses, then reads
// them back through their accessors.
void TestPassKeys::freeFormAndFlags()
{
    const std::unique_ptr<Pass> pass = loadPass({
            { QStringLiteral("userInfo"),
              QJsonObject{ { QStringLiteral("tier"), QStringLiteral("gold") },
                           { QStringLiteral("visits"), QJsonArray{ 1, 2 } } } },
            { QStringLiteral("sharingProhibited"), true },
            { QStringLiteral("suppressStripShine"), QStringLiteral("true") },
            { QStringLiteral("useAutomaticColors"), 1 },
            { QStringLiteral("preferredStyleSchemes"),
              QJsonArray{ QStringLiteral("posterEventTicket"), 3 } },
            { QStringLiteral("upcomingPassInformation"),
              QJsonArray{ QJsonObject{ { QStringLiteral("identifier"), QStringLiteral("night-2") } } } },
            { QStringLiteral("appLaunchURL"), QString() },
    });
    QVERIFY(pass);
    QCOMPARE(pass->userInfo().value(QStringLiteral("tier")).toString(), QStringLiteral("gold"));
    // Nested JSON arrives as variants, so the inner array is reached through toList().
    QCOMPARE(pass->userInfo().value(QStringLiteral("visits")).toList().size(), 2);
    QVERIFY(pass->isSharingProhibited());
    QVERIFY(pass->suppressesStripShine()); // the text "true" counts, as for "voided"
    QVERIFY(!pass->usesAutomaticColors()); // a number does not
    // The number 3 in the list is skipped and the text beside it survives.
    QCOMPARE(pass->preferredStyleSchemes(), QStringList{ QStringLiteral("posterEventTicket") });
    QCOMPARE(pass->upcomingPassInformation().size(), 1);
    QVERIFY(!pass->appLaunchUrl().isValid());

    // A second pass covers the other side: userInfo of the wrong type gives an empty map, and the
    // sharing flag is false when its key is absent.
    const std::unique_ptr<Pass> plain =
            loadPass({ { QStringLiteral("userInfo"), QStringLiteral("not an object") } });
    QVERIFY(plain);
    QVERIFY(plain->userInfo().isEmpty());
    QVERIFY(!plain->isSharingProhibited());
}

void TestPassKeys::fieldKeys_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("detectors");

    // The detectors are compared as a list, so this order is part of what is expected when the key
    // is absent.
    const QStringList all{ QStringLiteral("PKDataDetectorTypePhoneNumber"),
                           QStringLiteral("PKDataDetectorTypeLink"),
                           QStringLiteral("PKDataDetectorTypeAddress"),
                           QStringLiteral("PKDataDetectorTypeCalendarEvent") };
    QTest::newRow("absent: row 0, every detector") << QJsonObject() << 0 << all;
    // An empty list is an answer of its own: it switches the detectors off, whereas a missing key
    // switches them all on.
    QTest::newRow("second row, no detectors")
            << QJsonObject{ { QStringLiteral("row"), 1 },
                            { QStringLiteral("dataDetectorTypes"), QJsonArray() } }
            << 1 << QStringList();
    // Row 7 is read as 0, not clamped to 1, and the number among the detector names is skipped.
    QTest::newRow("row out of range, one detector")
            << QJsonObject{ { QStringLiteral("row"), 7 },
                            { QStringLiteral("dataDetectorTypes"),
                              QJsonArray{ QStringLiteral("PKDataDetectorTypeLink"), 2 } } }
            << 0 << QStringList{ QStringLiteral("PKDataDetectorTypeLink") };
}

void TestPassKeys::fieldKeys()
{
    QFETCH(QJsonObject, extra);
    QFETCH(int, row);
    QFETCH(QStringList, detectors);

    QJsonObject field{ { QStringLiteral("key"), QStringLiteral("phone") },
                       { QStringLiteral("value"), QStringLiteral("555 0100") } };
    // Merges the row's keys into the basic field; a key that is already there would be replaced.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        field.insert(it.key(), it.value());
    const std::unique_ptr<Pass> pass = loadPass(QJsonObject(), field);
    QVERIFY(pass);
    QCOMPARE(pass->field(QStringLiteral("phone")).row(), row);
    QCOMPARE(pass->field(QStringLiteral("phone")).dataDetectorTypes(), detectors);
    // A default Field has no detectors, so the full set belongs to fields read from a pass and is
    // not a default of the class.
    QVERIFY(Field().dataDetectorTypes().isEmpty());
}

// As the class is defined in this file, the moc output included below supplies its meta-object,
// through which QTest finds the slots.
QTEST_MAIN(TestPassKeys)

#include "tst_passkeys.moc"
