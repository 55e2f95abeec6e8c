// SPDX-License-Identifier: MIT
// Loading a package: fromData and fromFile, every failure and its warnings, the trailing-comma
// workarounds, format versions, the style and the transit type, rawData and ownership.

#include "messagecapture.h"
#include "packagebuilder.h"
#include "pass/pass_p.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The routes travel through the data tables as int: newRowPerRoute() streams int(route), and each
// test fetches an int column and casts it back with Route(route).
enum Route {
    FromData,
    FromFile,
};

// Both prefixes stop at the colon; parseWarning() adds the space that follows. The tests compare
// whole messages, so these texts must match the library's character for character.
const char firstParse[] = "Error parsing pass.json:";
const char secondParse[] = "JSON syntax workarounds didn't help either:";
const QString unsupportedVersion = QStringLiteral("pass.json has unsupported format version!");
const QString noStyleKey = QStringLiteral("pkpass file has no pass data structure!");

// The warning for a failed parse of @p json: the prefix, the quoted description, the offset.
QString parseWarning(const char *prefix, const QByteArray &json)
{
    // The expected text comes from running Qt's own parser over the same bytes, so no table has to
    // spell out an error description or an offset that may differ between Qt versions.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    // A caller must pass text that does not parse. The tables are filled through this function, so
    // where assertions are on, a row whose JSON is accidentally valid stops the run here instead
    // of expecting a meaningless warning.
    Q_ASSERT(error.error != QJsonParseError::NoError);
    return QLatin1String(prefix) + QLatin1Char(' ') + quoted(error.errorString()) + QLatin1Char(' ')
            + QString::number(error.offset);
}

// Both parse warnings: the first for @p json, the second for the text after the workarounds.
QStringList bothParseWarnings(const QByteArray &json, const QByteArray &afterWorkarounds)
{
    // The order counts, because the tests compare the captured list element by element: the
    // complaint about the original text comes before the one about the altered text.
    return { parseWarning(firstParse, json), parseWarning(secondParse, afterWorkarounds) };
}

// The JSON goes in as raw bytes and is never parsed here, which is what lets the tables pack
// broken, truncated or empty texts.
QByteArray package(const QByteArray &passJson)
{
    return PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
}

QJsonObject object(const QByteArray &json)
{
    // Text that does not parse, or whose top level is not an object, comes out as an empty object,
    // so use this only on JSON known to be good.
    return QJsonDocument::fromJson(json).object();
}

// Adds the row once per route, named "fromData: ..." and "fromFile: ...".
template<typename... Values>
void newRowPerRoute(const QString &name, const Values &...values)
{
    // The same values are streamed for both routes, so a table states each case once and the two
    // loaders are held to identical results.
    for (const Route route : { FromData, FromFile }) {
        const QString tag =
                (route == FromData ? QLatin1String("fromData: ") : QLatin1String("fromFile: ")) + name;
        QTestData &row = QTest::newRow(qPrintable(tag));
        // The route goes in first, so a _data() function that uses this helper must declare an int
        // column "route" before its others. The remaining values must match the remaining columns
        // in order and in exact type, which is why enum values are passed as int(...).
        row << int(route);
        // For an empty pack the fold would shrink to the bare expression row, a statement without
        // effect. passOwnsDeviceAndReader_data() is a caller that has no further values.
        if constexpr (sizeof...(values) > 0)
            (row << ... << values);
    }
}

} // namespace

class TestPassLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void silentFailures_data();
    void silentFailures();
    void failuresWithWarnings_data();
    void failuresWithWarnings();
    void loads_data();
    void loads();
    void fromFileCannotOpen_data();
    void fromFileCannotOpen();

    void workaroundsRunWithWarningsDisabled();
    void logCategoryThreshold();

    void transitType_data();
    void transitType();

    void passOwnsDeviceAndReader_data();
    void passOwnsDeviceAndReader();
    void rawDataFromData();
    void rawDataRestoresPosition_data();
    void rawDataRestoresPosition();
    void rawDataRereadsFile();
    void unchangedByReading();
    void parentDeletesPass_data();
    void parentDeletesPass();

private:
    // Loads @p bytes through @p route with a parent, checks that nothing but the pass was
    // left on the parent, and hands the pass (or null) to the caller.
    std::unique_ptr<Pass> load(Route route, const QByteArray &bytes);
    // Returns the path of the new file, or an empty string if it could not be opened or took fewer
    // bytes than given.
    QString writeFile(const QByteArray &bytes);

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Only ever counts up, so a file written for one row is not overwritten by a later one.
    int m_files = 0;
};

void TestPassLoading::initTestCase()
{
    // Qt Test runs no test function once initTestCase() has failed, so everything below may rely
    // on the folder being there.
    QVERIFY(m_dir.isValid());
}

// Qt Test calls this after every test function and every data row, also when a check failed and
// returned early, so a rule set by one test cannot silence or add messages in the next.
void TestPassLoading::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
}

QString TestPassLoading::writeFile(const QByteArray &bytes)
{
    // The increment comes first, so the names start at package-1.pkpass.
    const QString path = m_dir.filePath(QStringLiteral("package-%1.pkpass").arg(++m_files));
    QFile file(path);
    // Comparing the count with the full size catches a short write as well as an error, which
    // write() reports as -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The QFile goes out of scope here and its destructor flushes and closes it, so the bytes have
    // left its buffer before a caller opens the path.
    return path;
}

// A null result has two meanings: the loader refused the package, or one of the checks in here
// failed. Callers must therefore ask QTest::currentTestFailed() before they judge the pointer.
std::unique_ptr<Pass> TestPassLoading::load(Route route, const QByteArray &bytes)
{
    const QString path = route == FromFile ? writeFile(bytes) : QString();
    if (route == FromFile && path.isEmpty()) {
        // The failure is recorded through qFail() because QVERIFY and QFAIL contain a plain
        // return, which does not compile in a function that returns a value.
        QTest::qFail("cannot write the package file", __FILE__, __LINE__);
        return nullptr;
    }
    // A fresh parent for each call starts without children, so whatever is found on it afterwards
    // was put there by the loader. It also deletes what is left on it on the early returns below.
    QObject parent;
    Pass *pass = route == FromData ? Pass::fromData(bytes, &parent) : Pass::fromFile(path, &parent);
    const QObjectList children = parent.children();
    // A refused package must leave the parent as it was: zero children, not a half-built pass or a
    // forgotten device.
    const int expectedChildren = pass ? 1 : 0;
    if (children.size() != expectedChildren || (pass && children.first() != pass)) {
        QTest::qFail("the loader left other objects on the parent", __FILE__, __LINE__);
        return nullptr;
    }
    if (pass && pass->parent() != &parent) {
        QTest::qFail("the pass does not belong to the given parent", __FILE__, __LINE__);
        return nullptr;
    }
    // The pass must leave the parent before this function ends. Otherwise the parent's destructor
    // would delete it and the returned unique_ptr would delete it a second time.
    if (pass)
        pass->setParent(nullptr);
    return std::unique_ptr<Pass>(pass);
}

