// The property tables as property-based consumers see them: class names, properties in
// order with their types and flags, enumerations, the registered value types, and what
// the list and map properties hold.

#include "packagebuilder.h"
#include "qtcompat.h"

#include <Tessera/barcode.h>
#include <Tessera/beacon.h>
#include <Tessera/boardingpass.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/nfc.h>
#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>
#include <Tessera/semantictags.h>
#include <Tessera/verification.h>

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <iterator>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

const QMetaObject *metaObjectOf(const QString &className)
{
    const QMetaObject *const all[] = {
        &Pass::staticMetaObject,         &BoardingPass::staticMetaObject,
        &Field::staticMetaObject,        &Barcode::staticMetaObject,
        &Location::staticMetaObject,     &RelevantDate::staticMetaObject,
        &Nfc::staticMetaObject,          &Beacon::staticMetaObject,
        &SemanticTags::staticMetaObject, &VerificationResult::staticMetaObject
    };
    for (const QMetaObject *metaObject : all) {
        if (QLatin1String(metaObject->className()) == className)
            return metaObject;
    }
    return nullptr;
}

QJsonObject field(const char *key, const char *label, const char *value = "v")
{
    return QJsonObject{ { QStringLiteral("key"), QLatin1String(key) },
                        { QStringLiteral("label"), QLatin1String(label) },
                        { QStringLiteral("value"), QLatin1String(value) } };
}

struct LinkProperty
{
    const char *key; // in pass.json
    const char *property; // of Pass
};

// The web addresses of a pass, each its own property.
const LinkProperty linkProperties[] = {
    { "accessibilityURL", "accessibilityUrl" },
    { "addOnURL", "addOnUrl" },
    { "bagPolicyURL", "bagPolicyUrl" },
    { "changeSeatURL", "changeSeatUrl" },
    { "contactVenueWebsite", "contactVenueWebsite" },
    { "directionsInformationURL", "directionsInformationUrl" },
    { "entertainmentURL", "entertainmentUrl" },
    { "managementURL", "managementUrl" },
    { "merchandiseURL", "merchandiseUrl" },
    { "orderFoodURL", "orderFoodUrl" },
    { "parkingInformationURL", "parkingInformationUrl" },
    { "purchaseAdditionalBaggageURL", "purchaseAdditionalBaggageUrl" },
    { "purchaseLoungeAccessURL", "purchaseLoungeAccessUrl" },
    { "purchaseParkingURL", "purchaseParkingUrl" },
    { "purchaseWifiURL", "purchaseWifiUrl" },
    { "registerServiceAnimalURL", "registerServiceAnimalUrl" },
    { "reportLostBagURL", "reportLostBagUrl" },
    { "requestWheelchairURL", "requestWheelchairUrl" },
    { "sellURL", "sellUrl" },
    { "transferURL", "transferUrl" },
    { "transitInformationURL", "transitInformationUrl" },
    { "transitProviderWebsiteURL", "transitProviderWebsiteUrl" },
    { "upgradeURL", "upgradeUrl" },
};

