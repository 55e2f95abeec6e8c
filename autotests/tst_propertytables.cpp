// SPDX-License-Identifier: MIT
// The property tables as property-based consumers such as QML see them. The contract (every
// class's properties with their types, enumerations and attributes) is compared with
// autotests/expected/propertytables.txt (the store library's in propertytables-store.txt, when
// it is built); TESSERA_UPDATE_EXPECTED=1 rewrites those files from the classes as they are: read
// every changed line before checking it in. The other tests read the values behind the properties,
// the registered value types, and what the lists and maps hold.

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
#ifdef TESSERA_WITH_STORE
#include <Tessera/passstore.h>
#include <Tessera/passstoreentry.h>
#endif

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Every class whose properties a property consumer reads, in the order the contract lists them.
const QMetaObject *const contractClasses[] = {
    &Pass::staticMetaObject,         &BoardingPass::staticMetaObject,
    &Field::staticMetaObject,        &Barcode::staticMetaObject,
    &Location::staticMetaObject,     &RelevantDate::staticMetaObject,
    &Nfc::staticMetaObject,          &Beacon::staticMetaObject,
    &SemanticTags::staticMetaObject, &VerificationResult::staticMetaObject,
};

#ifdef TESSERA_WITH_STORE
// The store library's, in a contract of its own, as the library may be left out of a build.
const QMetaObject *const storeContractClasses[] = {
    &PassStore::staticMetaObject,
    &PassStoreEntry::staticMetaObject,
    &Relevance::staticMetaObject,
    &GeoPosition::staticMetaObject,
};
#endif

// Searches only contractClasses, so a class of the store library is not found and gives null. The
// name has to be qualified, "Tessera::Field" rather than "Field", since className() includes the
// namespace. metaTypes() uses the result to check that a registered type leads to the class's own
// meta-object.
const QMetaObject *metaObjectOf(const QString &className)
{
    for (const QMetaObject *metaObject : contractClasses) {
        if (QLatin1String(metaObject->className()) == className)
            return metaObject;
    }
    return nullptr;
}

// A property's type as one name on both Qt majors: an enumeration or flag type by its
// enumerator (Qt 5 gives the unqualified name, Qt 6 the qualified one or the QFlags), and
// QVector as the QList it is on Qt 6.
QString contractTypeName(const QMetaProperty &property)
{
    // Built from the enumerator's scope and name, not from typeName(), so the text is the same
    // whichever Qt wrote the expected file. An enumeration E declared in class C reads "C::E".
    if (property.isEnumType() || property.isFlagType()) {
        const QMetaEnum metaEnum = property.enumerator();
        return QLatin1String(metaEnum.scope()) + QLatin1String("::") + QLatin1String(metaEnum.name());
    }
    QString name = QLatin1String(property.typeName());
    // Replaces the text wherever it stands in the name, so a nested vector is rewritten too:
    // "QVector<QVector<int>>" becomes "QList<QList<int>>".
    name.replace(QLatin1String("QVector<"), QLatin1String("QList<"));
    return name;
}

// What a consumer may do with a property beyond reading it, as the Q_PROPERTY words say it;
// the attributes at their defaults are left out.
QStringList contractAttributes(const QMetaProperty &property)
{
    // The order of the checks below is part of the contract. The words are joined into one line
    // that contract() compares as text, so moving a check changes the expected files although no
    // class has changed.
    QStringList attributes;
    // The flag test has to come first: isEnumType() is true for a flag type as well, so in the
    // other order flags would be listed as plain enumerations.
    if (property.isFlagType())
        attributes.append(QStringLiteral("flags"));
    else if (property.isEnumType())
        attributes.append(QStringLiteral("enumeration"));
    // A property is normally readable, so only the exception is written. The same goes for
    // designable, scriptable and stored further down, which are true unless the Q_PROPERTY says
    // otherwise; the remaining attributes are named when they are set.
    if (!property.isReadable())
        attributes.append(QStringLiteral("not readable"));
    if (property.isWritable())
        attributes.append(QStringLiteral("writable"));
    if (property.isResettable())
        attributes.append(QStringLiteral("resettable"));
    // The signal's full signature is written, so a change to its parameters shows in the contract
    // as well as a change of its name.
    if (property.hasNotifySignal())
        attributes.append(QLatin1String("notify ")
                          + QLatin1String(property.notifySignal().methodSignature()));
    if (property.isConstant())
        attributes.append(QStringLiteral("constant"));
    if (property.isFinal())
        attributes.append(QStringLiteral("final"));
    if (property.isRequired())
        attributes.append(QStringLiteral("required"));
    if (property.isUser())
        attributes.append(QStringLiteral("user"));
    if (!property.isDesignable())
        attributes.append(QStringLiteral("not designable"));
    if (!property.isScriptable())
        attributes.append(QStringLiteral("not scriptable"));
    if (!property.isStored())
        attributes.append(QStringLiteral("not stored"));
    return attributes;
}