// Failures that write nothing: no ZIP archive, no file entry "pass.json", or one that cannot be read.
void TestPassLoading::silentFailures_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<QByteArray>("bytes");

    // The starting point for the damaged rows: each changes one thing about this good package, so
    // that one thing must be what makes loading fail.
    const QByteArray sound = package(R"({"generic":{}})");
    // A ZIP archive without entries is nothing but its end-of-directory record: the 4 signature
    // bytes and 18 zero bytes make the 22 bytes of that record, with all counts, sizes and offsets
    // at 0.
    const QByteArray pkzipEmpty("PK\x05\x06" + QByteArray(18, '\0'));

    newRowPerRoute(QStringLiteral("not a ZIP archive: text"), QByteArray("{\"generic\":{}}"));
    newRowPerRoute(QStringLiteral("not a ZIP archive: empty bytes"), QByteArray());
    newRowPerRoute(QStringLiteral("not a ZIP archive: one byte"), QByteArray("P"));
    // The directory of a ZIP archive stands at its end, so the first half still begins like an
    // archive but has lost the list of its entries.
    newRowPerRoute(QStringLiteral("not a ZIP archive: truncated to its first half"),
                   sound.left(sound.size() / 2));
    // When no archive comment follows, the end record takes up the last 22 bytes, so dropping 10
    // leaves 12 of them. The entries themselves stay complete.
    newRowPerRoute(QStringLiteral("not a ZIP archive: directory record cut off"), sound.chopped(10));
    newRowPerRoute(QStringLiteral("no pass.json: archive without entries"), pkzipEmpty);
    newRowPerRoute(QStringLiteral("no pass.json: other files only"),
                   PackageBuilder()
                           .addFile(QStringLiteral("icon.png"), pngImage(QSize(2, 2)))
                           .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Gate\" = \"Gate\";")
                           .build());
    // An entry of the right name is not enough: it has to be a file. This row has an explicit
    // directory entry, the next one a directory that exists only as the first part of a longer
    // path.
    newRowPerRoute(QStringLiteral("no pass.json: a directory of that name"),
                   PackageBuilder().addDirectory(QStringLiteral("pass.json")).build());
    newRowPerRoute(QStringLiteral("no pass.json: a directory implied by pass.json/x"),
                   PackageBuilder().addFile(QStringLiteral("pass.json/x"), "{\"generic\":{}}").build());
    newRowPerRoute(
            QStringLiteral("no pass.json: only in a folder"),
            PackageBuilder().addFile(QStringLiteral("pass/pass.json"), "{\"generic\":{}}").build());
    // Names are matched with regard to case, even where the file system of the platform would not
    // care.
    newRowPerRoute(QStringLiteral("no pass.json: written Pass.json"),
                   PackageBuilder().addFile(QStringLiteral("Pass.json"), "{\"generic\":{}}").build());
    // From here on pass.json is found but its content cannot be delivered. patchEntry() changes
    // one header field and leaves the data alone.
    newRowPerRoute(QStringLiteral("unreadable pass.json: bad CRC"),
                   patchEntry(sound, QStringLiteral("pass.json"), ZipField::Crc, 0x12345678));
    newRowPerRoute(QStringLiteral("unreadable pass.json: unknown compression method"),
                   patchEntry(sound, QStringLiteral("pass.json"), ZipField::Method, 77));
    // Bit 0 of an entry's general purpose flags is the ZIP format's mark for encryption.
    newRowPerRoute(QStringLiteral("unreadable pass.json: marked encrypted"),
                   patchEntry(sound, QStringLiteral("pass.json"), ZipField::Flags, 1));
    // Stored, not compressed, so that the size in the header can be set directly against the bytes
    // present: the text is 14 bytes long, and the next row declares 15.
    const QByteArray stored =
            PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), "{\"generic\":{}}", PackageBuilder::Stored)
                    .build();
    newRowPerRoute(QStringLiteral("unreadable pass.json: declares more than it holds"),
                   patchEntry(stored, QStringLiteral("pass.json"), ZipField::UncompressedSize, 15));
    // One byte above the reader's limit. The cast brings the value to the 32 bits that a ZIP size
    // field holds.
    newRowPerRoute(QStringLiteral("unreadable pass.json: declares more than 64 MiB"),
                   patchEntry(stored, QStringLiteral("pass.json"), ZipField::UncompressedSize,
                              quint32(ZipReader::maxEntrySize + 1)));
}

void TestPassLoading::silentFailures()
{
    QFETCH(int, route);
    QFETCH(QByteArray, bytes);

    // Must exist before the package is loaded, since it can only collect what is logged during its
    // lifetime.
    MessageCapture capture;
    const std::unique_ptr<Pass> pass = load(Route(route), bytes);
    // Null is the expected result here, so without this question a failure inside load() would
    // look like a correctly refused package to the checks below.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!pass);
    QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
}