// A boarding pass whose members all differ, so that a property wired to the wrong
// accessor shows. "gate" is in three groups, and two fields have no key.
QByteArray boardingPassPackage()
{
    const QJsonObject boardingPass{
        { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain") },
        { QStringLiteral("auxiliaryFields"),
          QJsonArray{ field("gate", "auxiliary gate"), field("coach", "Coach") } },
        { QStringLiteral("backFields"),
          QJsonArray{ field("", "first keyless"), field("terms", "Terms"), field("", "last keyless") } },
        { QStringLiteral("headerFields"), QJsonArray{ field("Gate", "header Gate") } },
        { QStringLiteral("additionalInfoFields"),
          QJsonArray{ field("lounge", "Lounge", "Level 2"), field("wifi", "Wi-Fi") } },
        { QStringLiteral("primaryFields"),
          QJsonArray{ field("from", "From", "Lisbon"),
                      QJsonObject{ { QStringLiteral("key"), QStringLiteral("departs") },
                                   { QStringLiteral("label"), QStringLiteral("Departs") },
                                   { QStringLiteral("value"), QStringLiteral("2025-06-14T07:35:00Z") },
                                   { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleShort") },
                                   { QStringLiteral("textAlignment"),
                                     QStringLiteral("PKTextAlignmentRight") } } } },
        { QStringLiteral("secondaryFields"),
          QJsonArray{ field("gate", "secondary gate", "B22"),
                      QJsonObject{ { QStringLiteral("key"), QStringLiteral("fare") },
                                   { QStringLiteral("value"), 21.75 },
                                   { QStringLiteral("currencyCode"), QStringLiteral("EUR") },
                                   { QStringLiteral("numberStyle"),
                                     QStringLiteral("PKNumberStyleDecimal") } },
                      QJsonObject{ { QStringLiteral("key"), QStringLiteral("boards") },
                                   { QStringLiteral("value"), QStringLiteral("2025-06-14T07:05:00Z") },
                                   { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleNone") },
                                   { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleLong") },
                                   { QStringLiteral("ignoresTimeZone"), true },
                                   { QStringLiteral("isRelative"), true } },
                      QJsonObject{ { QStringLiteral("key"), QStringLiteral("seat") },
                                   { QStringLiteral("label"), QStringLiteral("Seat") },
                                   { QStringLiteral("value"), QStringLiteral("14A") },
                                   { QStringLiteral("changeMessage"), QStringLiteral("Now %@") },
                                   { QStringLiteral("textAlignment"),
                                     QStringLiteral("PKTextAlignmentCenter") } } } },
    };
    QJsonObject members{
        { QStringLiteral("description"), QStringLiteral("Train to Porto") },
        { QStringLiteral("organizationName"), QStringLiteral("Rail Example") },
        { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.example.rail") },
        { QStringLiteral("serialNumber"), QStringLiteral("SN-0042") },
        { QStringLiteral("expirationDate"), QStringLiteral("2025-07-01T00:00:00Z") },
        { QStringLiteral("voided"), true },
        { QStringLiteral("relevantDate"), QStringLiteral("2025-06-14T06:55:00+01:00") },
        { QStringLiteral("relevantDates"),
          QJsonArray{
                  QJsonObject{
                          { QStringLiteral("startDate"), QStringLiteral("2025-06-14T06:00:00+01:00") },
                          { QStringLiteral("endDate"), QStringLiteral("2025-06-14T09:00:00+01:00") } },
                  QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-06-15T06:00:00+01:00") } } } },
        { QStringLiteral("backgroundColor"), QStringLiteral("rgb(10, 20, 30)") },
        { QStringLiteral("foregroundColor"), QStringLiteral("#ffeedd") },
        { QStringLiteral("groupingIdentifier"), QStringLiteral("trip-7") },
        { QStringLiteral("labelColor"), QStringLiteral("rgb(200, 100, 50)") },
        { QStringLiteral("logoText"), QStringLiteral("Rail") },
        { QStringLiteral("barcodes"),
          QJsonArray{
                  QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatAztec") },
                               { QStringLiteral("message"), QStringLiteral("first barcode") },
                               { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                               { QStringLiteral("altText"), QStringLiteral("Ticket") } },
                  QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatCode128") },
                               { QStringLiteral("message"), QStringLiteral("second barcode") } } } },
        { QStringLiteral("locations"),
          QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 41.1496 },
                                   { QStringLiteral("longitude"), -8.6109 },
                                   { QStringLiteral("altitude"), 104.5 },
                                   { QStringLiteral("relevantText"), QStringLiteral("Porto Campanha") } },
                      QJsonObject{ { QStringLiteral("latitude"), 38.7139 },
                                   { QStringLiteral("longitude"), -9.1394 } } } },
        { QStringLiteral("boardingPass"), boardingPass },
        { QStringLiteral("teamIdentifier"), QStringLiteral("TEAM42") },
        { QStringLiteral("appLaunchURL"), QStringLiteral("rail://ticket/42") },
        { QStringLiteral("associatedStoreIdentifiers"), QJsonArray{ 123456789, 987654321 } },
        { QStringLiteral("auxiliaryStoreIdentifiers"), QJsonArray{ 555 } },
        { QStringLiteral("sharingProhibited"), true },
        { QStringLiteral("suppressStripShine"), true },
        { QStringLiteral("preferredStyleSchemes"),
          QJsonArray{ QStringLiteral("semanticBoardingPass"), QStringLiteral("boardingPass") } },
        { QStringLiteral("footerBackgroundColor"), QStringLiteral("rgb(1, 2, 3)") },
        { QStringLiteral("eventLogoText"), QStringLiteral("Ticket") },
        { QStringLiteral("userInfo"), QJsonObject{ { QStringLiteral("loyalty"), 7 } } },
        { QStringLiteral("nfc"),
          QJsonObject{ { QStringLiteral("message"), QStringLiteral("nfc message") } } },
        { QStringLiteral("beacons"),
          QJsonArray{ QJsonObject{ { QStringLiteral("proximityUUID"),
                                     QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0") },
                                   { QStringLiteral("major"), 3 } } } },
        { QStringLiteral("semantics"),
          QJsonObject{ { QStringLiteral("vehicleNumber"), QStringLiteral("IC 521") } } },
    };
    for (const LinkProperty &link : linkProperties)
        members.insert(QLatin1String(link.key),
                       QString(QLatin1String("https://example.com/") + QLatin1String(link.key)));
    return PackageBuilder()
            .addPassJson(passJsonOfStyle(QStringLiteral("boardingPass"), members))
            .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Coach\" = \"Wagon\";\n\"Ticket\" = \"Billet\";\n\"Now %@\" = \"Maintenant %@\";\n")
            .addFile(QStringLiteral("icon.png"), pngImage(QSize(4, 4)))
            .addFile(QStringLiteral("strip@2x.png"), pngImage(QSize(8, 4)))
            .build();
}

// The value types hold one shared pointer; its first word is the address of the shared data.
static_assert(sizeof(Field) == sizeof(std::shared_ptr<const void>), "one shared pointer");
static_assert(sizeof(Barcode) == sizeof(std::shared_ptr<const void>), "one shared pointer");
static_assert(sizeof(Location) == sizeof(std::shared_ptr<const void>), "one shared pointer");
static_assert(sizeof(RelevantDate) == sizeof(std::shared_ptr<const void>), "one shared pointer");

const void *sharedDataAt(const void *value)
{
    const void *address;
    std::memcpy(&address, value, sizeof address);
    return address;
}

template<typename T>
const void *sharedData(const T &value)
{
    return sharedDataAt(&value);
}

// What a consumer reads from one element of a list property: its gadget's properties.
QString describe(const QVariant &element)
{
    const QMetaObject *metaObject = QMetaType(element.userType()).metaObject();
    if (!metaObject)
        return QStringLiteral("<no gadget: %1>").arg(QLatin1String(element.typeName()));
    QStringList parts{ QLatin1String(metaObject->className()) };
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QVariant value = metaObject->property(i).readOnGadget(element.constData());
        parts.append(QLatin1String(metaObject->property(i).name()) + QLatin1Char('=')
                     + value.toString());
    }
    return parts.join(QLatin1Char(' '));
}

QString describe(const Field &f)
{
    // A gadget such as the semantic tags has no text form.
    return QStringLiteral("Tessera::Field key=%1 label=%2 value=%3 valueDisplayString=%4 "
                          "changeMessage=%5 textAlignment=%6"
                          " currencyCode=%7 numberStyle=%8 dateStyle=%9 timeStyle=%10 "
                          "ignoresTimeZone=%11 isRelative=%12"
                          " row=%13 dataDetectorTypes=%14 semantics=")
            .arg(f.key(), f.label(), f.value().toString(), f.valueDisplayString(),
                 f.changeMessage(), variantText(f.textAlignment()), f.currencyCode(),
                 variantText(f.numberStyle()), variantText(f.dateStyle()))
            .arg(variantText(f.timeStyle()), QVariant(f.ignoresTimeZone()).toString(),
                 QVariant(f.isRelative()).toString(), QString::number(f.row()),
                 QVariant(f.dataDetectorTypes()).toString());
}

QString describe(const Barcode &b)
{
    return QStringLiteral(
                   "Tessera::Barcode alternativeText=%1 format=%2 message=%3 messageEncoding=%4")
            .arg(b.alternativeText(), variantText(b.format()), b.message(), b.messageEncoding());
}

QString describe(const Location &l)
{
    return QStringLiteral("Tessera::Location altitude=%1 latitude=%2 longitude=%3 relevantText=%4")
            .arg(QVariant(l.altitude()).toString(), QVariant(l.latitude()).toString(),
                 QVariant(l.longitude()).toString(), l.relevantText());
}

QString describe(const RelevantDate &r)
{
    return QStringLiteral("Tessera::RelevantDate date=%1 startDate=%2 endDate=%3")
            .arg(QVariant(r.date()).toString(), QVariant(r.startDate()).toString(),
                 QVariant(r.endDate()).toString());
}

template<typename T>
QStringList describeAll(const QVector<T> &values)
{
    QStringList result;
    for (const T &value : values)
        result.append(describe(value));
    return result;
}

QStringList describeAll(const QVariantList &values)
{
    QStringList result;
    for (const QVariant &value : values)
        result.append(describe(value));
    return result;
}

} // namespace

class TestPropertyTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void classKinds_data();
    void classKinds();
    void metaCast();
    void properties_data();
    void properties();
    void enumerations_data();
    void enumerations();
    void metaTypes_data();
    void metaTypes();

    void passPropertyReads_data();
    void passPropertyReads();
    void imagePresenceProperties_data();
    void imagePresenceProperties();
    void listElements_data();
    void listElements();
    void emptyLists();
    void listsRebuiltAndShared();
    void fieldMap();
    void textAlignmentAsInteger();
    void readOnly();
    void newValueTypes();

private:
    std::unique_ptr<Pass> m_pass;
};

