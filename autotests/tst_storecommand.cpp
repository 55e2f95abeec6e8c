// SPDX-License-Identifier: MIT
// tessera store, run as a separate process on stores of its own: each action's output and
// exit status, the shared store found through XDG_DATA_HOME, and the errors (a wrong command
// line, an unknown pass number, a damaged store file). The fixtures are built here; the tool
// has no trust anchor of the tests', so every pass is "not authentic" to it.

#include "packagebuilder.h"
#include "testfiles.h"
#include "toolrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace TesseraTest;

namespace {

// The folder of the built sample passes, set as a macro by the build.
const QString examplesDir = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR);
// The tool's first argument in every run of a store action.
const QString store = QStringLiteral("store");

// The path of a sample by its bare name: "coupon" gives coupon.pkpass in the examples' folder.
QString samplePath(const QString &name)
{
    return examplesDir + QLatin1Char('/') + name + QLatin1String(".pkpass");
}

// A pass of the fixtures' pass type, with @p members added to or replacing the defaults.
QByteArray package(const QString &serialNumber, const QJsonObject &members = QJsonObject(),
                   const QString &styleKey = QStringLiteral("coupon"))
{
    // The serial number also goes into the description, so "T1" is described as "Pass T1" and a
    // table row can be told by its text.
    QJsonObject passJson = passJsonOfStyle(
            styleKey,
            QJsonObject{
                    { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.example.store-tool") },
                    { QStringLiteral("serialNumber"), serialNumber },
                    { QStringLiteral("teamIdentifier"), QStringLiteral("TEAM0001") },
                    { QStringLiteral("organizationName"), QStringLiteral("Fixture Co") },
                    { QStringLiteral("description"), QString(QLatin1String("Pass ") + serialNumber) } });
    // Inserting replaces an existing key. So a description of "v2" overrides "Pass T1" while the
    // pass type and the serial number, and with them the pass's identity, stay the same.
    for (auto it = members.begin(); it != members.end(); ++it)
        passJson.insert(it.key(), it.value());
    return PackageBuilder().addPassJson(passJson).build();
}

// Empty parts are skipped, so the newline that ends the output does not count as one more line.
// Blank lines vanish as well; a test that cares about them has to look at the whole text.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A row of a table that the tool wrote: its cells, which two or more spaces part.
QStringList cells(const QString &line)
{
    // A single space stays inside its cell, as in "Fixture Co" or "Relevant date". This works only
    // while the tool puts at least two spaces between columns.
    return line.split(QRegularExpression(QStringLiteral(" {2,}")));
}

// Anything but a JSON array gives an empty one, with a warning that shows the first 200 bytes; a
// test then fails on the size and the log says why.
QJsonArray jsonArray(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qWarning() << "not a JSON array:" << error.errorString() << bytes.left(200);
    return document.array();
}

} // namespace

// initTestCase() runs first and writes the fixtures and two shared stores into m_dir; the tests
// only read those two stores. A test that changes a store takes a fresh one from newStore(), so
// its passes are numbered from 1 and no test depends on another's. The tool itself is reached only
// through runTool(), directly or by way of runStore(), and judged by exit status, output and the
// files it leaves.
class TestStoreCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void add_data();
    void add();
    void list();
    void showAndExport();
    void remove();
    void relevant_data();
    void relevant();
    void sharedStore();

    void errors_data();
    void errors();
    void unusableStore_data();
    void unusableStore();

private:
    // A path for a store of its own, not yet created.
    QString newStore()
    {
        // The counter makes each path new within the run: store-1, store-2 and so on. Nothing is
        // created on disk, which lets errors() check that a usage error leaves no folder behind.
        return m_dir.filePath(QLatin1String("store-") + QString::number(++m_stores));
    }
    // Only builds the path; the file need not exist, and "missing.pkpass" does not.
    QString fixture(const QString &name) const { return m_dir.filePath(name); }
    // tessera store ARGUMENTS... --store DIRECTORY
    ToolRun runStore(const QString &directory, const QStringList &arguments,
                     const RunOptions &options = RunOptions()) const
    {
        // The option comes after the action and its arguments, so every run also checks that the
        // tool accepts it there.
        return runTool(QStringList{ store } + arguments
                               + QStringList{ QStringLiteral("--store"), directory },
                       options);
    }
    // Adds @p fileNames to the store in @p directory, every one expected to be stored.
    bool addAll(const QString &directory, const QStringList &fileNames) const
    {
        // Exit status 0 means that every file was stored, since one refusal is enough for status
        // 1. The tool's output goes to the log because the caller sees only true or false.
        const ToolRun run = runStore(directory, QStringList{ QStringLiteral("add") } + fileNames);
        if (run.exitCode != 0)
            qWarning() << run.outText() << run.errText();
        return run.exitCode == 0;
    }

    // Holds every fixture and store; QTemporaryDir deletes the folder with its contents when the
    // test object goes.
    QTemporaryDir m_dir;
    // How many store paths newStore() has given out.
    int m_stores = 0;
    QString m_populated; // a store of one pass, numbered 1, that the errors leave alone
    QString m_relevance; // a store for the relevance rows
};