// Failures that explain themselves: the warnings are exactly these, in this order, and
// nothing else is logged.
void TestPassLoading::failuresWithWarnings_data()
{
    // All three columns are exact expectations: passJson is packed byte for byte, and warnings
    // lists every message in the order it must appear.
    QTest::addColumn<int>("route");
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<QStringList>("warnings");

    // pass.json texts that the workarounds leave unchanged, or do not repair enough.
    const struct
    {
        // Two commas show the limit of the repair: from {"x":{},,} only the comma next to the
        // bracket goes, which leaves {"x":{},} and a second parse error. With the non-breaking
        // space the comma does go, but the space stays behind, and JSON does not accept it as
        // white space.
        const char *name;
        // Texts with a NUL byte are put together with +, because a QByteArray built from a string
        // literal ends at the first NUL and would lose the rest.
        QByteArray json;
        QByteArray afterWorkarounds; // null: unchanged
    } unrepaired[] = {
        // A comma that only white space separates from a closing bracket goes; any other stays.
        { "not repaired: two commas", R"({"generic":{"x":{},,}})", R"({"generic":{"x":{},}})" },
        { "not repaired: non-breaking space before the comma", "{\"generic\":{\"x\":{}\xc2\xa0,}}",
          "{\"generic\":{\"x\":{}\xc2\xa0}}" },
        { "not repaired: comma before a colon", R"({"generic":{"x",:1}})", {} },
        { "not repaired: a comment", "{\"generic\":{} // the style\n}", {} },
        { "not repaired: truncated text", R"({"generic":{"x":)", {} },
        { "not repaired: empty pass.json", "", {} },
        { "not repaired: a bare text", R"("generic")", {} },
        { "not repaired: a bare number", "1", {} },
        // The workarounds read the text up to the first NUL byte only.
        { "NUL byte: first", QByteArray(1, '\0') + R"({"generic":{}})", QByteArray("") },
        { "NUL byte: inside the repaired part", QByteArray(R"({"generic":{"x":{},)") + '\0' + "}}",
          R"({"generic":{"x":{},)" },
    };
    for (const auto &row : unrepaired) {
        // This has to ask isNull(), not isEmpty(). An initializer of {} gives a null array,
        // meaning the text is unchanged, while QByteArray("") is empty but not null: the row with
        // the leading NUL uses it to say that the second parse sees an empty text.
        const QByteArray afterWorkarounds =
                row.afterWorkarounds.isNull() ? row.json : row.afterWorkarounds;
        // The second warning is worked out from the altered text, so its description and offset
        // refer to that text and not to what is in the package.
        newRowPerRoute(QLatin1String(row.name), row.json, bothParseWarnings(row.json, afterWorkarounds));
    }

    newRowPerRoute(QStringLiteral("format version 2"),
                   QByteArray(R"({"formatVersion":2,"generic":{}})"),
                   QStringList{ unsupportedVersion });
    newRowPerRoute(QStringLiteral("format version 3"),
                   QByteArray(R"({"formatVersion":3,"coupon":{}})"), QStringList{ unsupportedVersion });
    // A number written with a fraction of zero is still the whole number 2 and is refused, whereas
    // 2.5 in loads_data() is not whole, reads as 0 and loads.
    newRowPerRoute(QStringLiteral("format version 2.0"),
                   QByteArray(R"({"formatVersion":2.0,"generic":{}})"),
                   QStringList{ unsupportedVersion });
    // The largest 32-bit int is still read as a number and refused. 1e10 in loads_data() lies
    // beyond that range, reads as 0 and is accepted.
    newRowPerRoute(QStringLiteral("format version 2147483647"),
                   QByteArray(R"({"formatVersion":2147483647,"generic":{}})"),
                   QStringList{ unsupportedVersion });
    // The version is checked before the style.
    newRowPerRoute(QStringLiteral("format version 2 and no style key"),
                   QByteArray(R"({"formatVersion":2})"), QStringList{ unsupportedVersion });

    newRowPerRoute(QStringLiteral("no style key: empty object"), QByteArray("{}"),
                   QStringList{ noStyleKey });
    newRowPerRoute(QStringLiteral("no style key: other members only"),
                   QByteArray(R"({"formatVersion":1,"description":"x","barcode":{}})"),
                   QStringList{ noStyleKey });
    // The style keys are matched with regard to case; this row and the next differ from a real key
    // in a single letter's case.
    newRowPerRoute(QStringLiteral("no style key: written Generic"), QByteArray(R"({"Generic":{}})"),
                   QStringList{ noStyleKey });
    newRowPerRoute(QStringLiteral("no style key: written boardingpass"),
                   QByteArray(R"({"boardingpass":{}})"), QStringList{ noStyleKey });
    newRowPerRoute(QStringLiteral("no style key: only in a nested object"),
                   QByteArray(R"({"pass":{"generic":{}}})"), QStringList{ noStyleKey });
    // An array is valid JSON, so no parse warning is expected. It has no top-level members, which
    // makes it a package without a style.
    newRowPerRoute(QStringLiteral("no style key: top level is an array"),
                   QByteArray(R"([{"generic":{}}])"), QStringList{ noStyleKey });

    // After a repair the later checks still apply, behind the first parse warning.
    const QByteArray repairedVersion2(R"({"formatVersion":2,"generic":{"x":{},}})");
    // Dropping the comma in {"x":{},} makes the second parse succeed, so the second parse warning
    // must be missing and the version check speaks next.
    newRowPerRoute(QStringLiteral("repaired, then format version 2"), repairedVersion2,
                   QStringList{ parseWarning(firstParse, repairedVersion2), unsupportedVersion });
    // Two repairs are needed here, after [] and after the inner closing brace. The version 1 is
    // acceptable, so that only the missing style is left to complain about.
    const QByteArray repairedNoStyle(R"({"formatVersion":1,"x":{"y":[],},})");
    newRowPerRoute(QStringLiteral("repaired, then no style key"), repairedNoStyle,
                   QStringList{ parseWarning(firstParse, repairedNoStyle), noStyleKey });
}

void TestPassLoading::failuresWithWarnings()
{
    QFETCH(int, route);
    QFETCH(QByteArray, passJson);
    QFETCH(QStringList, warnings);

    MessageCapture capture;
    const std::unique_ptr<Pass> pass = load(Route(route), package(passJson));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!pass);
    // Compares number, order and wording at once; a warning that is missing, doubled or out of
    // turn fails the row.
    QCOMPARE(capture.texts(), warnings);
    // The count covers all captured messages, so one that texts() did not list would still fail
    // the row.
    QCOMPARE(capture.messages.size(), warnings.size());
    // std::as_const keeps the range-based loop from detaching, and so copying, the shared
    // container.
    for (const MessageCapture::Message &message : std::as_const(capture.messages))
        QCOMPARE(message.type, QtWarningMsg);
}