// Writes one line with the keys in declaration order and their numbers, such as "  enum E: A = 0,
// B = 1". As the numbers are included, inserting a key in the middle shows as a change to the
// values after it, which would affect a consumer that stored them.
QString contractEnumeration(const QMetaEnum &metaEnum)
{
    QStringList keys;
    for (int i = 0; i < metaEnum.keyCount(); ++i)
        keys.append(QLatin1String(metaEnum.key(i)) + QLatin1String(" = ")
                    + QString::number(metaEnum.value(i)));
    // A flag type is reported as "flags" whether or not its enumeration is scoped, as isFlag() is
    // asked first.
    const QString kind = metaEnum.isFlag() ? QStringLiteral("flags")
            : metaEnum.isScoped()          ? QStringLiteral("enum class")
                                           : QStringLiteral("enum");
    // The three texts go in through one arg() call, which replaces the markers in a single pass,
    // so nothing inside a name or key is taken for a marker.
    return QStringLiteral("  %1 %2: %3")
            .arg(kind, QLatin1String(metaEnum.name()), keys.join(QLatin1String(", ")));
}

// Writes the kind and the signature with its parameter types, so two overloads give two different
// lines. Constructors come through here too, from contractText().
QString contractMethod(const QMetaMethod &method)
{
    // Indexed by QMetaMethod::MethodType, whose values are Method 0, Signal 1, Slot 2 and
    // Constructor 3. The order of these words has to stay the same as that.
    const char *const kinds[] = { "method", "signal", "slot", "constructor" };
    return QStringLiteral("  %1 %2").arg(QLatin1String(kinds[method.methodType()]),
                                         QLatin1String(method.methodSignature()));
}

// The contract of every class: its base, then its own enumerations, properties in
// declaration order, methods, constructors and class information.
template<size_t count>
QString contractText(const QMetaObject *const (&classes)[count])
{
    // The heading is part of the compared text: contract() checks these two lines like the others,
    // so rewording them means rewriting the expected files.
    QStringList lines{
        QStringLiteral(
                "# The property tables as a property consumer such as QML reads them; made by"),
        QStringLiteral("# tst_propertytables, rewritten by it with TESSERA_UPDATE_EXPECTED=1."),
    };
    for (const QMetaObject *metaObject : classes) {
        lines.append(QString());
        // Null for a gadget without a base gadget; the " : base" part is then left out of the
        // class's heading line.
        const QMetaObject *base = metaObject->superClass();
        // Tells a QObject class from a gadget by its ancestry. A QObject class B derived from A is
        // headed "object B : A", a gadget G without a base just "gadget G".
        const bool isObject = metaObject->inherits(&QObject::staticMetaObject);
        lines.append(QStringLiteral("%1 %2%3").arg(
                isObject ? QStringLiteral("object") : QStringLiteral("gadget"),
                QLatin1String(metaObject->className()),
                base ? QLatin1String(" : ") + QLatin1String(base->className()) : QString()));
        // This loop and those over properties, methods and class information start at the class's
        // own offset, so inherited members are not repeated. A property of Pass is listed under
        // Pass and not again under BoardingPass, and what QObject itself brings is not listed at
        // all.
        for (int i = metaObject->enumeratorOffset(); i < metaObject->enumeratorCount(); ++i)
            lines.append(contractEnumeration(metaObject->enumerator(i)));
        for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
            const QMetaProperty property = metaObject->property(i);
            // The type comes first and the attributes after it, all joined by commas: a constant
            // QString property named x gives "  x: QString, constant".
            lines.append(QStringLiteral("  %1: %2")
                                 .arg(QLatin1String(property.name()),
                                      (QStringList{ contractTypeName(property) }
                                       + contractAttributes(property))
                                              .join(QLatin1String(", "))));
        }
        for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i)
            lines.append(contractMethod(metaObject->method(i)));
        // Constructors have no offset to start from, since they are not inherited:
        // constructorCount() covers only those of the class itself.
        for (int i = 0; i < metaObject->constructorCount(); ++i)
            lines.append(contractMethod(metaObject->constructor(i)));
        for (int i = metaObject->classInfoOffset(); i < metaObject->classInfoCount(); ++i)
            lines.append(QStringLiteral("  class information %1 = %2")
                                 .arg(QLatin1String(metaObject->classInfo(i).name()),
                                      QLatin1String(metaObject->classInfo(i).value())));
    }
    // The empty last entry makes the joined text end in a newline, so the file written by
    // contract() ends with a complete line.
    lines.append(QString());
    return lines.join(QLatin1Char('\n'));
}