// A failed check here makes QTest skip the tests, so they can rely on every fixture being in
// place.
void TestStoreCommand::initTestCase()
{
    // Checked first, with the path in the message: without the tool each test would fail for the
    // same reason.
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
    QVERIFY(m_dir.isValid());
    const QString coupon = samplePath(QStringLiteral("coupon"));
    const QString boardingPass = samplePath(QStringLiteral("boardingpass"));
    // The samples come from the build, not from this test, and must be there beforehand.
    QVERIFY(QFile::exists(coupon) && QFile::exists(boardingPass));

    // One builder gives two bundles, so the order counts: "pair" is taken while only the two good
    // legs are in it, then the broken member is added and the trip is built again.
    PackageBuilder trip;
    trip.addFile(QStringLiteral("leg1.pkpass"), package(QStringLiteral("LEG1")));
    trip.addFile(QStringLiteral("leg2.pkpass"), package(QStringLiteral("LEG2")));
    const QByteArray pair = trip.build();
    // The name is that of a package, the content is not an archive, so opening this member has to
    // fail.
    trip.addFile(QStringLiteral("broken.pkpass"), "no archive");
    const QJsonObject noSerial{ { QStringLiteral("serialNumber"), QJsonValue() } };
    // Names and bytes of the files for add(). The two tickets share pass type and serial number T1
    // but differ in description: the same pass in other bytes. "pair.pkpass" holds a bundle under
    // a package's extension, and "anonymous.pkpass" is written without the identity that package()
    // fills in.
    const QVector<QPair<QString, QByteArray>> fixtures = {
        { QStringLiteral("coupon.pkpass"), readFile(coupon) },
        { QStringLiteral("ticket-v1.pkpass"), package(QStringLiteral("T1")) },
        { QStringLiteral("ticket-v2.pkpass"),
          package(QStringLiteral("T1"), { { QStringLiteral("description"), QStringLiteral("v2") } }) },
        { QStringLiteral("trip.pkpasses"), trip.build() },
        { QStringLiteral("pair.pkpass"), pair },
        { QStringLiteral("notes.txt"), "hello" },
        { QStringLiteral("anonymous.pkpass"),
          PackageBuilder()
                  .addPassJson(passJsonOfStyle(
                          QStringLiteral("generic"),
                          { { QStringLiteral("description"), QStringLiteral("no identity") } }))
                  .build() },
    };
    // Empty content fails as well, which catches a sample that could not be read or a package that
    // was not built. The message names the file.
    for (const auto &file : fixtures)
        QVERIFY2(!file.second.isEmpty() && writeFile(fixture(file.first), file.second),
                 qPrintable(file.first));

    // The only pass in this store gets ID 1, so 99 is free to serve as the unknown ID in the error
    // rows.
    m_populated = newStore();
    QVERIFY(addAll(m_populated, { fixture(QStringLiteral("coupon.pkpass")) }));

    // Relevance: a pass with a date, one with a place, and a voided one with the same date.
    m_relevance = newStore();
    // The date is fixed and the rows give their own --at, so the result does not depend on the day
    // the test runs.
    const QJsonObject date{ { QStringLiteral("relevantDate"), QStringLiteral("2031-05-01T09:00:00Z") } };
    // A copy of the dated pass's members with only the flag added: if the voided pass is not
    // suggested, the flag is the reason and not its date.
    QJsonObject voided = date;
    voided.insert(QStringLiteral("voided"), true);
    // The same coordinates are given to --near later, which makes the distance 0 m. The relevant
    // text becomes the last cell of that row.
    const QJsonArray locations{ QJsonObject{
            { QStringLiteral("latitude"), 38.7742 },
            { QStringLiteral("longitude"), -9.1342 },
            { QStringLiteral("relevantText"), QStringLiteral("Gate B22") } } };
    const QStringList names = { QStringLiteral("dated.pkpass"), QStringLiteral("placed.pkpass"),
                                QStringLiteral("void.pkpass") };
    QVERIFY(writeFile(fixture(names.at(0)), package(QStringLiteral("DATED"), date)));
    QVERIFY(writeFile(fixture(names.at(1)),
                      package(QStringLiteral("PLACED"), { { QStringLiteral("locations"), locations } })));
    QVERIFY(writeFile(fixture(names.at(2)), package(QStringLiteral("VOID"), voided)));
    // One run adds all three; addAll() fails if any of them is refused.
    QVERIFY(addAll(m_relevance, { fixture(names.at(0)), fixture(names.at(1)), fixture(names.at(2)) }));
}

// --- The actions ------------------------------------------------------------------------