void TestPassLoading::loads_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<int>("type");
    // What passStructure() must return: the object under the chosen style key, or an empty object
    // when the value there is not an object.
    QTest::addColumn<QJsonObject>("structure");
    QTest::addColumn<QStringList>("warnings");

    // The parsed form of {"primaryFields":[{"key":1}]}. Rows with several style keys put it under
    // one of them and something else under the others, so the comparison shows which key was taken
    // and not only which type was reported.
    const QJsonObject fields{ { QStringLiteral("primaryFields"),
                                QJsonArray{ QJsonObject{ { QStringLiteral("key"), 1 } } } } };
    const QStringList none;

    // The style: the first key of the table that is present, whatever its value and
    // wherever it stands in the text.
    newRowPerRoute(QStringLiteral("style: boardingPass"),
                   QByteArray(R"({"boardingPass":{"primaryFields":[{"key":1}]}})"),
                   int(Pass::BoardingPass), fields, none);
    newRowPerRoute(QStringLiteral("style: coupon"),
                   QByteArray(R"({"coupon":{"primaryFields":[{"key":1}]}})"), int(Pass::Coupon),
                   fields, none);
    newRowPerRoute(QStringLiteral("style: eventTicket"),
                   QByteArray(R"({"eventTicket":{"primaryFields":[{"key":1}]}})"),
                   int(Pass::EventTicket), fields, none);
    newRowPerRoute(QStringLiteral("style: generic"),
                   QByteArray(R"({"generic":{"primaryFields":[{"key":1}]}})"), int(Pass::Generic),
                   fields, none);
    newRowPerRoute(QStringLiteral("style: storeCard"),
                   QByteArray(R"({"storeCard":{"primaryFields":[{"key":1}]}})"),
                   int(Pass::StoreCard), fields, none);
    // The eventTicket key stands first in the text and still loses, which shows that the order of
    // the table decides and not the order in the JSON.
    newRowPerRoute(QStringLiteral("style: coupon before eventTicket"),
                   QByteArray(R"({"eventTicket":{},"coupon":{"primaryFields":[{"key":1}]}})"),
                   int(Pass::Coupon), fields, none);
    newRowPerRoute(QStringLiteral("style: generic before storeCard"),
                   QByteArray(R"({"storeCard":{"x":1},"generic":{"primaryFields":[{"key":1}]}})"),
                   int(Pass::Generic), fields, none);
    newRowPerRoute(
            QStringLiteral("style: all five, boardingPass first"),
            QByteArray(R"({"storeCard":{},"generic":{},"eventTicket":{},"coupon":{},"boardingPass":{"primaryFields":[{"key":1}]}})"),
            int(Pass::BoardingPass), fields, none);
    // Presence of the key is what counts. The text "yes" under boardingPass wins over a usable
    // coupon object, and the structure is then empty because a text holds no members.
    newRowPerRoute(QStringLiteral("style: boardingPass as text beats a coupon object"),
                   QByteArray(R"({"coupon":{"primaryFields":[{"key":1}]},"boardingPass":"yes"})"),
                   int(Pass::BoardingPass), QJsonObject(), none);
    // This row and the following ones show that an unsuitable value neither fails the load nor
    // logs anything: the type is set and the structure stays empty.
    newRowPerRoute(QStringLiteral("style value: an array"), QByteArray(R"({"coupon":[{"key":1}]})"),
                   int(Pass::Coupon), QJsonObject(), none);
    newRowPerRoute(QStringLiteral("style value: a text"), QByteArray(R"({"eventTicket":"ticket"})"),
                   int(Pass::EventTicket), QJsonObject(), none);
    newRowPerRoute(QStringLiteral("style value: a number"), QByteArray(R"({"storeCard":4})"),
                   int(Pass::StoreCard), QJsonObject(), none);
    newRowPerRoute(QStringLiteral("style value: null"), QByteArray(R"({"generic":null})"),
                   int(Pass::Generic), QJsonObject(), none);
    newRowPerRoute(QStringLiteral("style value: false"), QByteArray(R"({"boardingPass":false})"),
                   int(Pass::BoardingPass), QJsonObject(), none);

    // Versions read as a whole number, anything else as 0; only above 1 is refused.
    const struct
    {
        // Each row must load without a warning. The values 1 and -1 are whole and not above 1; 1.5
        // and 2.5 are not whole; 1e10 and -2147483649, one below the smallest 32-bit int, do not
        // fit an int; the rest are not numbers. All but the whole ones in range therefore read as
        // 0.
        const char *name;
        const char *version;
    } versions[] = {
        { "missing", nullptr },
        { "0", "0" },
        { "1", "1" },
        { "1.0", "1.0" },
        { "-1", "-1" },
        { "1.5", "1.5" },
        { "2.5", "2.5" },
        { "1e10", "1e10" },
        { "-2147483649", "-2147483649" },
        { "text 2", "\"2\"" },
        { "true", "true" },
        { "null", "null" },
        { "array [2]", "[2]" },
        { "object", "{\"v\":2}" },
    };
    for (const auto &row : versions) {
        // A null version leaves the member out altogether, which is a different case from the row
        // whose version is the JSON word null.
        const QByteArray json = row.version
                ? QByteArray("{\"formatVersion\":") + row.version + ",\"generic\":{}}"
                : QByteArray("{\"generic\":{}}");
        newRowPerRoute(QLatin1String("format version: ") + QLatin1String(row.name), json,
                       int(Pass::Generic), QJsonObject(), none);
    }

    // Loads after the workarounds, with the first parse warning only.
    const struct
    {
        const char *name;
        // In the row with two closing braces the text ends in ],},} and the object rule turns its
        // last },} into }}, leaving ],}}. The array rule then turns ],} into ]}, and the text ends
        // in ]}} as it should. In the row "NUL byte ends the text" there is no comma to repair:
        // cutting the text at the NUL is what makes the second parse succeed.
        QByteArray json;
        int type;
        // String values show where the rules differ. A comma between two closing brackets goes
        // even inside a string, so "a} , }b" becomes "a}}b", whereas in "a, }" the comma follows a
        // letter and stays, because the later rule leaves strings alone.
        QJsonObject structure;
    } repaired[] = {
        { "repaired: comma after an object", R"({"generic":{"primaryFields":[{"key":1}]},"x":{},})",
          Pass::Generic, fields },
        { "repaired: comma after an array", R"({"coupon":{"primaryFields":[{"key":1}],}})",
          Pass::Coupon, fields },
        { "repaired: white space and line breaks around the comma",
          "{\"storeCard\":{\"primaryFields\":[{\"key\":1}]}\r\n\t ,\n\n  }", Pass::StoreCard, fields },
        { "repaired: faults in several places",
          R"({"eventTicket":{"primaryFields":[{"key":1}],},"locations":[{"a":{},}],"x":[],})",
          Pass::EventTicket, fields },
        // The object rule takes "},}" first, then the array rule the "],}" left over.
        { "repaired: array, object, two closing braces",
          R"({"generic":{"primaryFields":[{"key":1}],},})", Pass::Generic, fields },
        { "repaired: two levels apart", R"({"generic":{"x":{"y":{},},"z":1},})", Pass::Generic,
          QJsonObject{ { QStringLiteral("x"), QJsonObject{ { QStringLiteral("y"), QJsonObject() } } },
                       { QStringLiteral("z"), 1 } } },
        // The texts are repaired too, inside string values.
        { "repaired: inside a string value", R"({"generic":{"t":"a} , }b","u":"c] ,}d"},"x":{},})",
          Pass::Generic,
          QJsonObject{ { QStringLiteral("t"), QStringLiteral("a}}b") },
                       { QStringLiteral("u"), QStringLiteral("c]}d") } } },
        // Text past the first NUL byte is left out of the second parse.
        { "repaired: NUL byte ends the text",
          QByteArray(R"({"generic":{"primaryFields":[{"key":1}]}})") + '\0' + "tail", Pass::Generic,
          fields },
        { "repaired: NUL byte after the fault",
          QByteArray(R"({"generic":{"primaryFields":[{"key":1}],}})") + '\0' + "{", Pass::Generic,
          fields },
        { "repaired: non-ASCII text survives",
          "{\"generic\":{\"t\":\"Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x9b\xab\",\"x\":{},}}", Pass::Generic,
          QJsonObject{ { QStringLiteral("t"),
                         QString::fromUtf8("Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x9b\xab") },
                       { QStringLiteral("x"), QJsonObject() } } },
        { "repaired: byte-order mark",
          "\xef\xbb\xbf{\"generic\":{\"primaryFields\":[{\"key\":1}],}}", Pass::Generic, fields },
        // After the two rules above, a comma before a closing bracket goes wherever it is.
        { "repaired: comma after a number",
          R"({"generic":{"primaryFields":[{"key":1}]},"maxDistance":10,})", Pass::Generic, fields },
        { "repaired: comma after a text",
          R"({"generic":{"primaryFields":[{"key":1}],"transitType":"x",}})", Pass::Generic,
          QJsonObject{ { QStringLiteral("primaryFields"),
                         QJsonArray{ QJsonObject{ { QStringLiteral("key"), 1 } } } },
                       { QStringLiteral("transitType"), QStringLiteral("x") } } },
        { "repaired: comma after true",
          R"({"generic":{"primaryFields":[{"key":1}]},"voided":true,})", Pass::Generic, fields },
        { "repaired: comma after null",
          R"({"generic":{"primaryFields":[{"key":1}]},"voided":null,})", Pass::Generic, fields },
        { "repaired: comma before a closing bracket after an object",
          R"({"generic":{"primaryFields":[{"key":1},]}})", Pass::Generic, fields },
        { "repaired: comma before a closing bracket after an array", R"({"generic":{"x":[[1],]}})",
          Pass::Generic, QJsonObject{ { QStringLiteral("x"), QJsonArray{ QJsonArray{ 1 } } } } },
        { "repaired: nested trailing commas", R"({"generic":{"primaryFields":[{"key":1},],},})",
          Pass::Generic, fields },
        { "repaired: white space stays where the comma went",
          "{\n  \"generic\": {\n    \"x\": {},\n  },\n  \"y\": 1,\n}\n", Pass::Generic,
          QJsonObject{ { QStringLiteral("x"), QJsonObject() } } },
        { "repaired: a comma inside a string stays", R"({"generic":{"t":"a, }","u":[1,],}})", Pass::Generic,
          QJsonObject{ { QStringLiteral("t"), QStringLiteral("a, }") },
                       { QStringLiteral("u"), QJsonArray{ 1 } } } },
        { "repaired: an escaped quote does not end the string", R"({"generic":{"t":"a\", ]",}})",
          Pass::Generic, QJsonObject{ { QStringLiteral("t"), QStringLiteral("a\", ]") } } },
    };
    for (const auto &row : repaired) {
        // A successful repair still leaves the first parse warning in the log. Building it with
        // parseWarning() also asserts that the row's text really is broken and does not load at
        // the first attempt.
        newRowPerRoute(QLatin1String(row.name), row.json, row.type, row.structure,
                       QStringList{ parseWarning(firstParse, row.json) });
    }

    // The counterpart to the repaired row with a byte-order mark: without a stray comma the mark
    // alone must not cause a parse error, so no warning is expected.
    newRowPerRoute(QStringLiteral("byte-order mark, parsed at once"),
                   QByteArray("\xef\xbb\xbf{\"generic\":{\"primaryFields\":[{\"key\":1}]}}"),
                   int(Pass::Generic), fields, none);
}

