// SPDX-License-Identifier: MIT
// A real property-based consumer: a QML engine handed a loaded pass evaluates the
// JavaScript that an interface would, and gets what the C++ accessors give.

#include "packagebuilder.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>

#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Packs a boarding pass in memory, loads it once, and checks that JavaScript expressions on the
// loaded pass give the same results as the C++ accessors. The fixture gives each tested property a
// known value, and a sample package from the build tree, when it can be read, goes through the
// common checks as well. The data function pairs expressions with expected values, and the test
// evaluates each pair in a new engine that has the pass as a global object. The loaded passes are
// shared by the tests, so they must be in place before the data functions run and must outlive the
// engines.
QByteArray builtBoardingPass()
{
    // The label and the change message are keys of the strings table added at the end, so an
    // engine that showed "gate_label" would reveal a missed translation. The nested semantics make
    // this field distinguishable from the back field that has the same key.
    const QJsonObject gate{
        { QStringLiteral("key"), QStringLiteral("gate") },
        { QStringLiteral("label"), QStringLiteral("gate_label") },
        { QStringLiteral("value"), QStringLiteral("B22") },
        { QStringLiteral("changeMessage"), QStringLiteral("gate_changed") },
        { QStringLiteral("textAlignment"), QStringLiteral("PKTextAlignmentRight") },
        { QStringLiteral("semantics"),
          QJsonObject{ { QStringLiteral("departureGate"), QStringLiteral("B22") } } },
    };
    // Date and time get different styles, medium and short, so that a mix-up of the two properties
    // shows. The keys for relative dates and for ignoring the time zone are left out, and the
    // table expects false for both.
    const QJsonObject departs{
        { QStringLiteral("key"), QStringLiteral("departs") },
        { QStringLiteral("label"), QStringLiteral("departs_label") },
        { QStringLiteral("value"), QStringLiteral("2025-06-14T07:35:00Z") },
        { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium") },
        { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort") },
        { QStringLiteral("textAlignment"), QStringLiteral("PKTextAlignmentCenter") },
    };
    // Values here are repeated as literals in the rows for the built pass, so a change on one side
    // needs the same change on the other. The tag noSuchTag must stay: the row that joins the tag
    // names expects four known ones, which proves that an unknown one is dropped.
    const QJsonObject members{
        { QStringLiteral("description"), QStringLiteral("Ferry to the island") },
        { QStringLiteral("organizationName"), QStringLiteral("Harbour Lines") },
        { QStringLiteral("serialNumber"), QStringLiteral("HL-77") },
        { QStringLiteral("logoText"), QStringLiteral("logo_text") },
        { QStringLiteral("relevantDate"), QStringLiteral("2025-06-14T06:55:00+01:00") },
        { QStringLiteral("relevantDates"),
          QJsonArray{ QJsonObject{
                  { QStringLiteral("startDate"), QStringLiteral("2025-06-14T06:30:00+01:00") },
                  { QStringLiteral("endDate"), QStringLiteral("2025-06-14T08:00:00+01:00") } } } },
        { QStringLiteral("voided"), true },
        { QStringLiteral("sharingProhibited"), true },
        { QStringLiteral("groupingIdentifier"), QStringLiteral("HL-trip-9") },
        { QStringLiteral("preferredStyleSchemes"),
          QJsonArray{ QStringLiteral("semanticBoardingPass"), QStringLiteral("boardingPass") } },
        { QStringLiteral("transferURL"), QStringLiteral("https://harbour.example/transfer?t=HL-77") },
        { QStringLiteral("userInfo"), QJsonObject{ { QStringLiteral("cabin"), QStringLiteral("deck") } } },
        { QStringLiteral("semantics"),
          QJsonObject{
                  { QStringLiteral("transitProvider"), QStringLiteral("logo_text") }, // translated
                  { QStringLiteral("flightNumber"), 77 },
                  { QStringLiteral("departureLocation"),
                    QJsonObject{ { QStringLiteral("latitude"), 53.5461 },
                                 { QStringLiteral("longitude"), 9.9661 } } },
                  { QStringLiteral("seats"),
                    QJsonArray{ QJsonObject{ { QStringLiteral("seatNumber"), QStringLiteral("12A") } } } },
                  { QStringLiteral("noSuchTag"), QStringLiteral("dropped") } } },
        { QStringLiteral("nfc"),
          QJsonObject{ { QStringLiteral("message"), QStringLiteral("HL-77-NFC") },
                       { QStringLiteral("encryptionPublicKey"),
                         QStringLiteral("MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgAC") },
                       { QStringLiteral("requiresAuthentication"), true } } },
        { QStringLiteral("beacons"),
          QJsonArray{ QJsonObject{ { QStringLiteral("proximityUUID"),
                                     QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0") },
                                   { QStringLiteral("major"), 3 },
                                   { QStringLiteral("minor"), 7 },
                                   { QStringLiteral("relevantText"), QStringLiteral("At pier 3") } } } },
        { QStringLiteral("barcodes"),
          QJsonArray{ QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                   { QStringLiteral("message"), QStringLiteral("HL-77/2025-06-14") },
                                   { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                                   { QStringLiteral("altText"), QStringLiteral("ticket_alt") } } } },
        { QStringLiteral("locations"),
          QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 53.5461 },
                                   { QStringLiteral("longitude"), 9.9661 },
                                   { QStringLiteral("relevantText"), QStringLiteral("Pier 3") } } } },
        { QStringLiteral("boardingPass"),
          QJsonObject{
                  { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeBoat") },
                  { QStringLiteral("primaryFields"), QJsonArray{ departs, gate } },
                  { QStringLiteral("auxiliaryFields"),
                    QJsonArray{ QJsonObject{ { QStringLiteral("key"), QStringLiteral("deck") },
                                             { QStringLiteral("value"), QStringLiteral("Upper") },
                                             { QStringLiteral("row"), 1 } } } },
                  { QStringLiteral("secondaryFields"),
                    QJsonArray{ QJsonObject{ { QStringLiteral("key"), QStringLiteral("fare") },
                                             { QStringLiteral("value"), 12.5 },
                                             { QStringLiteral("currencyCode"), QStringLiteral("EUR") },
                                             { QStringLiteral("numberStyle"),
                                               QStringLiteral("PKNumberStylePercent") } } } },
                  // The map behind pass.field keeps the last field of a key: the primary one.
                  { QStringLiteral("backFields"),
                    QJsonArray{ QJsonObject{
                            { QStringLiteral("key"), QStringLiteral("gate") },
                            { QStringLiteral("label"), QStringLiteral("Old gate") },
                            { QStringLiteral("value"), QStringLiteral("A1") },
                            { QStringLiteral("dataDetectorTypes"),
                              QJsonArray{ QStringLiteral("PKDataDetectorTypeLink"),
                                          QStringLiteral("PKDataDetectorTypeAddress") } } } } } } },
    };
    // The strings file resolves the placeholder texts used above: "logo_text" serves both the logo
    // text and the transit provider, and both become "Harbour Lines". Icons are added in two
    // scales, 29 and 58 pixels, and no strip image is added.
    return PackageBuilder()
            .addPassJson(passJsonOfStyle(QStringLiteral("boardingPass"), members))
            .addFile(QStringLiteral("en.lproj/pass.strings"),
                     "\"gate_label\" = \"Gate\";\n\"departs_label\" = \"Departs\";\n"
                     "\"gate_changed\" = \"Your gate is now %@\";\n\"ticket_alt\" = \"Ticket "
                     "HL-77\";\n"
                     "\"logo_text\" = \"Harbour Lines\";\n")
            .addFile(QStringLiteral("icon.png"), pngImage(QSize(29, 29)))
            .addFile(QStringLiteral("icon@2x.png"), pngImage(QSize(58, 58)))
            .build();
}

// An unreadable file gives an empty array instead of a failure. initTestCase() then leaves
// m_sample null, and the sample is left out of the tests.
QByteArray samplePackage()
{
    QFile file(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/boardingpass.pkpass"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The field that the map of all fields holds for @p key.
Field lastWithKey(const QVector<Field> &fields, const QString &key)
{
    // Stays a default field when no key matches. The caller recognises that by the empty key, and
    // must check it before it uses the field as a reference.
    Field last;
    for (const Field &field : fields) {
        // There is no break on a match, so a later field replaces an earlier one. That mirrors a
        // map filled in list order, where the second "gate" would overwrite the first.
        if (field.key() == key)
            last = field;
    }
    return last;
}

// Gives the expected size of the pass.field map, which has one entry per key. The built pass is
// given five fields, departs, gate, fare, deck and a second gate, so four keys are distinct.
int distinctKeys(const QVector<Field> &fields)
{
    QSet<QString> keys;
    for (const Field &field : fields)
        keys.insert(field.key());
    return keys.size();
}

// Selects the engine class that makeEngine() creates. Both kinds run the same expressions, because
// the properties have to work in a plain script engine as well as in a QML one.
enum EngineKind {
    JSEngine,
    QmlEngine,
};

} // namespace

// Needed for EngineKind to be a test data column that is added, streamed and fetched by type. The
// macro specialises a template of Qt, so it has to stand outside the unnamed namespace and before
// the first such use.
Q_DECLARE_METATYPE(EngineKind)

class TestQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the others and before their data functions, which already read
    // the passes to work out expected values. When it fails, the remaining tests do not run.
    void initTestCase();
    void expressions_data();
    void expressions();
    void fieldLoop_data();
    void fieldLoop();
    void enumerationsByName();

private:
    // Kept out of the private slots, since Qt Test would otherwise try to treat it as a test
    // function. The returned engine refers to the pass without owning it, so the pass has to live
    // longer.
    std::unique_ptr<QJSEngine> makeEngine(EngineKind kind, Pass *pass);

    // Never null once initTestCase() has passed; the tests use it without a check.
    std::unique_ptr<Pass> m_built;
    // Null when the example package could not be read, so each user has to check it or depend on a
    // data row that did.
    std::unique_ptr<Pass> m_sample;
};

void TestQml::initTestCase()
{
    // fromData() hands over a raw pointer that the test owns from here on. A null result means
    // that the package did not load, and no later test could say anything useful.
    m_built.reset(Pass::fromData(builtBoardingPass()));
    QVERIFY(m_built);
    const QByteArray sample = samplePackage();
    // Absent and broken are told apart: no bytes means that the sample is skipped, while bytes
    // that do not load as a pass are a failure.
    if (!sample.isEmpty()) {
        m_sample.reset(Pass::fromData(sample));
        QVERIFY(m_sample);
    }
}

// Makes a new engine whose global object has the pass under the name "pass", the name every
// expression starts from. The two branches have different pointer types, and the conditional
// converts the QQmlEngine one to its base class.
std::unique_ptr<QJSEngine> TestQml::makeEngine(EngineKind kind, Pass *pass)
{
    std::unique_ptr<QJSEngine> engine =
            kind == QmlEngine ? std::make_unique<QQmlEngine>() : std::make_unique<QJSEngine>();
    // The pass stays the test's: the engine must not collect it.
    QQmlEngine::setObjectOwnership(pass, QQmlEngine::CppOwnership);
    // The ownership call has to come before this one. newQObject() gives an object without a
    // parent to the garbage collector unless its ownership was set explicitly, and the engine
    // would then delete a pass that m_built or m_sample still holds.
    engine->globalObject().setProperty(QStringLiteral("pass"), engine->newQObject(pass));
    return engine;
}

// Creates one row per package, engine and expression. The 33 common expressions run for both
// packages and the 39 further ones for the built pass, so with the sample there are (33 + 39) * 2
// + 33 * 2 = 210 rows, and without it 144.
void TestQml::expressions_data()
{
    // The rows below stream their values in this column order, and expressions() fetches them by
    // these names and types. A change to one of them has to be made in all three places.
    QTest::addColumn<EngineKind>("engineKind");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    for (const bool sample : { false, true }) {
        // The sample may be missing, which leaves its rows out and does not fail the test.
        const Pass *p = sample ? m_sample.get() : m_built.get();
        if (!p)
            continue;
        // The transit type is read through the subclass. The cast gives null for a pass of another
        // style, and the check stops before that pointer is used.
        const auto *boarding = qobject_cast<const BoardingPass *>(p);
        QVERIFY(boarding);
        // value(0) gives a default object for an empty list where operator[] would assert, so a
        // package without primary fields leads to a failing row and not to a crash.
        const Field primary = p->primaryFields().value(0);
        const Field gate = lastWithKey(p->fields(), QStringLiteral("gate"));
        // An empty key means that no gate field was found. The rows for pass.field["gate"] would
        // then be compared with a default field, so the function stops here.
        QVERIFY(!gate.key().isEmpty());
        const Barcode barcode = p->barcodes().value(0);
        const Location location = p->locations().value(0);

        // Expected values come from the C++ accessors, so these rows test agreement between the
        // two sides and hold for either package. Enumerations are cast to int and dates to
        // milliseconds as double, since the engine delivers both as numbers. The test for a
        // missing key is written as a comparison with undefined, because expressions() rejects a
        // result that is itself undefined.
        const std::pair<const char *, QVariant> rows[] = {
            { "pass.type", int(p->type()) },
            { "pass.transitType", int(boarding->transitType()) },
            { "pass.description", p->description() },
            { "pass.organizationName", p->organizationName() },
            { "pass.serialNumber", p->serialNumber() },
            { "pass.logoText", p->logoText() },
            { "pass.isVoided", p->isVoided() },
            { "pass.relevantDate.getTime()", double(p->relevantDate().toMSecsSinceEpoch()) },
            { "pass.hasIcon", p->hasIcon() },
            { "pass.hasStrip", p->hasStrip() },
            { "pass.primaryFields.length", p->primaryFields().size() },
            { "pass.backFields.length", p->backFields().size() },
            { "pass.headerFields.length", p->headerFields().size() },
            { "pass.primaryFields[0].key", primary.key() },
            { "pass.primaryFields[0].label", primary.label() },
            { "pass.primaryFields[0].valueDisplayString", primary.valueDisplayString() },
            { "pass.primaryFields[0].textAlignment", int(primary.textAlignment()) },
            { "pass.barcodes.length", p->barcodes().size() },
            { "pass.barcodes[0].message", barcode.message() },
            { "pass.barcodes[0].messageEncoding", barcode.messageEncoding() },
            { "pass.barcodes[0].alternativeText", barcode.alternativeText() },
            { "pass.barcodes[0].format", int(barcode.format()) },
            { "pass.locations.length", p->locations().size() },
            { "pass.locations[0].latitude", location.latitude() },
            { "pass.locations[0].longitude", location.longitude() },
            { "pass.locations[0].relevantText", location.relevantText() },
            { "pass.field[\"gate\"].value", gate.value() },
            { "pass.field[\"gate\"].label", gate.label() },
            { "pass.field[\"gate\"].changeMessage", gate.changeMessage() },
            { "pass.field[\"gate\"].textAlignment", int(gate.textAlignment()) },
            { "Object.keys(pass.field).length", distinctKeys(p->fields()) },
            { "pass.field[\"no such key\"] === undefined", true },
            { "pass.backFields[0].value", p->backFields().value(0).value() },
        };
        // Numbers, the style enumerations and relevant dates, which the built pass has.
        const Field fare = p->field(QStringLiteral("fare"));
        const Field departs = p->field(QStringLiteral("departs"));
        // For the built pass the interval starts at 06:30+01:00, which is 05:30 UTC or
        // 1749879000000 milliseconds since the epoch, and ends 5400000 milliseconds later.
        const RelevantDate relevant = p->relevantDates().value(0);
        // Most expectations are literals here, so an error shared by accessor and engine also
        // shows. The semantics of pass.field["gate"] exist on the primary gate and not on the back
        // one, so that row fails if the map keeps the wrong field. An absent text tag is expected
        // as an empty string, not as undefined. The beacon identifier is compared in upper case
        // and by search, which leaves room for braces and either letter case.
        const std::pair<const char *, QVariant> builtRows[] = {
            { "pass.field[\"fare\"].value", 12.5 },
            { "pass.field[\"fare\"].valueDisplayString", fare.valueDisplayString() },
            { "pass.field[\"fare\"].currencyCode", QStringLiteral("EUR") },
            { "pass.field[\"fare\"].numberStyle", int(Field::PercentNumberStyle) },
            { "pass.field[\"departs\"].dateStyle", int(Field::MediumDateStyle) },
            { "pass.field[\"departs\"].timeStyle", int(Field::ShortDateStyle) },
            { "pass.field[\"departs\"].ignoresTimeZone", false },
            { "pass.field[\"departs\"].isRelative", false },
            { "pass.field[\"departs\"].valueDisplayString", departs.valueDisplayString() },
            { "pass.relevantDates.length", 1 },
            { "pass.relevantDates[0].startDate.getTime()",
              double(relevant.startDate().toMSecsSinceEpoch()) },
            { "pass.relevantDates[0].endDate.getTime()", double(relevant.endDate().toMSecsSinceEpoch()) },
            { "pass.relevantDates[0].date.getTime()", qQNaN() }, // an invalid date is NaN in the engine
            // Semantic tags: typed, translated like the fields, and as the map of known tags.
            { "pass.semantics.transitProvider", QStringLiteral("Harbour Lines") },
            { "pass.semantics.flightNumber", 77 },
            { "pass.semantics.departureLocation.latitude", 53.5461 },
            { "pass.semantics.seats[0].seatNumber", QStringLiteral("12A") },
            { "pass.semantics.tags.flightNumber", 77 },
            { "pass.semantics.tags.transitProvider", QStringLiteral("Harbour Lines") },
            { "Object.keys(pass.semantics.tags).sort().join()",
              QStringLiteral("departureLocation,flightNumber,seats,transitProvider") },
            { "pass.semantics.departureGate", QString() },
            { "pass.field[\"gate\"].semantics.departureGate", QStringLiteral("B22") },
            { "pass.nfc.message", QStringLiteral("HL-77-NFC") },
            { "pass.nfc.encryptionPublicKey", QStringLiteral("MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgAC") },
            { "pass.nfc.requiresAuthentication", true },
            { "pass.beacons.length", 1 },
            { "pass.beacons[0].majorIdentifier", 3 },
            { "pass.beacons[0].minorIdentifier", 7 },
            { "pass.beacons[0].relevantText", QStringLiteral("At pier 3") },
            { "String(pass.beacons[0].proximityUuid).toUpperCase().indexOf(\"E2C56DB5-DFFB-48D2-"
              "B060-D0F5A71096E0\") >= 0",
              true },
            // Some of the newer keys.
            { "pass.isSharingProhibited", true },
            { "pass.groupingIdentifier", QStringLiteral("HL-trip-9") },
            { "pass.preferredStyleSchemes.join()", QStringLiteral("semanticBoardingPass,boardingPass") },
            { "pass.transferUrl.toString()", QStringLiteral("https://harbour.example/transfer?t=HL-77") },
            { "pass.userInfo.cabin", QStringLiteral("deck") },
            // Field row and data detectors; without the key a field has every detector.
            { "pass.field[\"deck\"].row", 1 },
            { "pass.field[\"fare\"].row", 0 },
            { "pass.backFields[0].dataDetectorTypes.join()",
              QStringLiteral("PKDataDetectorTypeLink,PKDataDetectorTypeAddress") },
            { "pass.field[\"fare\"].dataDetectorTypes.length", 4 },
        };
        // Guards the reference itself: without a readable start date the two sides could not be
        // compared meaningfully. The sample is let through, because the rows that use this date
        // are not added for it.
        QVERIFY(relevant.startDate().isValid() || sample);
        for (EngineKind kind : { JSEngine, QmlEngine }) {
            for (const auto &[expression, expected] : rows) {
                // Package, engine and expression together make the row name unique, so a failure
                // names its cause and can be run alone. The expression is an argument and not part
                // of the format string, so its characters are not read as format directives.
                QTest::addRow("%s, %s: %s", sample ? "sample" : "built",
                              kind == QmlEngine ? "QQmlEngine" : "QJSEngine", expression)
                        << kind << sample << QString::fromLatin1(expression) << expected;
            }
            // The remaining rows name fields and values that belong to the built pass.
            if (sample)
                continue;
            for (const auto &[expression, expected] : builtRows) {
                QTest::addRow("built, %s: %s", kind == QmlEngine ? "QQmlEngine" : "QJSEngine", expression)
                        << kind << sample << QString::fromLatin1(expression) << expected;
            }
        }
    }
}

void TestQml::expressions()
{
    QFETCH(EngineKind, engineKind);
    QFETCH(bool, sample);
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);

    // Not null for any row: expressions_data() adds sample rows only when the sample was loaded.
    Pass *pass = sample ? m_sample.get() : m_built.get();
    // Each row has an engine of its own, so no expression can depend on what an earlier one left
    // behind. It is destroyed at the end of the row, while the pass lives on.
    const auto engine = makeEngine(engineKind, pass);
    const QJSValue result = engine->evaluate(expression);
    // An exception in the script comes back as an error value. Reading a member of something
    // undefined, such as the first element of an empty list, ends up here with the engine's
    // message.
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    // JavaScript raises no error for an unknown property and gives undefined, so a renamed or
    // missing property would otherwise go on to the comparison as an empty variant.
    QVERIFY2(!result.isUndefined(), qPrintable(expression));

    QVariant actual = result.toVariant();
    // A JavaScript number, whatever the C++ type: list sizes are qsizetype on Qt 6.
    const int expectedType = expected.userType();
    // Numbers are compared as doubles, because the variant type depends on the engine and on the
    // Qt version: a list length of 1 may be int on one side and long long on the other.
    if (expectedType == QMetaType::Int || expectedType == QMetaType::LongLong
        || expectedType == QMetaType::Double) {
        // Without this check a text such as "77" would be converted by toNumber() and pass as the
        // number 77.
        QVERIFY2(result.isNumber(), qPrintable(result.toString()));
        // NaN does not equal itself, so the missing date is tested by kind and not by value.
        if (qIsNaN(expected.toDouble()))
            QVERIFY(qIsNaN(result.toNumber()));
        else
            QCOMPARE(result.toNumber(), expected.toDouble());
        // Leaves before the type check below, which would reject an int against a double of the
        // same value.
        return;
    }
    // Text and booleans must match in type too. QVariant can convert between types when it
    // compares on Qt 5, so a wrong type could otherwise pass unnoticed.
    QCOMPARE(actual.userType(), expected.userType());
    QCOMPARE(actual, expected);
}