void TestStoreCommand::add_data()
{
    // Each row is one run of add on a new store, so the first pass stored is number 1.
    QTest::addColumn<QStringList>("files"); // fixture names, or "-"
    QTest::addColumn<QString>("standardInput"); // a fixture's name, or empty
    // Each line with its runs of spaces made one, the fixtures' folder left out.
    QTest::addColumn<QStringList>("expectedLines"); // regular expressions
    QTest::addColumn<int>("exitCode");

    const QString coupon = QStringLiteral("coupon.pkpass");
    // The patterns match whole lines, so dots in file names are escaped. A line reads: outcome,
    // ID, source.
    QTest::newRow("a package") << QStringList{ coupon } << QString()
                               << QStringList{ QStringLiteral("added 1 coupon\\.pkpass") } << 0;
    // The file is named twice in one command. The second time its bytes are already stored, so
    // nothing changes, the ID stays 1 and the status is still 0.
    QTest::newRow("the same package again")
            << QStringList{ coupon, coupon } << QString()
            << QStringList{ QStringLiteral("added 1 coupon\\.pkpass"),
                            QStringLiteral("unchanged 1 coupon\\.pkpass") }
            << 0;
    // The same identity with other bytes takes the place of the stored pass and keeps its ID, 1;
    // it does not become number 2.
    QTest::newRow("other bytes of the same pass")
            << QStringList{ QStringLiteral("ticket-v1.pkpass"), QStringLiteral("ticket-v2.pkpass") }
            << QString()
            << QStringList{ QStringLiteral("added 1 ticket-v1\\.pkpass"),
                            QStringLiteral("replaced 1 ticket-v2\\.pkpass") }
            << 0;
    // Each member has a line of its own, with the bundle's name before it. The broken one gets "-"
    // for an ID and makes the status 1, but the two good legs are stored.
    QTest::newRow("a bundle with a broken member")
            << QStringList{ QStringLiteral("trip.pkpasses") } << QString()
            << QStringList{ QStringLiteral("added 1 trip\\.pkpasses: leg1\\.pkpass"),
                            QStringLiteral("added 2 trip\\.pkpasses: leg2\\.pkpass"),
                            QStringLiteral("refused - trip\\.pkpasses: broken\\.pkpass: .+") }
            << 1;
    // The content decides, not the extension: a .pkpass file that is a bundle is unpacked all the
    // same.
    QTest::newRow("a bundle under a package's name")
            << QStringList{ QStringLiteral("pair.pkpass") } << QString()
            << QStringList{ QStringLiteral("added 1 pair\\.pkpass: leg1\\.pkpass"),
                            QStringLiteral("added 2 pair\\.pkpass: leg2\\.pkpass") }
            << 0;
    // A failure does not end the run. The second file is still added, as number 1 because the
    // refused one used up no ID, and the status tells of the failure.
    QTest::newRow("a missing file, then one that opens")
            << QStringList{ QStringLiteral("missing.pkpass"), coupon } << QString()
            << QStringList{ QStringLiteral("refused - missing\\.pkpass: .+"),
                            QStringLiteral("added 1 coupon\\.pkpass") }
            << 1;
    // A file that is no package is refused on a line like the others, with the reason after its
    // name.
    QTest::newRow("no package") << QStringList{ QStringLiteral("notes.txt") } << QString()
                                << QStringList{ QStringLiteral("refused - notes\\.txt: .+") } << 1;
    // A pass without the identity that package() gives cannot be filed, so it is refused though
    // the package itself was built properly.
    QTest::newRow("a pass without its identity")
            << QStringList{ QStringLiteral("anonymous.pkpass") } << QString()
            << QStringList{ QStringLiteral("refused - anonymous\\.pkpass: .+") } << 1;
    // "-" reads the package from standard input, and the line then says so in place of a file
    // name.
    QTest::newRow("standard input") << QStringList{ QStringLiteral("-") } << coupon
                                    << QStringList{ QStringLiteral("added 1 standard input") } << 0;
    // A bundle is recognised there too, where no file name could hint at it.
    QTest::newRow("a bundle on standard input")
            << QStringList{ QStringLiteral("-") } << QStringLiteral("pair.pkpass")
            << QStringList{ QStringLiteral("added 1 standard input: leg1\\.pkpass"),
                            QStringLiteral("added 2 standard input: leg2\\.pkpass") }
            << 0;
}

void TestStoreCommand::add()
{
    QFETCH(QStringList, files);
    QFETCH(QString, standardInput);
    QFETCH(QStringList, expectedLines);
    QFETCH(int, exitCode);

    QStringList arguments{ QStringLiteral("add") };
    // "-" has to reach the tool as it is; every other name becomes a full path in the fixtures'
    // folder.
    for (const QString &file : files)
        arguments.append(file == QLatin1String("-") ? file : fixture(file));
    RunOptions options;
    if (!standardInput.isEmpty())
        options.standardInputFile = fixture(standardInput);
    // A new store for each row keeps the IDs in the expected lines valid.
    const ToolRun run = runStore(newStore(), arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    // Refusals are part of the report on standard output, so standard error stays empty even where
    // the status is 1.
    QCOMPARE(run.errText(), QString());
    const QStringList outLines = lines(run.outText());
    // Compared before the loop, which indexes the expected lines by the actual ones.
    QCOMPARE(outLines.size(), expectedLines.size());
    for (int i = 0; i < outLines.size(); ++i) {
        // simplified() turns the padding between columns into single spaces, then the folder is
        // cut out: a padded line ending in the full path of coupon.pkpass becomes "added 1
        // coupon.pkpass".
        const QString line = outLines.at(i).simplified().remove(m_dir.path() + QLatin1Char('/'));
        // Anchored at both ends, so extra text in a line fails the row instead of passing as a
        // partial match.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expectedLines.at(i)))
                         .match(line)
                         .hasMatch(),
                 qPrintable(line));
    }
}