void TestPropertyTables::initTestCase()
{
    m_pass.reset(Pass::fromData(boardingPassPackage()));
    QVERIFY(m_pass);
    QVERIFY(qobject_cast<BoardingPass *>(m_pass.get()));
}

void TestPropertyTables::classKinds_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("superClassName"); // empty: none
    QTest::addColumn<int>("ownProperties");
    QTest::addColumn<int>("ownEnumerations");

    QTest::newRow("Pass") << QStringLiteral("Tessera::Pass") << QStringLiteral("QObject") << 74 << 1;
    QTest::newRow("BoardingPass") << QStringLiteral("Tessera::BoardingPass")
                                  << QStringLiteral("Tessera::Pass") << 1 << 1;
    QTest::newRow("Field") << QStringLiteral("Tessera::Field") << QString() << 15 << 2;
    QTest::newRow("Barcode") << QStringLiteral("Tessera::Barcode") << QString() << 4 << 1;
    QTest::newRow("Location") << QStringLiteral("Tessera::Location") << QString() << 4 << 0;
    QTest::newRow("RelevantDate") << QStringLiteral("Tessera::RelevantDate") << QString() << 3 << 0;
    QTest::newRow("Nfc") << QStringLiteral("Tessera::Nfc") << QString() << 3 << 0;
    QTest::newRow("Beacon") << QStringLiteral("Tessera::Beacon") << QString() << 4 << 0;
    QTest::newRow("SemanticTags") << QStringLiteral("Tessera::SemanticTags") << QString() << 38 << 0;
    QTest::newRow("VerificationResult")
            << QStringLiteral("Tessera::VerificationResult") << QString() << 23 << 3;
}

void TestPropertyTables::classKinds()
{
    QFETCH(QString, className);
    QFETCH(QString, superClassName);
    QFETCH(int, ownProperties);
    QFETCH(int, ownEnumerations);

    const QMetaObject *metaObject = metaObjectOf(className);
    QVERIFY(metaObject);
    QCOMPARE(QLatin1String(metaObject->className()), className);
    if (superClassName.isEmpty())
        QVERIFY(!metaObject->superClass());
    else
        QCOMPARE(QLatin1String(metaObject->superClass()->className()), superClassName);

    QCOMPARE(metaObject->propertyCount() - metaObject->propertyOffset(), ownProperties);
    QCOMPARE(metaObject->enumeratorCount() - metaObject->enumeratorOffset(), ownEnumerations);
    // No signals, slots, invokables, class information or constructors of their own.
    QCOMPARE(metaObject->methodCount() - metaObject->methodOffset(), 0);
    QCOMPARE(metaObject->classInfoCount() - metaObject->classInfoOffset(), 0);
    QCOMPARE(metaObject->constructorCount(), 0);
}

void TestPropertyTables::metaCast()
{
    std::unique_ptr<Pass> coupon(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("coupon"))).build()));
    QVERIFY(coupon);
    Pass *boarding = m_pass.get();

    QCOMPARE(boarding->metaObject(), &BoardingPass::staticMetaObject);
    QCOMPARE(coupon->metaObject(), &Pass::staticMetaObject);
    QCOMPARE(boarding->qt_metacast("Tessera::BoardingPass"), static_cast<void *>(boarding));
    QCOMPARE(boarding->qt_metacast("Tessera::Pass"), static_cast<void *>(boarding));
    QCOMPARE(boarding->qt_metacast("QObject"), static_cast<void *>(boarding));
    QCOMPARE(coupon->qt_metacast("Tessera::Pass"), static_cast<void *>(coupon.get()));
    QVERIFY(!coupon->qt_metacast("Tessera::BoardingPass"));
    QVERIFY(!coupon->qt_metacast("Pass"));
    QVERIFY(!coupon->qt_metacast(nullptr));
    QVERIFY(!qobject_cast<BoardingPass *>(coupon.get()));
}