// Only the engine varies by row; fieldLoop() goes through both passes itself, so a missing sample
// does not change the list of rows.
void TestQml::fieldLoop_data()
{
    QTest::addColumn<EngineKind>("engineKind");
    QTest::newRow("QJSEngine") << JSEngine;
    QTest::newRow("QQmlEngine") << QmlEngine;
}

// What a back-of-pass view does: walk every field of a group and print label and value.
void TestQml::fieldLoop()
{
    QFETCH(EngineKind, engineKind);

    for (Pass *pass : { m_built.get(), m_sample.get() }) {
        if (!pass)
            continue;
        const auto engine = makeEngine(engineKind, pass);
        // The function wrapper keeps the loop variables out of the global object and makes the
        // array the value of the whole script. The order of the groups has to match the C++ list
        // below, since the comparison includes order.
        const QJSValue result = engine->evaluate(QStringLiteral(
                "(function() {"
                "  var lines = [];"
                "  var groups = [pass.headerFields, pass.primaryFields, pass.secondaryFields,"
                "                pass.auxiliaryFields, pass.backFields];"
                "  for (var g = 0; g < groups.length; ++g)"
                "    for (var i = 0; i < groups[g].length; ++i)"
                "      lines.push(groups[g][i].key + ': ' + groups[g][i].label + ' = '"
                "                 + groups[g][i].valueDisplayString);"
                "  return lines;"
                "})()"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));

        QStringList expected;
        // The built pass has no header fields, so its list has five lines: departs and gate, then
        // fare, deck and the back gate.
        for (const QVector<Field> &group :
             { pass->headerFields(), pass->primaryFields(), pass->secondaryFields(),
               pass->auxiliaryFields(), pass->backFields() }) {
            for (const Field &field : group)
                expected.append(field.key() + QLatin1String(": ") + field.label()
                                + QLatin1String(" = ") + field.valueDisplayString());
        }
        // Two empty lists would compare as equal, so a pass whose fields were all lost must fail
        // here.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(result.toVariant().toStringList(), expected);
    }
}