void TestPassLoading::loads()
{
    QFETCH(int, route);
    QFETCH(QByteArray, passJson);
    QFETCH(int, type);
    QFETCH(QJsonObject, structure);
    QFETCH(QStringList, warnings);

    MessageCapture capture;
    const std::unique_ptr<Pass> pass = load(Route(route), package(passJson));
    if (QTest::currentTestFailed())
        return;
    // The captured messages are printed if the pass is null, which shows the loader's own reason
    // for refusing the row.
    QVERIFY2(pass, qPrintable(capture.dump()));
    QCOMPARE(capture.texts(), warnings);
    QCOMPARE(capture.messages.size(), warnings.size());

    QCOMPARE(int(pass->type()), type);
    const bool boarding = type == Pass::BoardingPass;
    // Compared in both directions: a boarding pass must be a BoardingPass, and any other style
    // must not be one.
    QCOMPARE(qobject_cast<BoardingPass *>(pass.get()) != nullptr, boarding);
    // The exact class name is stricter than the cast above, which would also accept a class
    // derived from the expected one.
    QCOMPARE(pass->metaObject()->className(), boarding ? "Tessera::BoardingPass" : "Tessera::Pass");

    const PassPrivate *d = PassPrivate::get(pass.get());
    // The private type and the structure are read directly, because the public type() alone would
    // not show which JSON object the pass works on.
    QCOMPARE(int(d->type), type);
    QCOMPARE(d->passStructure(), structure);
}

void TestPassLoading::fromFileCannotOpen_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.pkpass"));
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("missing/pass.pkpass"));
    // The path exists but cannot be opened for reading as a file, so checking for existence would
    // not be enough to catch it.
    QTest::newRow("a directory") << m_dir.path();
    QTest::newRow("empty name") << QString();
    // Quotes, a backslash and non-ASCII letters have to come out in the warning just as quoted()
    // writes them.
    QTest::newRow("name with quotes, spaces and accents")
            << m_dir.filePath(QString::fromUtf8("my \"caf\xc3\xa9\" pass\\.pkpass"));

    const QString unreadable = m_dir.filePath(QStringLiteral("unreadable.pkpass"));
    QFile file(unreadable);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(package(R"({"generic":{}})"));
        file.close();
        // An empty set of flags takes every permission away, the owner's included. It is done
        // after the content has been written and the file closed.
        file.setPermissions(QFileDevice::Permissions());
    }
    // The row is added even if the file could not be created; it then names a file that does not
    // exist, which cannot be opened either.
    QTest::newRow("unreadable file") << unreadable;
}