void TestPropertyTables::properties_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("enumeration"); // the enumerator of an enumeration or flag type

    struct Row
    {
        const char *name;
        const char *typeName;
        const char *enumeration;
        // Qt 6 names an enumeration's type in full, a flag type as the QFlags it is.
        const char *qt6TypeName = nullptr;
    };
    const auto addRows = [](const char *className, std::initializer_list<Row> rows) {
        int order = 0;
        for (const Row &row : rows) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            const char *typeName = row.qt6TypeName ? row.qt6TypeName : row.typeName;
#else
            const char *typeName = row.typeName;
#endif
            QTest::addRow("%s %d %s", className, order, row.name)
                    << QString::fromLatin1(className) << order << QString::fromLatin1(row.name)
                    << QString::fromLatin1(typeName) << QString::fromLatin1(row.enumeration);
            ++order;
        }
    };
    addRows("Tessera::Pass",
            {
                    { "type", "Type", "Tessera::Pass::Type", "Tessera::Pass::Type" },
                    { "description", "QString", "" },
                    { "organizationName", "QString", "" },
                    { "passTypeIdentifier", "QString", "" },
                    { "serialNumber", "QString", "" },
                    { "expirationDate", "QDateTime", "" },
                    { "isVoided", "bool", "" },
                    { "relevantDate", "QDateTime", "" },
                    { "relevantDates", "QVariantList", "" },
                    { "backgroundColor", "QColor", "" },
                    { "foregroundColor", "QColor", "" },
                    { "groupingIdentifier", "QString", "" },
                    { "labelColor", "QColor", "" },
                    { "logoText", "QString", "" },
                    { "hasIcon", "bool", "" },
                    { "hasLogo", "bool", "" },
                    { "hasStrip", "bool", "" },
                    { "hasBackground", "bool", "" },
                    { "hasFooter", "bool", "" },
                    { "hasThumbnail", "bool", "" },
                    { "barcodes", "QVariantList", "" },
                    { "auxiliaryFields", "QVariantList", "" },
                    { "backFields", "QVariantList", "" },
                    { "headerFields", "QVariantList", "" },
                    { "primaryFields", "QVariantList", "" },
                    { "secondaryFields", "QVariantList", "" },
                    { "locations", "QVariantList", "" },
                    { "field", "QVariantMap", "" },
                    { "maximumDistance", "int", "" },
                    { "formatVersion", "int", "" },
                    { "teamIdentifier", "QString", "" },
                    { "appLaunchUrl", "QUrl", "" },
                    { "associatedStoreIdentifiers", "QVariantList", "" },
                    { "auxiliaryStoreIdentifiers", "QVariantList", "" },
                    { "isSharingProhibited", "bool", "" },
                    { "suppressesStripShine", "bool", "" },
                    { "suppressesHeaderDarkening", "bool", "" },
                    { "usesAutomaticColors", "bool", "" },
                    { "preferredStyleSchemes", "QStringList", "" },
                    { "footerBackgroundColor", "QColor", "" },
                    { "eventLogoText", "QString", "" },
                    { "userInfo", "QVariantMap", "" },
                    { "upcomingPassInformation", "QVariantList", "" },
                    { "nfc", "Tessera::Nfc", "" },
                    { "beacons", "QVariantList", "" },
                    { "semantics", "Tessera::SemanticTags", "" },
                    { "accessibilityUrl", "QUrl", "" },
                    { "addOnUrl", "QUrl", "" },
                    { "bagPolicyUrl", "QUrl", "" },
                    { "changeSeatUrl", "QUrl", "" },
                    { "contactVenueWebsite", "QUrl", "" },
                    { "directionsInformationUrl", "QUrl", "" },
                    { "entertainmentUrl", "QUrl", "" },
                    { "managementUrl", "QUrl", "" },
                    { "merchandiseUrl", "QUrl", "" },
                    { "orderFoodUrl", "QUrl", "" },
                    { "parkingInformationUrl", "QUrl", "" },
                    { "purchaseAdditionalBaggageUrl", "QUrl", "" },
                    { "purchaseLoungeAccessUrl", "QUrl", "" },
                    { "purchaseParkingUrl", "QUrl", "" },
                    { "purchaseWifiUrl", "QUrl", "" },
                    { "registerServiceAnimalUrl", "QUrl", "" },
                    { "reportLostBagUrl", "QUrl", "" },
                    { "requestWheelchairUrl", "QUrl", "" },
                    { "sellUrl", "QUrl", "" },
                    { "transferUrl", "QUrl", "" },
                    { "transitInformationUrl", "QUrl", "" },
                    { "transitProviderWebsiteUrl", "QUrl", "" },
                    { "upgradeUrl", "QUrl", "" },
                    { "contactVenueEmail", "QString", "" },
                    { "contactVenuePhoneNumber", "QString", "" },
                    { "transitProviderEmail", "QString", "" },
                    { "transitProviderPhoneNumber", "QString", "" },
                    { "additionalInfoFields", "QVariantList", "" },
            });
    addRows("Tessera::BoardingPass",
            { { "transitType", "TransitType", "Tessera::BoardingPass::TransitType",
                "Tessera::BoardingPass::TransitType" } });
    addRows("Tessera::Field",
            {
                    { "key", "QString", "" },
                    { "label", "QString", "" },
                    { "value", "QVariant", "" },
                    { "valueDisplayString", "QString", "" },
                    { "changeMessage", "QString", "" },
                    { "textAlignment", "Qt::Alignment", "Qt::Alignment", "QFlags<Qt::AlignmentFlag>" },
                    { "currencyCode", "QString", "" },
                    { "numberStyle", "NumberStyle", "Tessera::Field::NumberStyle",
                      "Tessera::Field::NumberStyle" },
                    { "dateStyle", "DateStyle", "Tessera::Field::DateStyle", "Tessera::Field::DateStyle" },
                    { "timeStyle", "DateStyle", "Tessera::Field::DateStyle", "Tessera::Field::DateStyle" },
                    { "ignoresTimeZone", "bool", "" },
                    { "isRelative", "bool", "" },
                    { "row", "int", "" },
                    { "dataDetectorTypes", "QStringList", "" },
                    { "semantics", "Tessera::SemanticTags", "" },
            });
    addRows("Tessera::Nfc",
            {
                    { "message", "QString", "" },
                    { "encryptionPublicKey", "QString", "" },
                    { "requiresAuthentication", "bool", "" },
            });
    addRows("Tessera::Beacon",
            {
                    { "proximityUuid", "QUuid", "" },
                    { "majorIdentifier", "int", "" },
                    { "minorIdentifier", "int", "" },
                    { "relevantText", "QString", "" },
            });
    addRows("Tessera::Barcode",
            {
                    { "alternativeText", "QString", "" },
                    { "format", "Format", "Tessera::Barcode::Format", "Tessera::Barcode::Format" },
                    { "message", "QString", "" },
                    { "messageEncoding", "QString", "" },
            });
    addRows("Tessera::Location",
            {
                    { "altitude", "double", "" },
                    { "latitude", "double", "" },
                    { "longitude", "double", "" },
                    { "relevantText", "QString", "" },
            });
    addRows("Tessera::RelevantDate",
            {
                    { "date", "QDateTime", "" },
                    { "startDate", "QDateTime", "" },
                    { "endDate", "QDateTime", "" },
            });
    addRows("Tessera::VerificationResult",
            {
                    { "valid", "bool", "" },
                    { "authentic", "bool", "" },
                    { "firstFailure", "Failure", "Tessera::VerificationResult::Failure",
                      "Tessera::VerificationResult::Failure" },
                    { "firstFailureText", "QString", "" },
                    { "manifestState", "ManifestState", "Tessera::VerificationResult::ManifestState",
                      "Tessera::VerificationResult::ManifestState" },
                    { "missingEntries", "QStringList", "" },
                    { "unlistedEntries", "QStringList", "" },
                    { "mismatchedEntries", "QStringList", "" },
                    { "duplicateEntries", "QStringList", "" },
                    { "signatureState", "SignatureState", "Tessera::VerificationResult::SignatureState",
                      "Tessera::VerificationResult::SignatureState" },
                    { "digestAlgorithm", "QString", "" },
                    { "signingTime", "QDateTime", "" },
                    { "signerPassTypeIdentifier", "QString", "" },
                    { "signerTeamIdentifier", "QString", "" },
                    { "signerOrganization", "QString", "" },
                    { "signerNotBefore", "QDateTime", "" },
                    { "signerNotAfter", "QDateTime", "" },
                    { "signerMatchesPass", "bool", "" },
                    { "chainsToAnchor", "bool", "" },
                    { "chain", "QStringList", "" },
                    { "validAtSigningTime", "bool", "" },
                    { "validNow", "bool", "" },
                    { "signatureAttached", "bool", "" },
            });
}