// The table and the JSON list the same passes in the same order; the JSON keeps every text
// whole, the table cuts long ones and keeps control characters off the terminal.
void TestStoreCommand::list()
{
    // Longer than the table allows, so the cut is seen there and the whole text in the JSON.
    const QString longDescription = QString(60, QLatin1Char('x'));
    // One pass for each special case: a date with an offset and a long description, a voided pass
    // with a line break in its organisation, and an expired one without a relevant date. Each file
    // is named after its serial number in lower case, which the lookup below relies on.
    const QVector<QPair<QString, QByteArray>> passes = {
        { QStringLiteral("soon.pkpass"),
          package(QStringLiteral("SOON"),
                  { { QStringLiteral("relevantDate"), QStringLiteral("2031-05-01T10:00:00+01:00") },
                    { QStringLiteral("description"), longDescription } }) },
        { QStringLiteral("voided.pkpass"),
          package(QStringLiteral("VOIDED"),
                  { { QStringLiteral("voided"), true },
                    { QStringLiteral("organizationName"), QStringLiteral("Line\nBreak") } },
                  QStringLiteral("eventTicket")) },
        { QStringLiteral("expired.pkpass"),
          package(QStringLiteral("EXPIRED"),
                  { { QStringLiteral("expirationDate"), QStringLiteral("2020-01-01T00:00:00Z") } },
                  QStringLiteral("storeCard")) },
    };
    const QString directory = newStore();
    QStringList fileNames;
    for (const auto &pass : passes) {
        QVERIFY(writeFile(fixture(pass.first), pass.second));
        fileNames.append(fixture(pass.first));
    }
    QVERIFY(addAll(directory, fileNames));

    const ToolRun json = runStore(directory, { QStringLiteral("list"), QStringLiteral("--json") });
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.errText(), QString());
    const QJsonArray array = jsonArray(json.out);
    // Checked before the rows, so a missing pass is noticed and not just skipped.
    QCOMPARE(array.size(), passes.size());
    const ToolRun text = runStore(directory, { QStringLiteral("list") });
    QCOMPARE(text.exitCode, 0);
    const QStringList textLines = lines(text.outText());
    // One line more than there are passes, for the header.
    QCOMPARE(textLines.size(), passes.size() + 1);
    QCOMPARE(cells(textLines.first()),
             QStringList({ QStringLiteral("ID"), QStringLiteral("Style"),
                           QStringLiteral("Organisation"), QStringLiteral("Description"),
                           QStringLiteral("Relevant date"), QStringLiteral("Flags") }));

    // The order of the list is not laid down here: each pass is found by its serial number. What
    // must agree is the order of the two outputs, row by row.
    for (int row = 0; row < array.size(); ++row) {
        const QJsonObject object = array.at(row).toObject();
        const QString serialNumber = object.value(QLatin1String("serialNumber")).toString();
        // "SOON" in lower case is how "soon.pkpass" starts, which leads from the JSON entry back
        // to the bytes that were added.
        const auto pass = std::find_if(passes.cbegin(), passes.cend(), [&](const auto &p) {
            return p.first.startsWith(serialNumber.toLower());
        });
        QVERIFY2(pass != passes.cend(), qPrintable(serialNumber));
        // Digest and size are those of the package as it was handed in, so the store must not
        // rewrite it.
        QCOMPARE(object.value(QLatin1String("sha256")).toString(),
                 QString::fromLatin1(
                         QCryptographicHash::hash(pass->second, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(object.value(QLatin1String("size")).toInt(), int(pass->second.size()));
        QCOMPARE(object.value(QLatin1String("authentic")).toBool(), false);
        QCOMPARE(object.value(QLatin1String("passTypeIdentifier")).toString(),
                 QStringLiteral("pass.example.store-tool"));

        const QStringList rowCells = cells(textLines.at(row + 1));
        QCOMPARE(rowCells.value(0), QString::number(object.value(QLatin1String("id")).toInt()));
        if (serialNumber == QLatin1String("SOON")) {
            QCOMPARE(object.value(QLatin1String("type")).toString(), QStringLiteral("Coupon"));
            QCOMPARE(object.value(QLatin1String("description")).toString(), longDescription);
            // 10:00 at +01:00 was put in; the tool writes UTC, hence 09:00 with a "Z".
            QCOMPARE(object.value(QLatin1String("relevantDate")).toString(),
                     QStringLiteral("2031-05-01T09:00:00Z"));
            // The 60 letters are cut to 40 characters: 39 of them and the ellipsis U+2026. The ID
            // is compared with itself, as it was checked above.
            QCOMPARE(rowCells,
                     QStringList({ rowCells.value(0), QStringLiteral("coupon"),
                                   QStringLiteral("Fixture Co"),
                                   QString(39, QLatin1Char('x')) + QChar(0x2026),
                                   QStringLiteral("2031-05-01T09:00:00Z"),
                                   QStringLiteral("not authentic") }));
        } else if (serialNumber == QLatin1String("VOIDED")) {
            QCOMPARE(object.value(QLatin1String("voided")).toBool(), true);
            QCOMPARE(object.value(QLatin1String("organizationName")).toString(),
                     QStringLiteral("Line\nBreak"));
            // The line break shows as U+FFFD in the table, so one pass stays on one line, while
            // the JSON keeps it as it was. The missing date is a "-": an empty cell would merge
            // with the spaces around it and shift the flags.
            QCOMPARE(rowCells,
                     QStringList({ rowCells.value(0), QStringLiteral("event ticket"),
                                   QLatin1String("Line") + QChar(0xfffd) + QLatin1String("Break"),
                                   QStringLiteral("Pass VOIDED"), QStringLiteral("-"),
                                   QStringLiteral("voided, not authentic") }));
        } else {
            QCOMPARE(object.value(QLatin1String("expired")).toBool(), true);
            // The key is present with null, not left out: a missing key would read as undefined,
            // which is not equal to null.
            QCOMPARE(object.value(QLatin1String("relevantDate")), QJsonValue(QJsonValue::Null));
            QCOMPARE(rowCells.value(1), QStringLiteral("store card"));
            QCOMPARE(rowCells.value(5), QStringLiteral("expired, not authentic"));
        }
    }

    // An empty store lists nothing, and in JSON an empty array.
    const QString empty = newStore();
    // The text form prints nothing at all, not even the header.
    const ToolRun emptyText = runStore(empty, { QStringLiteral("list") });
    QCOMPARE(emptyText.exitCode, 0);
    QCOMPARE(emptyText.out, QByteArray());
    const ToolRun emptyJson = runStore(empty, { QStringLiteral("list"), QStringLiteral("--json") });
    QCOMPARE(emptyJson.exitCode, 0);
    // Parsed directly and not with jsonArray(), which would also give an empty array for output
    // that is no JSON.
    QCOMPARE(QJsonDocument::fromJson(emptyJson.out), QJsonDocument(QJsonArray()));
}

// show writes the entry, then the pass as show writes the package; export gives its bytes.
void TestStoreCommand::showAndExport()
{
    // One sample serves both actions: its output from the plain show is the model for the second
    // half of store show, its bytes are the model for export.
    const QString sample = samplePath(QStringLiteral("boardingpass"));
    const QByteArray bytes = readFile(sample);
    const QString directory = newStore();
    QVERIFY(addAll(directory, { sample }));

    // No store action needs a GUI application: one would fail on a platform that does not exist.
    RunOptions withoutGui;
    withoutGui.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    // The new store holds only this pass, so its ID is 1.
    const ToolRun show =
            runStore(directory, { QStringLiteral("show"), QStringLiteral("1") }, withoutGui);
    QCOMPARE(show.exitCode, 0);
    QCOMPARE(show.errText(), QString());
    // The plain show reads the file itself and runs with the default options, without the platform
    // that does not exist.
    const ToolRun alone = runTool({ QStringLiteral("show"), sample });
    // Without this check an empty output would make the comparison below ask only for a blank line
    // at the end.
    QVERIFY(!alone.out.isEmpty());
    // A blank line parts the entry from the pass, and what follows must equal the plain show to
    // the last byte.
    QVERIFY2(show.outText().endsWith(QLatin1String("\n\n") + alone.outText()), show.out.constData());
    // The entry is everything before the first blank line.
    const QStringList entryLines =
            lines(show.outText().left(show.outText().indexOf(QLatin1String("\n\n"))));
    QCOMPARE(entryLines.value(0).simplified(), QStringLiteral("Store ID: 1"));
    const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // Values start in column 22 after their labels: "SHA-256:" has 8 characters and 14 spaces,
    // "Size:" has 5 and 17.
    QVERIFY(entryLines.contains(QLatin1String("SHA-256:") + QString(14, QLatin1Char(' ')) + digest));
    QVERIFY(entryLines.contains(QLatin1String("Size:") + QString(17, QLatin1Char(' '))
                                + QString::number(bytes.size()) + QLatin1String(" bytes")));
    // Exactly one such line. The reason after "no, " is not compared.
    QVERIFY(entryLines.filter(QRegularExpression(QStringLiteral("^Authentic when added: +no, "))).size()
            == 1);

    // To a file, replacing what was there, and to standard output.
    const QString exported = fixture(QStringLiteral("exported.pkpass"));
    // The target exists with other contents, so export has to replace it and not append or refuse.
    QVERIFY(writeFile(exported, "old contents"));
    const ToolRun toFile =
            runStore(directory,
                     { QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("-o"), exported });
    QCOMPARE(toFile.exitCode, 0);
    // A successful export to a file says nothing on either stream.
    QCOMPARE(toFile.out + toFile.err, QByteArray());
    // Byte for byte what was added, so digest and signature of the package still hold.
    QCOMPARE(readFile(exported), bytes);
    RunOptions options;
    const QString piped = fixture(QStringLiteral("piped.pkpass"));
    // Standard output goes straight into a file here, so the bytes arrive as the tool wrote them.
    options.standardOutputFile = piped;
    // The long form of the option with "-" for standard output; the run above used the short form.
    const ToolRun toOutput = runStore(directory,
                                      { QStringLiteral("export"), QStringLiteral("1"),
                                        QStringLiteral("--output"), QStringLiteral("-") },
                                      options);
    QCOMPARE(toOutput.exitCode, 0);
    QCOMPARE(readFile(piped), bytes);
}

void TestStoreCommand::remove()
{
    const QString directory = newStore();
    // The coupon becomes number 1, the ticket number 2.
    QVERIFY(addAll(directory,
                   { fixture(QStringLiteral("coupon.pkpass")),
                     fixture(QStringLiteral("ticket-v1.pkpass")) }));
    const ToolRun removed = runStore(directory, { QStringLiteral("remove"), QStringLiteral("1") });
    QCOMPARE(removed.exitCode, 0);
    // Only the first two words are compared; what the tool writes about the pass after them is
    // left open.
    QCOMPARE(removed.outText().simplified().section(QLatin1Char(' '), 0, 1),
             QStringLiteral("removed 1"));

    const QJsonArray left =
            jsonArray(runStore(directory, { QStringLiteral("list"), QStringLiteral("--json") }).out);
    QCOMPARE(left.size(), 1);
    // The pass that stays keeps its number: removing 1 does not turn 2 into 1, so an ID noted
    // earlier still names the same pass.
    QCOMPARE(left.first().toObject().value(QLatin1String("id")).toInt(), 2);
    // The removed number is now unknown, to show and to a second remove alike.
    for (const QString &action : { QStringLiteral("show"), QStringLiteral("remove") }) {
        const ToolRun again = runStore(directory, { action, QStringLiteral("1") });
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.errText().startsWith(QLatin1String("tessera: pass 1: not in the store")),
                 qPrintable(again.errText()));
    }
}

// Rows for the store with the dated, the placed and the voided pass. Every row sets --at, so the
// clock of the machine plays no part.
void TestStoreCommand::relevant_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expectedRows"); // the cells after the ID, joined by " | "

    const QString at = QStringLiteral("--at");
    const QString near = QStringLiteral("--near");
    // The voided pass has the same date, so the rows that expect only this line also show that it
    // is left out. There is no fourth cell because the dated pass has no relevant text.
    const QString dated = QStringLiteral("date | 2031-05-01T09:00:00Z | Fixture Co: Pass DATED");
    // Ten minutes before the date of the pass.
    QTest::newRow("shortly before a date")
            << QStringList{ at, QStringLiteral("2031-05-01T08:50:00Z") } << QStringList{ dated };
    // 10:50 at +02:00 is 08:50 UTC, the same moment as in the row above.
    QTest::newRow("a time with an offset")
            << QStringList{ at, QStringLiteral("2031-05-01T10:50:00+02:00") } << QStringList{ dated };
    // A time years before the date rules the dated pass out. The position is exactly that of the
    // placed pass, hence 0 m.
    QTest::newRow("at a location")
            << QStringList{ at, QStringLiteral("2020-01-01T00:00:00Z"), near,
                            QStringLiteral("38.7742,-9.1342") }
            << QStringList{ QStringLiteral("location | 0 m | Fixture Co: Pass PLACED | Gate B22") };
    // Neither the time nor the position is near any of the passes.
    QTest::newRow("far from both")
            << QStringList{ at, QStringLiteral("2020-01-01T00:00:00Z"), near, QStringLiteral("0,0") }
            << QStringList();
}