// Makes the JSON of one pass field whose value is a string. Fields that need a number, a style or
// an alignment are written out as objects in boardingPassPackage() instead. The value "v" stands
// in where a test looks only at the key or the label.
QJsonObject field(const char *key, const char *label, const char *value = "v")
{
    return QJsonObject{ { QStringLiteral("key"), QLatin1String(key) },
                        { QStringLiteral("label"), QLatin1String(label) },
                        { QStringLiteral("value"), QLatin1String(value) } };
}

// One row serves both sides: boardingPassPackage() writes an address under the JSON key, and
// passPropertyReads_data() expects it from the property. A new link needs a row here and nothing
// else in those two functions.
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
    // Several tests count on this layout. backFields has three entries for
    // listsRebuiltAndShared(), primaryFields two for readOnly(), and fieldMap() needs "gate" in
    // both auxiliaryFields and secondaryFields. The header's "Gate" differs from those by case
    // alone, which checks that keys are told apart by case.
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
    // The lists mix full and sparse entries: one date range and one single date, a barcode with
    // and one without alternative text, a location with and one without altitude. The tests for
    // list elements check the first entry's values literally, so changing or reordering entries
    // here means changing the rows of listElements_data() as well.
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
    // Each address ends in its own JSON key, so no two links are equal and a property that returns
    // its neighbour's link fails. passPropertyReads_data() builds the expected address by the same
    // rule.
    for (const LinkProperty &link : linkProperties)
        members.insert(QLatin1String(link.key),
                       QString(QLatin1String("https://example.com/") + QLatin1String(link.key)));
    // The strings file translates three texts, and the tests expect the translated form: the label
    // "Coach" reads "Wagon", "Ticket" reads "Billet" both as the barcode's alternative text and as
    // the event logo text, and the seat's change message begins with "Maintenant". The strip
    // exists only at double size, yet hasStrip is read from this pass as well.
    return PackageBuilder()
            .addPassJson(passJsonOfStyle(QStringLiteral("boardingPass"), members))
            .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Coach\" = \"Wagon\";\n\"Ticket\" = \"Billet\";\n\"Now %@\" = \"Maintenant %@\";\n")
            .addFile(QStringLiteral("icon.png"), pngImage(QSize(4, 4)))
            .addFile(QStringLiteral("strip@2x.png"), pngImage(QSize(8, 4)))
            .build();
}

// The value types hold one shared pointer; its first word is the address of the shared data.
static_assert(sizeof(Field) == sizeof(std::shared_ptr<const void>), "one shared pointer");
// Guards the way sharedDataAt() reads these types. A type that gains a second member stops the
// build here, instead of leaving the sharing checks to compare a word that may no longer be the
// data's address.
static_assert(sizeof(Barcode) == sizeof(std::shared_ptr<const void>), "one shared pointer");
static_assert(sizeof(Location) == sizeof(std::shared_ptr<const void>), "one shared pointer");
static_assert(sizeof(RelevantDate) == sizeof(std::shared_ptr<const void>), "one shared pointer");

// Copies the first pointer-sized word out of the object. memcpy is used because reading the object
// through a pointer of another type would break the aliasing rules. Two objects with the same word
// share their data; the result is only for comparing, and it keeps nothing alive.
const void *sharedDataAt(const void *value)
{
    const void *address;
    std::memcpy(&address, value, sizeof address);
    return address;
}

// Takes a reference, so the address passed on is that of the caller's own object and not of a
// copy. A temporary is fine as an argument, as it lives until the end of the full expression in
// which it is compared.
template<typename T>
const void *sharedData(const T &value)
{
    return sharedDataAt(&value);
}

// What a consumer reads from one element of a list property: its gadget's properties.
QString describe(const QVariant &element)
{
    // A variant whose type has no meta-object is described by its type name. The test then fails
    // with a readable difference instead of following a null pointer.
    const QMetaObject *metaObject = QMetaType(element.userType()).metaObject();
    if (!metaObject)
        return QStringLiteral("<no gadget: %1>").arg(QLatin1String(element.typeName()));
    // The form is the class name and then " name=value" for the class's own properties in
    // declaration order. The typed overloads below write the same form by hand from the C++
    // accessors, and passPropertyReads() compares the two, so a property wired to the wrong
    // accessor gives a different text.
    QStringList parts{ QLatin1String(metaObject->className()) };
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        // Reads through the meta-object from the gadget stored inside the variant, the same way a
        // property consumer does. A value without a conversion to text gives an empty string,
        // which the typed overloads have to reproduce.
        const QVariant value = metaObject->property(i).readOnGadget(element.constData());
        parts.append(QLatin1String(metaObject->property(i).name()) + QLatin1Char('=')
                     + value.toString());
    }
    return parts.join(QLatin1Char(' '));
}