void TestPropertyTables::properties()
{
    QFETCH(QString, className);
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(QString, typeName);
    QFETCH(QString, enumeration);

    const QMetaObject *metaObject = metaObjectOf(className);
    QVERIFY(metaObject);
    const QMetaProperty property = metaObject->property(metaObject->propertyOffset() + order);
    QVERIFY(property.isValid());
    QCOMPARE(QLatin1String(property.name()), name);
    QCOMPARE(QLatin1String(property.typeName()), typeName);
    QCOMPARE(metaObject->indexOfProperty(name.toLatin1().constData()),
             metaObject->propertyOffset() + order);

    // READ and CONSTANT, nothing else; the other attributes keep their defaults.
    QVERIFY(property.isReadable());
    QVERIFY(property.isConstant());
    QVERIFY(!property.isWritable());
    QVERIFY(!property.isResettable());
    QVERIFY(!property.hasNotifySignal());
    QVERIFY(!property.isFinal());
    QVERIFY(!property.isUser());
    QVERIFY(property.isDesignable());
    QVERIFY(property.isScriptable());
    QVERIFY(property.isStored());

    const bool isEnumeration = !enumeration.isEmpty();
    QCOMPARE(property.isEnumType(), isEnumeration);
    QCOMPARE(property.isFlagType(), enumeration == QLatin1String("Qt::Alignment"));
    if (isEnumeration) {
        const QMetaEnum metaEnum = property.enumerator();
        QVERIFY(metaEnum.isValid());
        QCOMPARE(QLatin1String(metaEnum.scope()) + QLatin1String("::") + QLatin1String(metaEnum.name()),
                 enumeration);
    }
}

void TestPropertyTables::enumerations_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QStringList>("keys"); // valued 0, 1, 2, ... in this order

    QTest::newRow("Pass::Type") << QStringLiteral("Tessera::Pass") << QStringLiteral("Type")
                                << QStringList{ QStringLiteral("BoardingPass"),
                                                QStringLiteral("Coupon"), QStringLiteral("EventTicket"),
                                                QStringLiteral("Generic"),
                                                QStringLiteral("StoreCard") };
    QTest::newRow("BoardingPass::TransitType")
            << QStringLiteral("Tessera::BoardingPass") << QStringLiteral("TransitType")
            << QStringList{ QStringLiteral("Air"), QStringLiteral("Boat"), QStringLiteral("Bus"),
                            QStringLiteral("Train"), QStringLiteral("Generic") };
    QTest::newRow("Barcode::Format")
            << QStringLiteral("Tessera::Barcode") << QStringLiteral("Format")
            << QStringList{ QStringLiteral("Invalid"), QStringLiteral("QR"), QStringLiteral("PDF417"),
                            QStringLiteral("Aztec"), QStringLiteral("Code128") };
    QTest::newRow("Field::NumberStyle")
            << QStringLiteral("Tessera::Field") << QStringLiteral("NumberStyle")
            << QStringList{ QStringLiteral("NoNumberStyle"), QStringLiteral("DecimalNumberStyle"),
                            QStringLiteral("PercentNumberStyle"),
                            QStringLiteral("ScientificNumberStyle"),
                            QStringLiteral("SpellOutNumberStyle") };
    QTest::newRow("Field::DateStyle")
            << QStringLiteral("Tessera::Field") << QStringLiteral("DateStyle")
            << QStringList{ QStringLiteral("DefaultDateStyle"), QStringLiteral("NoDateStyle"),
                            QStringLiteral("ShortDateStyle"),   QStringLiteral("MediumDateStyle"),
                            QStringLiteral("LongDateStyle"),    QStringLiteral("FullDateStyle") };
}