// The suggestions of the library, each on a line with why, when or how far, and its text;
// a voided pass never among them.
void TestStoreCommand::relevant()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, expectedRows);

    const ToolRun run = runStore(m_relevance, QStringList{ QStringLiteral("relevant") } + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    const QStringList outLines = lines(run.outText());
    // With nothing to suggest, the tool writes no header either, so the output must be empty to
    // the byte.
    if (expectedRows.isEmpty()) {
        QCOMPARE(run.out, QByteArray());
        return;
    }
    QCOMPARE(cells(outLines.value(0)),
             QStringList({ QStringLiteral("ID"), QStringLiteral("Reason"),
                           QStringLiteral("Date or distance"), QStringLiteral("Pass"),
                           QStringLiteral("Relevant text") }));
    QStringList rows;
    // The first mid(1) skips the header, the second the ID cell, which the rows leave out. The
    // other cells are joined into one string that a row can state plainly.
    for (const QString &line : outLines.mid(1))
        rows.append(cells(line).mid(1).join(QLatin1String(" | ")));
    QCOMPARE(rows, expectedRows);
}

// Without --store, the folder tessera/passes of the data folder, which XDG_DATA_HOME names.
void TestStoreCommand::sharedStore()
{
    // Inside the temporary folder, so the test neither reads nor changes the store of whoever runs
    // it.
    const QString dataHome = m_dir.filePath(QStringLiteral("data-home"));
    RunOptions options;
    options.environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // Through runTool(), since runStore() would add the --store option that this test has to do
    // without.
    const ToolRun add = runTool(
            { store, QStringLiteral("add"), fixture(QStringLiteral("coupon.pkpass")) }, options);
    QCOMPARE(add.exitCode, 0);
    // Neither the data folder nor the two below it existed before, so the tool has to create them
    // on the first add.
    QVERIFY(QFile::exists(dataHome + QLatin1String("/tessera/passes/passes.sqlite")));
    const QJsonArray shared = jsonArray(
            runTool({ store, QStringLiteral("list"), QStringLiteral("--json") }, options).out);
    QCOMPARE(shared.size(), 1);
    // The serial number of the sample is not known here; it is read from the other store that was
    // given the same file.
    QCOMPARE(shared.first().toObject().value(QLatin1String("serialNumber")).toString(),
             jsonArray(runStore(m_populated, { QStringLiteral("list"), QStringLiteral("--json") }).out)
                     .first()
                     .toObject()
                     .value(QLatin1String("serialNumber"))
                     .toString());
    // --store names another.
    QCOMPARE(jsonArray(runStore(newStore(), { QStringLiteral("list"), QStringLiteral("--json") }, options)
                               .out)
                     .size(),
             0);
}