// Names and order have to follow the declaration of Field's properties, or the comparison with the
// generic describe() fails; a new property needs a place here too. The arg() calls are split
// because one takes at most nine strings: the first fills %1 to %9, the second %10 to %14. The
// second call also scans the text already put in, so fixture texts must not contain a percent sign
// followed by a digit.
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

// The alternative text comes first because the line has to follow the property order of Barcode's
// meta-object, not the order of the keys in pass.json.
QString describe(const Barcode &b)
{
    return QStringLiteral(
                   "Tessera::Barcode alternativeText=%1 format=%2 message=%3 messageEncoding=%4")
            .arg(b.alternativeText(), variantText(b.format()), b.message(), b.messageEncoding());
}

// The numbers go through QVariant so that they become text by the same conversion as in the
// generic describe(). Formatting them with QString::number() could round differently, as it
// defaults to six significant digits: 41.1496 would survive, but a longer coordinate would not.
QString describe(const Location &l)
{
    return QStringLiteral("Tessera::Location altitude=%1 latitude=%2 longitude=%3 relevantText=%4")
            .arg(QVariant(l.altitude()).toString(), QVariant(l.latitude()).toString(),
                 QVariant(l.longitude()).toString(), l.relevantText());
}

// The dates are turned into text by QVariant, as the generic describe() does it, so both sides use
// the same date format.
QString describe(const RelevantDate &r)
{
    return QStringLiteral("Tessera::RelevantDate date=%1 startDate=%2 endDate=%3")
            .arg(QVariant(r.date()).toString(), QVariant(r.startDate()).toString(),
                 QVariant(r.endDate()).toString());
}

// The describe() overloads have to be declared above this template. The call depends on T, and one
// declared later would be looked for only in the namespace of T, which is Tessera and not the
// unnamed namespace here.
template<typename T>
QStringList describeAll(const QVector<T> &values)
{
    QStringList result;
    for (const T &value : values)
        result.append(describe(value));
    return result;
}

// Describes what the property delivered, where the template describes what the accessor returned.
// On Qt 6 a QVariantList is also a QVector<QVariant> and fits the template too; this overload is
// then chosen because it is not a template.
QStringList describeAll(const QVariantList &values)
{
    QStringList result;
    for (const QVariant &value : values)
        result.append(describe(value));
    return result;
}

} // namespace

// QTest runs initTestCase() first and then the slots in declaration order, calling each x_data()
// before its x(). The data functions can therefore read m_pass already. The tests share that one
// pass and leave it unchanged, so they do not depend on each other's order, and one can be run
// alone.
class TestPropertyTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void contract_data();
    void contract();
    void metaCast();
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
    // The parsed boardingPassPackage(), made once in initTestCase() and owned here until the test
    // object goes. Tests that need another style or other images build a pass of their own.
    std::unique_ptr<Pass> m_pass;
};

void TestPropertyTables::initTestCase()
{
    // The unique_ptr takes over the raw pointer that fromData() returns. When a check in this
    // function fails, QTest runs none of the tests, which is why the others use m_pass without
    // testing it for null.
    m_pass.reset(Pass::fromData(boardingPassPackage()));
    QVERIFY(m_pass);
    // passPropertyReads_data() casts the pass to BoardingPass with a static_cast and relies on
    // this check.
    QVERIFY(qobject_cast<BoardingPass *>(m_pass.get()));
}

// The contract as one reviewed file: a property added, removed or changed is a line of its diff.
void TestPropertyTables::contract_data()
{
    // The text is made here, from the meta-objects in the running program, so contract() itself
    // handles only strings and files and is the same for both libraries.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("core") << contractText(contractClasses) << QStringLiteral("propertytables.txt");
#ifdef TESSERA_WITH_STORE
    QTest::newRow("store") << contractText(storeContractClasses)
                           << QStringLiteral("propertytables-store.txt");
#endif
}