void TestPassLoading::fromFileCannotOpen()
{
    QFETCH(QString, fileName);

    // Opening the same name independently yields the system's own error text, so the expected
    // message fits the platform and its language.
    QFile probe(fileName);
    bool opened;
    {
        // The inner scope ends this capture before the one around fromFile() begins, so what the
        // probe logs is not counted against the loader.
        MessageCapture quiet; // QFile's own complaint about an empty name
        opened = probe.open(QIODevice::ReadOnly);
    }
    // Permission bits do not stop a superuser. Only the current row is skipped; the others still
    // run.
    if (opened)
        QSKIP("the file can be opened all the same here (running as root?)");
    const QString expected = QLatin1String("Failed to open ") + quoted(fileName)
            + QLatin1String(" : ") + quoted(probe.errorString());

    QObject parent;
    MessageCapture capture;
    const std::unique_ptr<Pass> pass(Pass::fromFile(fileName, &parent));
    QVERIFY(!pass);
    // Checked here directly, since this test does not go through load().
    QVERIFY(parent.children().isEmpty());
    QCOMPARE(capture.texts(), QStringList{ expected });
    // Unlike in the other tests the total number of messages is not compared, because QFile may
    // log a complaint of its own about an empty name. Only messages in the library's category have
    // to be warnings.
    for (const MessageCapture::Message &message : std::as_const(capture.messages)) {
        if (message.category == QLatin1String(passLogCategory))
            QCOMPARE(message.type, QtWarningMsg);
    }
}

// The workarounds are part of loading, not of the warning: with warnings off the same
// packages load and fail, and nothing at all is written.
void TestPassLoading::workaroundsRunWithWarningsDisabled()
{
    // Only the warning level is switched off. cleanup() lifts the rule again, even if a check
    // below returns early.
    QLoggingCategory::setFilterRules(QStringLiteral("org.norvane.pkpass.warning=false"));
    MessageCapture capture;

    // Loaded without a parent, so the unique_ptr is the only owner. The text needs two repairs,
    // after the array and after the inner object.
    const std::unique_ptr<Pass> repaired(Pass::fromData(package(R"({"coupon":{"x":[1],},})")));
    QVERIFY(repaired);
    QCOMPARE(repaired->type(), Pass::Coupon);
    // The extra parentheses around the expected object are needed: braces do not shield commas
    // from the preprocessor, which would split the object into several macro arguments.
    QCOMPARE(PassPrivate::get(repaired.get())->passStructure(),
             (QJsonObject{ { QStringLiteral("x"), QJsonArray{ 1 } } }));

    // One refusal of each kind that normally warns: a text beyond repair, an unsupported version,
    // a missing style and a file that is not there.
    QVERIFY(!Pass::fromData(package(R"({"coupon":{"x":1,,}})")));
    QVERIFY(!Pass::fromData(package(R"({"formatVersion":2,"coupon":{}})")));
    QVERIFY(!Pass::fromData(package("{}")));
    QVERIFY(!Pass::fromFile(m_dir.filePath(QStringLiteral("missing.pkpass"))));
    QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
}

namespace {
// Kept outside the test class because a category filter is a plain function pointer and cannot
// carry any state of its own.
QLoggingCategory::CategoryFilter previousFilter = nullptr;
// The found flag separates a category that the filter never met from one whose levels are all off.
struct CategoryLevels
{
    bool found = false;
    bool debug = false;
    bool info = false;
    bool warning = false;
} passLogLevels;

// Records the levels of the library's category as the previous filter sets them.
void recordPassLogLevels(QLoggingCategory *category)
{
    if (!previousFilter)
        return; // installFilter runs it before it has told us the filter it replaced
    // The previous filter goes first, as it is the one that applies the defaults and the rules;
    // read before that, the levels would not yet reflect them.
    previousFilter(category);
    if (qstrcmp(category->categoryName(), passLogCategory) == 0)
        passLogLevels = { true, category->isDebugEnabled(), category->isInfoEnabled(),
                          category->isWarningEnabled() };
}
} // namespace

// Informational messages and above are on, debug messages off, unless the rules say otherwise.
void TestPassLoading::logCategoryThreshold()
{
    {
        MessageCapture capture; // a warning brings the category into being
        QVERIFY(!Pass::fromData(package("{}")));
        // Exactly one message, in the library's category, shows that the category is registered
        // and that the filter will therefore meet it.
        QCOMPARE(capture.messages.size(), 1);
        QCOMPARE(capture.messages.first().category, QLatin1String(passLogCategory));
    }
    // Each change of the rules runs the filter over every category.
    previousFilter = nullptr;
    // Installing the filter runs it over the existing categories at once, while previousFilter is
    // still null, so that first round records nothing.
    const QLoggingCategory::CategoryFilter installed =
            QLoggingCategory::installFilter(recordPassLogLevels);
    // From here on the recorder can pass each category on; without this it would keep returning
    // early and the levels would stay unrecorded.
    previousFilter = installed;
    passLogLevels = {};
    // Empty rules give the defaults, and setting them makes the filter run again over the
    // registered categories, which fills passLogLevels.
    QLoggingCategory::setFilterRules(QString());
    const CategoryLevels defaults = passLogLevels;
    // Cleared between the two measurements, so that debugRule.found cannot be a leftover from the
    // first one.
    passLogLevels = {};
    QLoggingCategory::setFilterRules(QStringLiteral("org.norvane.pkpass.debug=true"));
    const CategoryLevels debugRule = passLogLevels;
    // The old filter goes back before the first QVERIFY. A failed check returns at once, and
    // cleanup() resets only the rules, so the recorder would otherwise stay installed for the
    // tests that follow.
    QLoggingCategory::installFilter(installed);
    QLoggingCategory::setFilterRules(QString());

    // Comes first because all levels start out as false: the check that debug is off would also
    // pass if the category had never been seen.
    QVERIFY(defaults.found);
    QVERIFY(!defaults.debug);
    QVERIFY(defaults.info);
    QVERIFY(defaults.warning);
    QVERIFY(debugRule.found);
    QVERIFY(debugRule.debug);
}