// --- Errors -----------------------------------------------------------------------------

void TestStoreCommand::errors_data()
{
    // The exit status also tells errors() which kind of row it has: 1 is a failure on the store of
    // one pass, 2 a wrong command line.
    QTest::addColumn<QStringList>("arguments"); // after "store"; --store is added
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // how standard error starts

    const QString show = QStringLiteral("show");
    const QString relevantAction = QStringLiteral("relevant");
    const QString near = QStringLiteral("--near");
    // The messages are matched from their start only, so the tool may say more after them.
    const QString notAnId = QStringLiteral("tessera: a pass number (ID) is a whole number above 0");
    const QString notAPosition = QStringLiteral("tessera: --near wants LAT,LON in degrees");
    // A relative name, resolved in the working directory that errors() sets; no row may bring this
    // file into being.
    const QString output = QStringLiteral("never-written.pkpass");

    // A failure: the command line was right, the store has no such pass.
    const QString unknown = QStringLiteral("tessera: pass 99: not in the store");
    // The store holds only number 1, so 99 is well formed but unknown.
    QTest::newRow("show an unknown ID") << QStringList{ show, QStringLiteral("99") } << 1 << unknown;
    // The ID has to be looked up before the output is opened, or an empty file would be left
    // behind.
    QTest::newRow("export an unknown ID")
            << QStringList{ QStringLiteral("export"), QStringLiteral("99"), QStringLiteral("-o"), output }
            << 1 << unknown;
    QTest::newRow("remove an unknown ID")
            << QStringList{ QStringLiteral("remove"), QStringLiteral("99") } << 1 << unknown;

    // Usage errors: nothing is opened or created.
    QTest::newRow("ID: a word") << QStringList{ show, QStringLiteral("first") } << 2 << notAnId;
    // 0 is a number, but IDs start at 1, so it is a usage error and not an unknown pass.
    QTest::newRow("ID: 0") << QStringList{ show, QStringLiteral("0") } << 2 << notAnId;
    // Common number parsers accept a leading plus; the tool must not, and takes digits only.
    QTest::newRow("ID: a plus sign") << QStringList{ show, QStringLiteral("+1") } << 2 << notAnId;
    QTest::newRow("ID: a fraction") << QStringList{ show, QStringLiteral("1.5") } << 2 << notAnId;
    // Twenty nines are about 10 to the 20th, more than 64 bits can hold, and must not wrap round
    // to some other ID.
    QTest::newRow("ID: beyond 64 bits")
            << QStringList{ show, QStringLiteral("99999999999999999999") } << 2 << notAnId;
    QTest::newRow("ID of remove") << QStringList{ QStringLiteral("remove"), QStringLiteral("x") }
                                  << 2 << notAnId;
    QTest::newRow("--near: a word")
            << QStringList{ relevantAction, near, QStringLiteral("here") } << 2 << notAPosition;
    QTest::newRow("--near: one number")
            << QStringList{ relevantAction, near, QStringLiteral("38.7") } << 2 << notAPosition;
    // A third number is refused, not ignored.
    QTest::newRow("--near: three numbers")
            << QStringList{ relevantAction, near, QStringLiteral("1,2,3") } << 2 << notAPosition;
    // One degree past the pole; the longitude is valid, so the latitude alone causes the refusal.
    QTest::newRow("--near: latitude beyond 90")
            << QStringList{ relevantAction, near, QStringLiteral("91,0") } << 2 << notAPosition;
    // Half a degree too far, so the limit is checked on the fraction as well.
    QTest::newRow("--near: longitude beyond 180")
            << QStringList{ relevantAction, near, QStringLiteral("0,180.5") } << 2 << notAPosition;
    // "nan" can parse as a floating-point number, and every comparison with it is false, so a
    // check that only looks for values beyond the limits would let it through.
    QTest::newRow("--near: not a number")
            << QStringList{ relevantAction, near, QStringLiteral("nan,0") } << 2 << notAPosition;
    QTest::newRow("--at: not a time")
            << QStringList{ relevantAction, QStringLiteral("--at"), QStringLiteral("tomorrow") }
            << 2 << QStringLiteral("tessera: --at wants a time in ISO 8601");
    // Only --store and its folder are on the command line then.
    QTest::newRow("no action") << QStringList() << 2
                               << QStringLiteral("tessera: store needs an action: add, list, show, "
                                                 "export, remove, relevant or update");
    QTest::newRow("unknown action") << QStringList{ QStringLiteral("print") } << 2
                                    << QStringLiteral("tessera: unknown store action \"print\"");
    QTest::newRow("add without a file") << QStringList{ QStringLiteral("add") } << 2
                                        << QStringLiteral("tessera: store add needs a file");
    QTest::newRow("list with an argument")
            << QStringList{ QStringLiteral("list"), QStringLiteral("1") } << 2
            << QStringLiteral("tessera: too many arguments for store list");
    QTest::newRow("show without an ID")
            << QStringList{ show } << 2
            << QStringLiteral("tessera: store show needs a pass number (ID)");
    // The ID is given and valid, so the missing output file is the only error. Export wants "-"
    // spelled out for standard output.
    QTest::newRow("export without --output")
            << QStringList{ QStringLiteral("export"), QStringLiteral("1") } << 2
            << QStringLiteral("tessera: store export needs --output FILE");
    // The option exists, but for list: each action accepts only its own.
    QTest::newRow("--json on show")
            << QStringList{ show, QStringLiteral("1"), QStringLiteral("--json") } << 2
            << QStringLiteral("tessera: store show has no option --json");
    // The reverse case, an option of relevant given to list.
    QTest::newRow("--near on list")
            << QStringList{ QStringLiteral("list"), near, QStringLiteral("0,0") } << 2
            << QStringLiteral("tessera: store list has no option --near");
}