void TestPropertyTables::contract()
{
    QFETCH(QString, actual);
    QFETCH(QString, fileName);
    const QString expectedPath = QStringLiteral(TESSERA_EXPECTED_DIR "/") + fileName;
    QFile expected(expectedPath);
    // Only the value 1 counts; an unset variable or one that is not a number reads as 0. In this
    // mode the row returns without comparing, so while the variable stays set the test does not
    // notice a change in the contract.
    if (qEnvironmentVariableIntValue("TESSERA_UPDATE_EXPECTED") == 1) {
        QVERIFY2(expected.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(expectedPath));
        expected.write(actual.toUtf8());
        qInfo("rewrote %s", qPrintable(expectedPath));
        return;
    }
    // Neither open uses text mode, so the bytes are compared as they are. An expected file whose
    // lines end in a carriage return and newline would differ from its first line on.
    QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(expectedPath));
    const QStringList actualLines = actual.split(QLatin1Char('\n'));
    const QStringList expectedLines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    // Going line by line stops at the first difference and names it, counted from 1 as editors do,
    // where comparing the whole texts would print both. The loop covers only the lines that both
    // texts have.
    for (int i = 0; i < qMin(actualLines.size(), expectedLines.size()); ++i)
        QVERIFY2(actualLines.at(i) == expectedLines.at(i),
                 qPrintable(QStringLiteral(
                                    "line %1: \"%2\", expected \"%3\" (TESSERA_UPDATE_EXPECTED=1 "
                                    "rewrites the file)")
                                    .arg(i + 1)
                                    .arg(actualLines.at(i), expectedLines.at(i))));
    // Finds lines added or missing at the end, which the loop cannot see: with 120 actual and 121
    // expected lines and the first 120 equal, only this check fails.
    QCOMPARE(actualLines.size(), expectedLines.size());
}

void TestPropertyTables::metaCast()
{
    // A coupon stands for the styles that have no class of their own: fromData() gives a plain
    // Pass for it and a BoardingPass for the fixture.
    std::unique_ptr<Pass> coupon(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("coupon"))).build()));
    QVERIFY(coupon);
    Pass *boarding = m_pass.get();

    // Compares addresses, so the object has to report exactly this class; a base class's
    // meta-object would not do.
    QCOMPARE(boarding->metaObject(), &BoardingPass::staticMetaObject);
    QCOMPARE(coupon->metaObject(), &Pass::staticMetaObject);
    // qt_metacast() goes by the qualified class name and up through the bases, so a boarding pass
    // answers to its own name, to Tessera::Pass and to QObject, each time with the same address.
    QCOMPARE(boarding->qt_metacast("Tessera::BoardingPass"), static_cast<void *>(boarding));
    QCOMPARE(boarding->qt_metacast("Tessera::Pass"), static_cast<void *>(boarding));
    QCOMPARE(boarding->qt_metacast("QObject"), static_cast<void *>(boarding));
    QCOMPARE(coupon->qt_metacast("Tessera::Pass"), static_cast<void *>(coupon.get()));
    // The refusals: a class the object is not, a name without its namespace, and no name at all
    // give null.
    QVERIFY(!coupon->qt_metacast("Tessera::BoardingPass"));
    QVERIFY(!coupon->qt_metacast("Pass"));
    QVERIFY(!coupon->qt_metacast(nullptr));
    QVERIFY(!qobject_cast<BoardingPass *>(coupon.get()));
}

void TestPropertyTables::metaTypes_data()
{
    // Naming the types in qMetaTypeId() registers them while the rows are made, so metaTypes()
    // finds them when it looks them up by name afterwards.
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

    // Identifiers from QMetaType::User on belong to types registered by a program or library;
    // those below it are Qt's own.
    QVERIFY(typeId >= QMetaType::User);
    const QMetaType metaType(typeId);
    // Goes from the name back to the identifier, and the next check from the identifier to the
    // name. Both have to give the qualified name, since consumers that look a type up by text
    // depend on it.
    QCOMPARE(metaTypeIdOf(name.toLatin1().constData()), typeId);
    QCOMPARE(QLatin1String(metaType.name()), name);
    QCOMPARE(metaType.sizeOf(), size);

    // The flags tell QVariant and the containers how to handle a value. Without the construction
    // and destruction flags a value could be treated as plain bytes, and the count of its shared
    // data would go wrong.
    const QMetaType::TypeFlags flags = metaType.flags();
    QVERIFY(flags.testFlag(QMetaType::NeedsConstruction));
    QVERIFY(flags.testFlag(QMetaType::NeedsDestruction));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(flags.testFlag(QMetaType::WasDeclaredAsMetaType)); // Qt 6 has no such flag
#endif
    QVERIFY(flags.testFlag(QMetaType::IsGadget));
    QVERIFY(flags.testFlag(relocatableTypeFlag)); // shared pointers move as plain bytes
    // The type has to be registered as the gadget itself; registered as a pointer to one, it would
    // be a different type to QVariant and QML.
    QVERIFY(!flags.testFlag(QMetaType::IsEnumeration));
    QVERIFY(!flags.testFlag(QMetaType::PointerToQObject));
    QVERIFY(!flags.testFlag(QMetaType::PointerToGadget));

    const QMetaObject *metaObject = metaType.metaObject();
    QVERIFY(metaObject);
    QCOMPARE(QLatin1String(metaObject->className()), name);
    // Compares addresses: the registration has to lead to the class's own staticMetaObject, not
    // merely to one with the same name.
    QCOMPARE(metaObject, metaObjectOf(name));

    // Default construction, copy and destruction through the registered operations.
    void *made = metaType.create();
    QVERIFY(made);
    void *copied = metaType.create(made);
    QVERIFY(copied);
    // The copy has to point to the same data as its original, so copying a value through the
    // meta-type system is as cheap as copying it in C++.
    QCOMPARE(sharedDataAt(copied), sharedDataAt(made));
    // create() allocated both objects, so both have to be given back through destroy(). The
    // original goes first, which leaves the copy to release the shared data on its own.
    metaType.destroy(made);
    metaType.destroy(copied);
}