void TestPropertyTables::enumerations()
{
    QFETCH(QString, className);
    QFETCH(QString, enumeration);
    QFETCH(QStringList, keys);

    const QMetaObject *metaObject = metaObjectOf(className);
    QVERIFY(metaObject);
    const int index = metaObject->indexOfEnumerator(enumeration.toLatin1().constData());
    QVERIFY(index >= metaObject->enumeratorOffset());
    const QMetaEnum metaEnum = metaObject->enumerator(index);
    QCOMPARE(QLatin1String(metaEnum.scope()), className);
    QVERIFY(!metaEnum.isFlag());
    QVERIFY(!metaEnum.isScoped());
    QCOMPARE(metaEnum.keyCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(QLatin1String(metaEnum.key(i)), keys.at(i));
        QCOMPARE(metaEnum.value(i), i);
    }
}

void TestPropertyTables::metaTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("size");

    QTest::newRow("Field") << QStringLiteral("Tessera::Field") << qMetaTypeId<Field>()
                           << int(sizeof(Field));
    QTest::newRow("Barcode") << QStringLiteral("Tessera::Barcode") << qMetaTypeId<Barcode>()
                             << int(sizeof(Barcode));
    QTest::newRow("Location") << QStringLiteral("Tessera::Location") << qMetaTypeId<Location>()
                              << int(sizeof(Location));
    QTest::newRow("RelevantDate") << QStringLiteral("Tessera::RelevantDate")
                                  << qMetaTypeId<RelevantDate>() << int(sizeof(RelevantDate));
    QTest::newRow("Nfc") << QStringLiteral("Tessera::Nfc") << qMetaTypeId<Nfc>() << int(sizeof(Nfc));
    QTest::newRow("Beacon") << QStringLiteral("Tessera::Beacon") << qMetaTypeId<Beacon>()
                            << int(sizeof(Beacon));
    QTest::newRow("SemanticTags") << QStringLiteral("Tessera::SemanticTags")
                                  << qMetaTypeId<SemanticTags>() << int(sizeof(SemanticTags));
}

void TestPropertyTables::metaTypes()
{
    QFETCH(QString, name);
    QFETCH(int, typeId);
    QFETCH(int, size);

    QVERIFY(typeId >= QMetaType::User);
    const QMetaType metaType(typeId);
    QCOMPARE(metaTypeIdOf(name.toLatin1().constData()), typeId);
    QCOMPARE(QLatin1String(metaType.name()), name);
    QCOMPARE(metaType.sizeOf(), size);

    const QMetaType::TypeFlags flags = metaType.flags();
    QVERIFY(flags.testFlag(QMetaType::NeedsConstruction));
    QVERIFY(flags.testFlag(QMetaType::NeedsDestruction));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(flags.testFlag(QMetaType::WasDeclaredAsMetaType)); // Qt 6 has no such flag
#endif
    QVERIFY(flags.testFlag(QMetaType::IsGadget));
    QVERIFY(flags.testFlag(relocatableTypeFlag)); // shared pointers move as plain bytes
    QVERIFY(!flags.testFlag(QMetaType::IsEnumeration));
    QVERIFY(!flags.testFlag(QMetaType::PointerToQObject));
    QVERIFY(!flags.testFlag(QMetaType::PointerToGadget));

    const QMetaObject *metaObject = metaType.metaObject();
    QVERIFY(metaObject);
    QCOMPARE(QLatin1String(metaObject->className()), name);
    QCOMPARE(metaObject, metaObjectOf(name));

    // Default construction, copy and destruction through the registered operations.
    void *made = metaType.create();
    QVERIFY(made);
    void *copied = metaType.create(made);
    QVERIFY(copied);
    QCOMPARE(sharedDataAt(copied), sharedDataAt(made));
    metaType.destroy(made);
    metaType.destroy(copied);
}

void TestPropertyTables::passPropertyReads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected"); // a QStringList describes the elements of a list

    const Pass &p = *m_pass;
    const auto add = [](const char *name, const QVariant &expected) {
        QTest::newRow(name) << QString::fromLatin1(name) << expected;
    };
    add("type", int(p.type()));
    add("description", p.description());
    add("organizationName", p.organizationName());
    add("passTypeIdentifier", p.passTypeIdentifier());
    add("serialNumber", p.serialNumber());
    add("expirationDate", p.expirationDate());
    add("isVoided", p.isVoided());
    add("relevantDate", p.relevantDate());
    add("relevantDates", describeAll(p.relevantDates()));
    add("backgroundColor", p.backgroundColor());
    add("foregroundColor", p.foregroundColor());
    add("groupingIdentifier", p.groupingIdentifier());
    add("labelColor", p.labelColor());
    add("logoText", p.logoText());
    add("hasIcon", p.hasIcon());
    add("hasStrip", p.hasStrip());
    add("barcodes", describeAll(p.barcodes()));
    add("auxiliaryFields", describeAll(p.auxiliaryFields()));
    add("backFields", describeAll(p.backFields()));
    add("headerFields", describeAll(p.headerFields()));
    add("primaryFields", describeAll(p.primaryFields()));
    add("secondaryFields", describeAll(p.secondaryFields()));
    add("additionalInfoFields", describeAll(p.additionalInfoFields()));
    add("locations", describeAll(p.locations()));
    add("transitType", int(static_cast<const BoardingPass &>(p).transitType()));
    // The newer keys, against what the fixture wrote.
    add("teamIdentifier", QStringLiteral("TEAM42"));
    add("formatVersion", 1);
    add("maximumDistance", 500);
    add("appLaunchUrl", QUrl(QStringLiteral("rail://ticket/42")));
    add("associatedStoreIdentifiers", QVariantList{ qint64(123456789), qint64(987654321) });
    add("auxiliaryStoreIdentifiers", QVariantList{ qint64(555) });
    add("isSharingProhibited", true);
    add("suppressesStripShine", true);
    add("suppressesHeaderDarkening", false);
    add("preferredStyleSchemes",
        QVariant(QStringList{ QStringLiteral("semanticBoardingPass"), QStringLiteral("boardingPass") })
                .toList());
    add("footerBackgroundColor", QColor(1, 2, 3));
    add("eventLogoText", QStringLiteral("Billet"));
    add("userInfo", QVariantMap{ { QStringLiteral("loyalty"), 7.0 } });
    for (const LinkProperty &link : linkProperties)
        add(link.property,
            QUrl(QString(QLatin1String("https://example.com/") + QLatin1String(link.key))));
}