void TestStoreCommand::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // A failure reads the store of one pass; a usage error must not even create its store.
    const QString directory = exitCode == 1 ? m_populated : newStore();
    // The database of the shared store before the run, to show below that a failed action wrote
    // nothing to it.
    const QByteArray before = readFile(m_populated + QLatin1String("/passes.sqlite"));
    RunOptions options;
    // The relative output name of the export row ends up in this folder, where the check below
    // looks for it.
    options.workingDirectory = m_dir.path();
    const ToolRun run = runStore(directory, arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    // value(0) gives an empty string if nothing was written, so a silent tool fails the next check
    // and does not crash the test.
    const QStringList errorLines = lines(run.errText());
    QVERIFY2(errorLines.value(0).startsWith(message), qPrintable(run.errText()));
    QVERIFY(!QFile::exists(fixture(QStringLiteral("never-written.pkpass"))));
    if (exitCode == 1) {
        // A failure is one line. The hint about the help belongs to usage errors, as the command
        // line was right here.
        QCOMPARE(errorLines.size(), 1);
        QCOMPARE(readFile(m_populated + QLatin1String("/passes.sqlite")), before);
        return;
    }
    // The path was never created, so its absence shows that the arguments are checked before the
    // store is opened.
    QVERIFY(!QFileInfo::exists(directory));
    // Where the help is: the action's, once the action is known.
    const QString action = arguments.value(0);
    // No action at all and the unknown "print" get the general hint, "Try 'tessera store --help'";
    // a row with show gets "Try 'tessera store show --help'". Another row with an unknown action
    // would have to be added to this condition.
    const bool knownAction = !action.isEmpty() && action != QLatin1String("print");
    QCOMPARE(errorLines.value(1),
             QLatin1String("Try 'tessera store") + (knownAction ? QLatin1Char(' ') + action : QString())
                     + QLatin1String(" --help' for more information."));
}