void TestPropertyTables::passPropertyReads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected"); // a QStringList describes the elements of a list

    // The first group of rows takes its expected values from the C++ accessors, so it checks that
    // property and accessor agree. The later rows, from the team identifier on, are written out
    // and check the parsed values as well.
    const Pass &p = *m_pass;
    // The name serves both as the row's name and as the property to read. Taking a QVariant lets
    // strings, dates, colours, lists and numbers be passed alike.
    const auto add = [](const char *name, const QVariant &expected) {
        QTest::newRow(name) << QString::fromLatin1(name) << expected;
    };
    // Enumerations are expected as int; passPropertyReads() converts the property's value to the
    // expected type before comparing.
    add("type", int(p.type()));
    add("description", p.description());
    add("organizationName", p.organizationName());
    add("passTypeIdentifier", p.passTypeIdentifier());
    add("serialNumber", p.serialNumber());
    add("expirationDate", p.expirationDate());
    add("isVoided", p.isVoided());
    add("relevantDate", p.relevantDate());
    // describeAll() returns a QStringList, and that type is what makes passPropertyReads() compare
    // descriptions of elements instead of the values themselves.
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
    // The fixture's own members set neither the format version nor the maximum distance nor the
    // header darkening, so these rows do not repeat a value written in boardingPassPackage().
    add("formatVersion", 1);
    add("maximumDistance", 500);
    add("appLaunchUrl", QUrl(QStringLiteral("rail://ticket/42")));
    add("associatedStoreIdentifiers", QVariantList{ qint64(123456789), qint64(987654321) });
    add("auxiliaryStoreIdentifiers", QVariantList{ qint64(555) });
    add("isSharingProhibited", true);
    add("suppressesStripShine", true);
    add("suppressesHeaderDarkening", false);
    // Turned into a QVariantList on purpose. Left as a QStringList, it would be taken for
    // descriptions of gadgets, and each scheme name would be compared with the "<no gadget: ...>"
    // text of a string.
    add("preferredStyleSchemes",
        QVariant(QStringList{ QStringLiteral("semanticBoardingPass"), QStringLiteral("boardingPass") })
                .toList());
    add("footerBackgroundColor", QColor(1, 2, 3));
    // The pass has "Ticket" here and the strings file turns it into "Billet", so this row also
    // checks that the property gives the translated text.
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
    // property() gives an invalid variant for a name the object does not know, so a removed or
    // misspelt property fails here before any comparison.
    QVERIFY(actual.isValid());
    if (expected.userType() == QMetaType::QStringList) {
        QCOMPARE(actual.userType(), int(QMetaType::QVariantList));
        // Two empty lists would be equal without checking anything, so the fixture has to hold at
        // least one element for each list compared this way.
        QVERIFY(!expected.toStringList().isEmpty());
        QCOMPARE(describeAll(actual.toList()), expected.toStringList());
        return;
    }
    // Converts actual in place. An enumeration property, for example, holds its own type while the
    // row expects an int; a value that cannot be converted fails here.
    QVERIFY(convertVariant(actual, expected.userType()));
    QCOMPARE(actual, expected);
}

void TestPropertyTables::imagePresenceProperties_data()
{
    QTest::addColumn<QString>("baseName");
    // The names here are repeated in the loop of imagePresenceProperties(), and the two lists have
    // to stay equal: a name only here would never be expected to be true, and one only there never
    // gets an image.
    for (const char *baseName : { "icon", "logo", "strip", "background", "footer", "thumbnail" })
        QTest::newRow(baseName) << QString::fromLatin1(baseName);
}

void TestPropertyTables::imagePresenceProperties()
{
    QFETCH(QString, baseName);

    // A pass with a single image, and that only at double size. An image has to count as present
    // without its plain-size file.
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket")))
                    .addFile(baseName + QLatin1String("@2x.png"), pngImage(QSize(2, 2)))
                    .build()));
    QVERIFY(pass);
    // Checks all six properties, not only the one whose image was added: with "icon" hasIcon has
    // to be true and the other five false, so a property that looks for a neighbour's image fails.
    for (const char *other : { "icon", "logo", "strip", "background", "footer", "thumbnail" }) {
        QString property = QLatin1String(other);
        // Makes the property name from the file name: "icon" becomes "has" + "I" + "con", that is
        // hasIcon.
        property = QLatin1String("has") + property.at(0).toUpper() + property.mid(1);
        QCOMPARE(pass->property(property.toLatin1().constData()),
                 QVariant(baseName == QLatin1String(other)));
    }
}