// A QML interface compares enumeration values with the keys the meta-object declares.
void TestQml::enumerationsByName()
{
    // Uses a local engine, because the scripts need the two classes as globals besides the pass
    // itself.
    QQmlEngine engine;
    QQmlEngine::setObjectOwnership(m_built.get(), QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("pass"), engine.newQObject(m_built.get()));
    // A wrapped meta-object offers its enumeration keys as properties, which is what lets a script
    // write Pass.BoardingPass.
    engine.globalObject().setProperty(QStringLiteral("Pass"),
                                      engine.newQMetaObject(&Pass::staticMetaObject));
    engine.globalObject().setProperty(QStringLiteral("BoardingPass"),
                                      engine.newQMetaObject(&BoardingPass::staticMetaObject));

    // The strict comparison converts nothing. If the key were not declared it would be undefined,
    // the result false and the test a failure.
    QCOMPARE(engine.evaluate(QStringLiteral("pass.type === Pass.BoardingPass")).toBool(), true);
    QCOMPARE(engine.evaluate(QStringLiteral("pass.transitType === BoardingPass.Boat")).toBool(), true);
    // Keys that do not apply to this pass, which goes by boat, are checked by number against the
    // C++ enumerators.
    QCOMPARE(engine.evaluate(QStringLiteral("BoardingPass.Generic")).toInt(),
             int(BoardingPass::Generic));
    QCOMPARE(engine.evaluate(QStringLiteral("Pass.StoreCard")).toInt(), int(Pass::StoreCard));
}

// The generated main() creates the application object before the test object, so the engines find
// one when they are made.
QTEST_MAIN(TestQml)

#include "tst_qml.moc"