// Reading and writing actions alike, since each has to open the store first and must report the
// same kind of failure.
void TestStoreCommand::unusableStore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("underAFile"); // the folder is under a regular file; else the database is damaged

    const QStringList list{ QStringLiteral("list") };
    QTest::newRow("list a damaged store") << list << false;
    // The file to add is a good one, so only the store can be the cause of the failure.
    QTest::newRow("add to a damaged store")
            << QStringList{ QStringLiteral("add"), fixture(QStringLiteral("coupon.pkpass")) } << false;
    QTest::newRow("show from a damaged store")
            << QStringList{ QStringLiteral("show"), QStringLiteral("1") } << false;
    QTest::newRow("relevant in a damaged store") << QStringList{ QStringLiteral("relevant") } << false;
    // One action is enough here: the folder cannot even be created.
    QTest::newRow("a folder under a file") << list << true;
}

// A store that cannot be used is a failure naming its folder, and is left as it was.
void TestStoreCommand::unusableStore()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, underAFile);

    QString directory = newStore();
    // Taken before the folder's name may be extended below; it is used only where the database is
    // damaged.
    const QString databaseFile = directory + QLatin1String("/passes.sqlite");
    // 37 bytes repeated 200 times make 7400. The file must not be empty, as SQLite takes an empty
    // file for a new database.
    const QByteArray damaged = QByteArray("not a database, whatever it once was\n").repeated(200);
    if (underAFile) {
        // The path of the store is now a regular file, so no folder "passes" can be made under it,
        // whatever rights the user has.
        QVERIFY(writeFile(directory, "a file"));
        directory += QLatin1String("/passes");
    } else {
        // newStore() only names the folder; it has to exist before the file can be written into
        // it.
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(writeFile(databaseFile, damaged));
    }

    const ToolRun run = runStore(directory, arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QStringList errorLines = lines(run.errText());
    // One line, with no second message from the database layer and no hint about the help.
    QCOMPARE(errorLines.size(), 1);
    // The folder is named as it was given to --store, including the "/passes" added above for the
    // row under a file.
    QVERIFY2(errorLines.first().startsWith(QLatin1String("tessera: ") + directory + QLatin1String(": ")),
             qPrintable(run.errText()));
    // The damaged file must stay as it was, even after add: replacing it with a new database would
    // destroy what might still be recovered.
    if (!underAFile)
        QCOMPARE(readFile(databaseFile), damaged);
}

// A main() with a QCoreApplication only: the tests start processes and read files, so they need no
// display.
QTEST_GUILESS_MAIN(TestStoreCommand)
#include "tst_storecommand.moc"