// Each property reads its own accessor; the fixture makes every value different.
void TestPropertyTables::passPropertyReads()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    QVariant actual = m_pass->property(name.toLatin1().constData());
    QVERIFY(actual.isValid());
    if (expected.userType() == QMetaType::QStringList) {
        QCOMPARE(actual.userType(), int(QMetaType::QVariantList));
        QVERIFY(!expected.toStringList().isEmpty());
        QCOMPARE(describeAll(actual.toList()), expected.toStringList());
        return;
    }
    QVERIFY(convertVariant(actual, expected.userType()));
    QCOMPARE(actual, expected);
}

void TestPropertyTables::imagePresenceProperties_data()
{
    QTest::addColumn<QString>("baseName");
    for (const char *baseName : { "icon", "logo", "strip", "background", "footer", "thumbnail" })
        QTest::newRow(baseName) << QString::fromLatin1(baseName);
}

void TestPropertyTables::imagePresenceProperties()
{
    QFETCH(QString, baseName);

    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket")))
                    .addFile(baseName + QLatin1String("@2x.png"), pngImage(QSize(2, 2)))
                    .build()));
    QVERIFY(pass);
    for (const char *other : { "icon", "logo", "strip", "background", "footer", "thumbnail" }) {
        QString property = QLatin1String(other);
        property = QLatin1String("has") + property.at(0).toUpper() + property.mid(1);
        QCOMPARE(pass->property(property.toLatin1().constData()),
                 QVariant(baseName == QLatin1String(other)));
    }
}

void TestPropertyTables::listElements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("elementType");
    QTest::addColumn<QStringList>("firstProperties"); // name=value of the first element, read on the gadget

    QTest::newRow("primaryFields")
            << QStringLiteral("primaryFields") << qMetaTypeId<Field>()
            << QStringList{ QStringLiteral("key=from"), QStringLiteral("label=From"),
                            QStringLiteral("value=Lisbon"),
                            QStringLiteral("valueDisplayString=Lisbon") };
    QTest::newRow("auxiliaryFields, translated")
            << QStringLiteral("auxiliaryFields") << qMetaTypeId<Field>()
            << QStringList{ QStringLiteral("key=gate"), QStringLiteral("label=auxiliary gate") };
    QTest::newRow("secondaryFields")
            << QStringLiteral("secondaryFields") << qMetaTypeId<Field>()
            << QStringList{ QStringLiteral("key=gate"), QStringLiteral("value=B22") };
    QTest::newRow("additionalInfoFields")
            << QStringLiteral("additionalInfoFields") << qMetaTypeId<Field>()
            << QStringList{ QStringLiteral("key=lounge"), QStringLiteral("value=Level 2") };
    QTest::newRow("barcodes") << QStringLiteral("barcodes") << qMetaTypeId<Barcode>()
                              << QStringList{ QStringLiteral("alternativeText=Billet"),
                                              QStringLiteral("format=") + variantText(Barcode::Aztec),
                                              QStringLiteral("message=first barcode"),
                                              QStringLiteral("messageEncoding=iso-8859-1") };
    QTest::newRow("locations") << QStringLiteral("locations") << qMetaTypeId<Location>()
                               << QStringList{ QStringLiteral("altitude=104.5"),
                                               QStringLiteral("latitude=41.1496"),
                                               QStringLiteral("longitude=-8.6109"),
                                               QStringLiteral("relevantText=Porto Campanha") };
}

// Every element is a variant of its registered type that exposes its gadget's properties.
void TestPropertyTables::listElements()
{
    QFETCH(QString, name);
    QFETCH(int, elementType);
    QFETCH(QStringList, firstProperties);

    const QVariantList list = m_pass->property(name.toLatin1().constData()).toList();
    QVERIFY(!list.isEmpty());
    for (const QVariant &element : list)
        QCOMPARE(element.userType(), elementType);

    const QVariant &first = list.first();
    const QMetaObject *metaObject = QMetaType(first.userType()).metaObject();
    QVERIFY(metaObject);
    for (const QString &expected : firstProperties) {
        const QString propertyName = expected.section(QLatin1Char('='), 0, 0);
        const QMetaProperty property =
                metaObject->property(metaObject->indexOfProperty(propertyName.toLatin1().constData()));
        QVERIFY2(property.isValid(), qPrintable(propertyName));
        QCOMPARE(propertyName + QLatin1Char('=') + property.readOnGadget(first.constData()).toString(),
                 expected);
    }
}

// A group that is missing, and a pass without barcodes or locations: empty lists, not invalid values.
void TestPropertyTables::emptyLists()
{
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("storeCard"))).build()));
    QVERIFY(pass);
    for (const char *name : { "barcodes", "auxiliaryFields", "backFields", "headerFields", "primaryFields",
                              "secondaryFields", "additionalInfoFields", "locations" }) {
        const QVariant value = pass->property(name);
        QCOMPARE(value.userType(), int(QMetaType::QVariantList));
        QVERIFY(value.toList().isEmpty());
    }
    const QVariant map = pass->property("field");
    QCOMPARE(map.userType(), int(QMetaType::QVariantMap));
    QVERIFY(map.toMap().isEmpty());
    QVERIFY(!pass->property("transitType").isValid());
    QCOMPARE(pass->property("type").toInt(), int(Pass::StoreCard));
}

// Each read builds a new list from the JSON; a variant shares its element's data.
void TestPropertyTables::listsRebuiltAndShared()
{
    const QVariantList first = m_pass->property("backFields").toList();
    const QVariantList second = m_pass->property("backFields").toList();
    QCOMPARE(first.size(), 3);
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        const auto *stored = static_cast<const Field *>(first.at(i).constData());
        const auto *again = static_cast<const Field *>(second.at(i).constData());
        QVERIFY(sharedData(*stored) != sharedData(*again));
        QCOMPARE(describe(first.at(i)), describe(second.at(i)));

        const Field extracted = first.at(i).value<Field>();
        QCOMPARE(sharedData(extracted), sharedData(*stored));
        const QVariant wrapped = QVariant::fromValue(extracted);
        QCOMPARE(sharedData(*static_cast<const Field *>(wrapped.constData())), sharedData(*stored));
    }

    const QVariantList barcodes = m_pass->property("barcodes").toList();
    const auto *barcode = static_cast<const Barcode *>(barcodes.at(0).constData());
    QCOMPARE(sharedData(barcodes.at(0).value<Barcode>()), sharedData(*barcode));
    const QVariantList locations = m_pass->property("locations").toList();
    const auto *location = static_cast<const Location *>(locations.at(0).constData());
    QCOMPARE(sharedData(locations.at(0).value<Location>()), sharedData(*location));
}