void TestPropertyTables::listElements_data()
{
    // The rows name only some properties of the first element. The full set is compared in
    // passPropertyReads(); here the expected values are written out, so they do not come from the
    // accessors.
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
    // The alternative text is the translation of the fixture's "Ticket". The format goes through
    // variantText(), the helper that describe() uses for enumerations too, instead of being
    // spelled out.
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
    // Needed before list.first() below, which must not be called on an empty list. It also keeps
    // the loop over the elements from passing without checking one.
    QVERIFY(!list.isEmpty());
    for (const QVariant &element : list)
        QCOMPARE(element.userType(), elementType);

    const QVariant &first = list.first();
    const QMetaObject *metaObject = QMetaType(first.userType()).metaObject();
    QVERIFY(metaObject);
    for (const QString &expected : firstProperties) {
        // Only the part before the first equals sign is the name: "message=first barcode" gives
        // "message". The whole text is compared again at the end.
        const QString propertyName = expected.section(QLatin1Char('='), 0, 0);
        // An unknown name gives index -1 and with it an invalid property, which the next check
        // reports by name.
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
    // The pass has only what passJsonOfStyle() gives for a store card, with no barcodes, locations
    // or fields added.
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("storeCard"))).build()));
    QVERIFY(pass);
    for (const char *name : { "barcodes", "auxiliaryFields", "backFields", "headerFields", "primaryFields",
                              "secondaryFields", "additionalInfoFields", "locations" }) {
        const QVariant value = pass->property(name);
        // The type is checked as well as the emptiness, because toList() on an invalid variant is
        // empty too. QML would see undefined for an invalid value, and a binding that reads its
        // length would fail.
        QCOMPARE(value.userType(), int(QMetaType::QVariantList));
        QVERIFY(value.toList().isEmpty());
    }
    const QVariant map = pass->property("field");
    QCOMPARE(map.userType(), int(QMetaType::QVariantMap));
    QVERIFY(map.toMap().isEmpty());
    // transitType is declared by BoardingPass, so a plain Pass does not have it and the variant is
    // invalid, unlike the empty lists above.
    QVERIFY(!pass->property("transitType").isValid());
    QCOMPARE(pass->property("type").toInt(), int(Pass::StoreCard));
}

// Each read builds a new list from the JSON; a variant shares its element's data.
void TestPropertyTables::listsRebuiltAndShared()
{
    // Both lists stay alive to the end of the function. That makes comparing addresses meaningful:
    // were the first list gone, its memory could be reused for the second and the addresses could
    // be equal by chance.
    const QVariantList first = m_pass->property("backFields").toList();
    const QVariantList second = m_pass->property("backFields").toList();
    QCOMPARE(first.size(), 3);
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        const auto *stored = static_cast<const Field *>(first.at(i).constData());
        const auto *again = static_cast<const Field *>(second.at(i).constData());
        // Different addresses show that the two reads did not hand out one cached list, while the
        // equal descriptions on the next line show that they hold the same content.
        QVERIFY(sharedData(*stored) != sharedData(*again));
        QCOMPARE(describe(first.at(i)), describe(second.at(i)));

        // Follows one field out of the variant and back into a new one. At both steps the address
        // has to stay that of the stored field, so passing elements around does not copy the data
        // behind them.
        const Field extracted = first.at(i).value<Field>();
        QCOMPARE(sharedData(extracted), sharedData(*stored));
        const QVariant wrapped = QVariant::fromValue(extracted);
        QCOMPARE(sharedData(*static_cast<const Field *>(wrapped.constData())), sharedData(*stored));
    }

    // The same check for barcodes and locations; the first element is enough, as the extraction
    // goes by type.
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
    // A QMap sorts its keys by character code, so the keyless entry comes first and "Gate" before
    // all the lower-case keys. The fixture has 14 fields; the second "gate" and the second keyless
    // field each replace an earlier one, which leaves 12 keys.
    QCOMPARE(map.keys(),
             (QStringList{ QString(), QStringLiteral("Gate"), QStringLiteral("boards"),
                           QStringLiteral("coach"), QStringLiteral("departs"), QStringLiteral("fare"),
                           QStringLiteral("from"), QStringLiteral("gate"), QStringLiteral("lounge"),
                           QStringLiteral("seat"), QStringLiteral("terms"), QStringLiteral("wifi") }));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QCOMPARE(it.value().userType(), qMetaTypeId<Field>());
        QCOMPARE(it.value().value<Field>().key(), it.key());
    }
    // "gate" is both an auxiliary and a secondary field. The map has the secondary one, so that
    // group is entered after the auxiliary one; the next line gets the auxiliary one from field().
    // Changing the order in which groups are gathered changes both answers.
    QCOMPARE(map.value(QStringLiteral("gate")).value<Field>().label(), QStringLiteral("secondary gate"));
    QCOMPARE(m_pass->field(QStringLiteral("gate")).label(), QStringLiteral("auxiliary gate"));
    QCOMPARE(map.value(QStringLiteral("Gate")).value<Field>().label(), QStringLiteral("header Gate"));
    // Both keyless fields are in backFields, so this shows that the last one wins within a group
    // as well as between groups.
    QCOMPARE(map.value(QString()).value<Field>().label(), QStringLiteral("last keyless"));
    QCOMPARE(map.value(QStringLiteral("coach")).value<Field>().label(), QStringLiteral("Wagon"));

    // A variant from the map exposes the gadget's properties too.
    const QVariant seat = map.value(QStringLiteral("seat"));
    const QMetaObject *metaObject = QMetaType(seat.userType()).metaObject();
    QVERIFY(metaObject);
    const QMetaProperty changeMessage =
            metaObject->property(metaObject->indexOfProperty("changeMessage"));
    // The message goes through two steps: "Now %@" is translated to "Maintenant %@", and the
    // field's value "14A" then takes the place of the "%@".
    QCOMPARE(changeMessage.readOnGadget(seat.constData()).toString(), QStringLiteral("Maintenant 14A"));
}