void TestPassLoading::transitType_data()
{
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<int>("transitType");

    // Wraps one member, or none for an empty string, in a boardingPass object. The stated return
    // type ensures a real QByteArray even where QT_USE_STRINGBUILDER makes + produce an expression
    // that refers to its operands.
    const auto inStyle = [](const char *member) -> QByteArray {
        return QByteArray("{\"boardingPass\":{") + member + "}}";
    };
    QTest::newRow("air") << inStyle(R"("transitType":"PKTransitTypeAir")") << int(BoardingPass::Air);
    QTest::newRow("boat") << inStyle(R"("transitType":"PKTransitTypeBoat")") << int(BoardingPass::Boat);
    QTest::newRow("bus") << inStyle(R"("transitType":"PKTransitTypeBus")") << int(BoardingPass::Bus);
    QTest::newRow("train") << inStyle(R"("transitType":"PKTransitTypeTrain")")
                           << int(BoardingPass::Train);
    QTest::newRow("generic named")
            << inStyle(R"("transitType":"PKTransitTypeGeneric")") << int(BoardingPass::Generic);
    // This row and the next ones pin an exact match: another case, a shortened name or a trailing
    // space all fall back to Generic, without failing the load.
    QTest::newRow("other case") << inStyle(R"("transitType":"pktransittypeair")")
                                << int(BoardingPass::Generic);
    QTest::newRow("short name") << inStyle(R"("transitType":"Air")") << int(BoardingPass::Generic);
    QTest::newRow("trailing space")
            << inStyle(R"("transitType":"PKTransitTypeTrain ")") << int(BoardingPass::Generic);
    QTest::newRow("empty text") << inStyle(R"("transitType":"")") << int(BoardingPass::Generic);
    QTest::newRow("number") << inStyle(R"("transitType":1)") << int(BoardingPass::Generic);
    QTest::newRow("array") << inStyle(R"("transitType":["PKTransitTypeBus"])")
                           << int(BoardingPass::Generic);
    QTest::newRow("missing") << inStyle("") << int(BoardingPass::Generic);
    // The value is looked for inside the boardingPass object only; neither the top level nor
    // another style's object may supply it.
    QTest::newRow("at the top level only")
            << QByteArray(R"({"transitType":"PKTransitTypeAir","boardingPass":{}})")
            << int(BoardingPass::Generic);
    QTest::newRow("in another style object")
            << QByteArray(R"({"coupon":{"transitType":"PKTransitTypeAir"},"boardingPass":{}})")
            << int(BoardingPass::Generic);
    QTest::newRow("style value not an object")
            << QByteArray(R"({"boardingPass":"PKTransitTypeAir"})") << int(BoardingPass::Generic);
    QTest::newRow("beside other style keys")
            << QByteArray(R"({"generic":{},"boardingPass":{"transitType":"PKTransitTypeBoat"}})")
            << int(BoardingPass::Boat);
}

void TestPassLoading::transitType()
{
    QFETCH(QByteArray, passJson);
    QFETCH(int, transitType);

    const std::unique_ptr<Pass> pass(Pass::fromData(package(passJson)));
    QVERIFY(pass);
    // A null result here would mean that a package with the boardingPass key produced the plain
    // class, which has to be caught before transitType() is called.
    const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get());
    QVERIFY(boardingPass);
    QCOMPARE(int(boardingPass->transitType()), transitType);
}

void TestPassLoading::passOwnsDeviceAndReader_data()
{
    QTest::addColumn<int>("route");
    // The route is the only column, so no further values are passed.
    newRowPerRoute(QStringLiteral("complete pass"));
}

// The pass handed out is complete: device open read-only and without a parent, reader
// open, JSON stored, translations loaded.
void TestPassLoading::passOwnsDeviceAndReader()
{
    QFETCH(int, route);

    const QByteArray json(R"({"formatVersion":1,"generic":{},"description":"Gate B22"})");
    const std::unique_ptr<Pass> pass =
            load(Route(route),
                 PackageBuilder()
                         .addFile(QStringLiteral("pass.json"), json)
                         .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Gate\" = \"Porte\";")
                         .build());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(pass);
    const PassPrivate *d = PassPrivate::get(pass.get());
    QVERIFY(d->sourceDevice);
    QVERIFY(d->sourceDevice->isOpen());
    QVERIFY(d->sourceDevice->isReadable());
    QVERIFY(!d->sourceDevice->isWritable());
    // The device is held by a smart pointer in the private data. A QObject parent would be a
    // second owner and could delete it too.
    QCOMPARE(d->sourceDevice->parent(), nullptr);
    // The class of the device tells the routes apart: bytes in memory are read through a QBuffer,
    // a file through the QFile itself.
    if (route == FromData)
        QVERIFY(qobject_cast<QBuffer *>(d->sourceDevice.get()));
    else
        QVERIFY(qobject_cast<QFile *>(d->sourceDevice.get()));
    QVERIFY(d->archive);
    // Finding the entry shows that the archive is still usable after loading and was not closed
    // once pass.json had been read.
    QVERIFY(d->archive->rootDirectory()->findFile(QStringLiteral("pass.json")));
    QCOMPARE(d->passJson, object(json));
    QCOMPARE(pass->description(), QStringLiteral("Gate B22"));
    // en.lproj is the fallback, loaded whatever the interface languages are.
    QCOMPARE(d->translations->value(QStringLiteral("Gate")), QStringLiteral("Porte"));
}

void TestPassLoading::rawDataFromData()
{
    QByteArray bytes = PackageBuilder()
                               .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket")))
                               .addFile(QStringLiteral("icon.png"), pngImage(QSize(3, 3)))
                               .build();
    // Shares its data with bytes at first. The write to bytes[0] below detaches bytes, so this
    // copy keeps the untouched package for the comparisons.
    const QByteArray original = bytes;
    const std::unique_ptr<Pass> pass(Pass::fromData(bytes));
    QVERIFY(pass);
    // The pass keeps its own copy: the caller may change or drop its array.
    bytes[0] = 'X';
    bytes.clear();
    // Called twice, because the first call could deliver everything and leave the device at its
    // end, with nothing for the second.
    QCOMPARE(pass->rawData(), original);
    QCOMPARE(pass->rawData(), original);
    // Fetching the icon reads from the archive between two calls of rawData(), so each has to cope
    // with the other having used the device.
    QVERIFY(!pass->icon(1).isNull());
    QCOMPARE(pass->rawData(), original);
}

void TestPassLoading::rawDataRestoresPosition_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<qint64>("position");
    // A position of -1 tells the test not to seek at all, so the position that loading left behind
    // is the one to be restored.
    newRowPerRoute(QStringLiteral("where the loader left it"), qint64(-1));
    newRowPerRoute(QStringLiteral("at the start"), qint64(0));
    newRowPerRoute(QStringLiteral("in the middle"), qint64(37));
}

// The position is the reader's: rawData() puts it back, and the archive reads on as before.
void TestPassLoading::rawDataRestoresPosition()
{
    QFETCH(int, route);
    QFETCH(qint64, position);

    const QByteArray bytes = PackageBuilder()
                                     .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                                     .addFile(QStringLiteral("icon.png"), pngImage(QSize(4, 4)))
                                     .build();
    const std::unique_ptr<Pass> pass = load(Route(route), bytes);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(pass);
    QIODevice *device = PassPrivate::get(pass.get())->sourceDevice.get();
    if (position >= 0)
        QVERIFY(device->seek(position));
    // Taken after the optional seek, so it is the right reference for the rows that move the
    // device and for those that do not.
    const qint64 before = device->pos();

    QCOMPARE(pass->rawData(), bytes);
    QCOMPARE(device->pos(), before);
    QCOMPARE(pass->rawData(), bytes);
    QCOMPARE(device->pos(), before);
    // The package must still be readable after rawData() has run over the device; the size 4 by 4
    // identifies the image that was packed.
    QCOMPARE(pass->icon(1).size(), QSize(4, 4));
}