// The map keeps the last field of a key, while field(key) finds the first.
void TestPropertyTables::fieldMap()
{
    const QVariantMap map = m_pass->property("field").toMap();
    QCOMPARE(map.keys(),
             (QStringList{ QString(), QStringLiteral("Gate"), QStringLiteral("boards"),
                           QStringLiteral("coach"), QStringLiteral("departs"), QStringLiteral("fare"),
                           QStringLiteral("from"), QStringLiteral("gate"), QStringLiteral("lounge"),
                           QStringLiteral("seat"), QStringLiteral("terms"), QStringLiteral("wifi") }));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QCOMPARE(it.value().userType(), qMetaTypeId<Field>());
        QCOMPARE(it.value().value<Field>().key(), it.key());
    }
    QCOMPARE(map.value(QStringLiteral("gate")).value<Field>().label(), QStringLiteral("secondary gate"));
    QCOMPARE(m_pass->field(QStringLiteral("gate")).label(), QStringLiteral("auxiliary gate"));
    QCOMPARE(map.value(QStringLiteral("Gate")).value<Field>().label(), QStringLiteral("header Gate"));
    QCOMPARE(map.value(QString()).value<Field>().label(), QStringLiteral("last keyless"));
    QCOMPARE(map.value(QStringLiteral("coach")).value<Field>().label(), QStringLiteral("Wagon"));

    // A variant from the map exposes the gadget's properties too.
    const QVariant seat = map.value(QStringLiteral("seat"));
    const QMetaObject *metaObject = QMetaType(seat.userType()).metaObject();
    QVERIFY(metaObject);
    const QMetaProperty changeMessage =
            metaObject->property(metaObject->indexOfProperty("changeMessage"));
    QCOMPARE(changeMessage.readOnGadget(seat.constData()).toString(), QStringLiteral("Maintenant 14A"));
}

void TestPropertyTables::textAlignmentAsInteger()
{
    const QMetaProperty property = Field::staticMetaObject.property(
            Field::staticMetaObject.indexOfProperty("textAlignment"));
    const QVariantMap map = m_pass->property("field").toMap();
    const std::pair<const char *, int> expected[] = {
        { "departs", int(Qt::AlignRight) },
        { "seat", int(Qt::AlignHCenter) },
        { "from", int(Field().textAlignment()) }, // no alignment given: the layout direction's
    };
    for (const auto &[key, alignment] : expected) {
        const QVariant field = map.value(QLatin1String(key));
        const QVariant value = property.readOnGadget(field.constData());
        QVERIFY(value.isValid());
        bool ok = false;
        QCOMPARE(value.toInt(&ok), alignment);
        QVERIFY(ok);
    }
}

// Nothing can be written: not through the object, nor through a gadget in a variant.
void TestPropertyTables::readOnly()
{
    QVERIFY(!m_pass->setProperty("description", QStringLiteral("changed")));
    QVERIFY(!m_pass->setProperty("transitType", int(BoardingPass::Bus)));
    QVERIFY(!m_pass->setProperty("primaryFields", QVariantList()));
    QCOMPARE(m_pass->description(), QStringLiteral("Train to Porto"));
    QCOMPARE(m_pass->property("transitType").toInt(), int(BoardingPass::Train));
    QCOMPARE(m_pass->primaryFields().size(), 2);

    QVariant field = m_pass->property("primaryFields").toList().at(0);
    const QMetaProperty label =
            Field::staticMetaObject.property(Field::staticMetaObject.indexOfProperty("label"));
    QVERIFY(!label.writeOnGadget(field.data(), QStringLiteral("changed")));
    QCOMPARE(field.value<Field>().label(), QStringLiteral("From"));
}

// The value types behind "nfc", "beacons" and "semantics" reach a property consumer whole.
void TestPropertyTables::newValueTypes()
{
    const QVariant nfc = m_pass->property("nfc");
    QCOMPARE(nfc.userType(), qMetaTypeId<Nfc>());
    QCOMPARE(nfc.value<Nfc>().message(), QStringLiteral("nfc message"));

    const QVariantList beacons = m_pass->property("beacons").toList();
    QCOMPARE(beacons.size(), 1);
    QCOMPARE(beacons.first().userType(), qMetaTypeId<Beacon>());
    const QMetaObject &beaconMeta = Beacon::staticMetaObject;
    const Beacon beacon = beacons.first().value<Beacon>();
    QCOMPARE(
            beaconMeta.property(beaconMeta.indexOfProperty("majorIdentifier")).readOnGadget(&beacon).toInt(),
            3);
    QCOMPARE(
            beaconMeta.property(beaconMeta.indexOfProperty("minorIdentifier")).readOnGadget(&beacon).toInt(),
            -1);

    const QVariant semantics = m_pass->property("semantics");
    QCOMPARE(semantics.userType(), qMetaTypeId<SemanticTags>());
    const SemanticTags tags = semantics.value<SemanticTags>();
    const QMetaObject &tagsMeta = SemanticTags::staticMetaObject;
    QCOMPARE(tagsMeta.property(tagsMeta.indexOfProperty("vehicleNumber")).readOnGadget(&tags).toString(),
             QStringLiteral("IC 521"));
    QCOMPARE(tagsMeta.property(tagsMeta.indexOfProperty("tags")).readOnGadget(&tags).toMap(),
             (QVariantMap{ { QStringLiteral("vehicleNumber"), QStringLiteral("IC 521") } }));
}

QTEST_MAIN(TestPropertyTables)

#include "tst_propertytables.moc"