void TestPropertyTables::textAlignmentAsInteger()
{
    // The property is looked up once on the class and then read from several fields, since a
    // QMetaProperty belongs to the class and not to an object.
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
        // toInt() gives 0 when it cannot convert, so ok is checked as well. QML compares
        // alignments as numbers, which needs this conversion to work.
        bool ok = false;
        QCOMPARE(value.toInt(&ok), alignment);
        QVERIFY(ok);
    }
}

// Nothing can be written: not through the object, nor through a gadget in a variant.
void TestPropertyTables::readOnly()
{
    // setProperty() returns false for a property without a setter, but also for a name it does not
    // know, where it adds a dynamic property. The reads below therefore check that the declared
    // properties still give the old values.
    QVERIFY(!m_pass->setProperty("description", QStringLiteral("changed")));
    QVERIFY(!m_pass->setProperty("transitType", int(BoardingPass::Bus)));
    QVERIFY(!m_pass->setProperty("primaryFields", QVariantList()));
    QCOMPARE(m_pass->description(), QStringLiteral("Train to Porto"));
    QCOMPARE(m_pass->property("transitType").toInt(), int(BoardingPass::Train));
    QCOMPARE(m_pass->primaryFields().size(), 2);

    // A copy that is not const, because writeOnGadget() needs the writable pointer from data().
    // The refusal thus comes from the property and not from a const object.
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
    // A local copy whose address can be given to readOnGadget(), which expects a pointer to the
    // gadget itself and not to a variant.
    const Beacon beacon = beacons.first().value<Beacon>();
    QCOMPARE(
            beaconMeta.property(beaconMeta.indexOfProperty("majorIdentifier")).readOnGadget(&beacon).toInt(),
            3);
    // The fixture's beacon has a major number but no minor one; -1 is what the property gives for
    // the missing number, so it can be told from a real 0.
    QCOMPARE(
            beaconMeta.property(beaconMeta.indexOfProperty("minorIdentifier")).readOnGadget(&beacon).toInt(),
            -1);

    const QVariant semantics = m_pass->property("semantics");
    QCOMPARE(semantics.userType(), qMetaTypeId<SemanticTags>());
    const SemanticTags tags = semantics.value<SemanticTags>();
    const QMetaObject &tagsMeta = SemanticTags::staticMetaObject;
    QCOMPARE(tagsMeta.property(tagsMeta.indexOfProperty("vehicleNumber")).readOnGadget(&tags).toString(),
             QStringLiteral("IC 521"));
    // The same tag is read twice: above through its own property, here through the map of all tags
    // under its JSON key. Comparing the whole map also shows that nothing else is added to it.
    QCOMPARE(tagsMeta.property(tagsMeta.indexOfProperty("tags")).readOnGadget(&tags).toMap(),
             (QVariantMap{ { QStringLiteral("vehicleNumber"), QStringLiteral("IC 521") } }));
}

// Makes the main() that creates the application object and runs the tests. The include after it
// brings in the meta-object code for the test class; as the class is declared in a .cpp file, that
// code has to be included here, below the declaration.
QTEST_MAIN(TestPropertyTables)

#include "tst_propertytables.moc"