// A pass from a file reads the file again at every call.
void TestPassLoading::rawDataRereadsFile()
{
    QByteArray bytes = package(R"({"generic":{}})");
    const QString path = writeFile(bytes);
    QVERIFY(!path.isEmpty());
    const std::unique_ptr<Pass> pass(Pass::fromFile(path));
    QVERIFY(pass);
    QCOMPARE(pass->rawData(), bytes);

    QFile file(path);
    // ReadWrite opens the file without truncating it. WriteOnly alone would empty it, and the rest
    // of the package would be gone.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write("XY"), qint64(2));
    // Closing flushes the two bytes to the file; before that, the pass could still read the old
    // ones.
    file.close();
    // Makes the same change to the expected bytes. The length stays the same, so only the first
    // two bytes differ from the first result.
    bytes.replace(0, 2, "XY");
    QCOMPARE(pass->rawData(), bytes);
}

// Loading is over once the pass is handed out: reading everything, repeatedly, changes nothing.
void TestPassLoading::unchangedByReading()
{
    const QJsonObject json = passJsonOfStyle(
            QStringLiteral("boardingPass"),
            { { QStringLiteral("description"), QStringLiteral("Flight") },
              { QStringLiteral("logoText"), QStringLiteral("Airline") },
              { QStringLiteral("barcodes"),
                QJsonArray{ QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                         { QStringLiteral("message"), QStringLiteral("M1") },
                                         { QStringLiteral("altText"), QStringLiteral("Seat") } } } },
              { QStringLiteral("locations"),
                QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 1.5 } } } } });
    QJsonObject withFields = json;
    // insert() replaces the value already stored under boardingPass, so the style object now holds
    // just this one field.
    withFields.insert(QStringLiteral("boardingPass"),
                      QJsonObject{ { QStringLiteral("primaryFields"),
                                     QJsonArray{ QJsonObject{
                                             { QStringLiteral("key"), QStringLiteral("gate") },
                                             { QStringLiteral("label"), QStringLiteral("Gate") },
                                             { QStringLiteral("value"), QStringLiteral("B22") } } } } });
    const std::unique_ptr<Pass> pass(
            Pass::fromData(PackageBuilder()
                                   .addPassJson(withFields)
                                   .addFile(QStringLiteral("icon.png"), pngImage(QSize(2, 2)))
                                   .addFile(QStringLiteral("en.lproj/pass.strings"),
                                            "\"Gate\" = \"Porte\";\n\"Seat\" = \"Place\";")
                                   .build()));
    QVERIFY(pass);
    const PassPrivate *d = PassPrivate::get(pass.get());
    // This copy and the next are snapshots by value, unaffected by anything that reading might do
    // to the pass's own data.
    const QJsonObject passJson = d->passJson;
    const TranslationTable translations = *d->translations;
    // The two catalogue entries, Gate and Seat; the last check of this test comes back to this
    // number.
    QCOMPARE(translations.size(), 2);

    // Turns everything readable into one flat list of strings, so that two complete readings can
    // be compared in a single step.
    const auto readEverything = [&pass]() {
        QStringList values;
        const QMetaObject *meta = pass->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            // Properties are visited through the meta-object, so one added later is covered
            // without touching this test. The list size is recorded as well, because toString()
            // gives an empty text for a list.
            const QVariant value = meta->property(i).read(pass.get());
            values.append(QLatin1String(meta->property(i).name()) + QLatin1Char('=') + value.toString()
                          + QLatin1Char('/') + QString::number(value.toList().size()));
        }
        for (const Field &field : pass->fields())
            values << field.key() << field.label() << field.valueDisplayString()
                   << field.changeMessage();
        for (const Barcode &barcode : pass->barcodes())
            values << barcode.message() << barcode.alternativeText();
        values << pass->field(QStringLiteral("gate")).label() << pass->passUpdateUrl().toString()
               << QString::number(pass->locations().size())
               << QString::number(pass->icon(2).width()) << QString::number(pass->rawData().size());
        return values;
    };
    const QStringList first = readEverything();
    // Porte is the translated field label and Place the translated alternative text. Without these
    // two checks, equal readings could also mean that no translation took place at all.
    QVERIFY(first.contains(QStringLiteral("Porte")));
    QVERIFY(first.contains(QStringLiteral("Place")));
    QCOMPARE(readEverything(), first);
    QCOMPARE(d->passJson, passJson);
    QCOMPARE(*d->translations, translations);
    QCOMPARE(d->translated(QStringLiteral("not in the catalogue")),
             QStringLiteral("not in the catalogue"));
    // The failed lookup just before must not have added an entry, as a lookup through the []
    // operator of a mutable QHash would.
    QCOMPARE(d->translations->size(), 2);
}

void TestPassLoading::parentDeletesPass_data()
{
    QTest::addColumn<int>("route");
    // One style for each class the loader creates: BoardingPass for the first row and plain Pass
    // for the second.
    QTest::addColumn<QString>("styleKey");
    newRowPerRoute(QStringLiteral("boarding pass"), QStringLiteral("boardingPass"));
    newRowPerRoute(QStringLiteral("store card"), QStringLiteral("storeCard"));
}

// The parent's destruction takes the pass with it, and the pass its package device.
void TestPassLoading::parentDeletesPass()
{
    QFETCH(int, route);
    QFETCH(QString, styleKey);

    const QByteArray bytes = PackageBuilder().addPassJson(passJsonOfStyle(styleKey)).build();
    const QString path = route == FromFile ? writeFile(bytes) : QString();
    // Created on the heap so that it can be destroyed in the middle of the test. load() is no use
    // here, as it takes the pass off its parent.
    auto *parent = new QObject;
    Pass *loaded = route == FromData ? Pass::fromData(bytes, parent) : Pass::fromFile(path, parent);
    QVERIFY(loaded);
    QCOMPARE(loaded->parent(), parent);
    // A QPointer turns null when its object is destroyed, so it can be asked afterwards without
    // touching freed memory.
    QPointer<Pass> pass(loaded);
    QPointer<QIODevice> device(PassPrivate::get(loaded)->sourceDevice.get());
    // Has to hold before the deletion, otherwise the null check after it would prove nothing.
    QVERIFY(device);
    delete parent;
    QVERIFY(!pass);
    QVERIFY(!device);
    // On platforms that refuse to delete an open file, such as Windows, this also shows that the
    // file was closed together with the pass.
    if (route == FromFile)
        QVERIFY(QFile::remove(path));
}

// Runs the tests under a QCoreApplication, so no display or window system is needed.
QTEST_GUILESS_MAIN(TestPassLoading)

#include "tst_passloading.moc"
