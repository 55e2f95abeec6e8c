// SPDX-License-Identifier: MIT
// tessera ics: the calendar to standard output or whole to a file, its exit statuses, and an
// output left as it was when the command fails.

#include "testfiles.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TesseraTest;

namespace {

// The path is plain joining, so samplePath("coupon") gives the build folder of the examples plus
// /coupon.pkpass. The macro must expand to a string literal, because it is pasted to "/" at
// compile time. Nothing here checks that the file exists.
QString samplePath(const QString &name)
{
    return QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/") + name + QStringLiteral(".pkpass");
}

} // namespace

// Each test starts the tool with runTool and judges it by its exit status and by what reached the
// two output streams. The statuses table covers calls whose whole result is visible there, while
// toFile also looks at the folder the command wrote into.
class TestIcsCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statuses_data();
    void statuses();
    void toFile();
    void help();

private:
    // Shared by the whole run: initTestCase fills it, statuses uses it as the working directory,
    // and QTemporaryDir deletes it with the test object.
    QTemporaryDir m_folder;
};

void TestIcsCommand::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other slots, so they may rely on
    // the folder and the file in it.
    QVERIFY(m_folder.isValid());
    // The name ends like a pass but the content is plain text, so the row "not a pass" fails on
    // content and not on a missing file.
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("notapass.pkpass")), "just text"));
}

// The exit codes fall into three groups: 0 for a calendar written, 1 for a pass or output that
// fails, 2 for wrong arguments. An empty outStart or errStart means that the stream must stay
// empty, not that it goes unchecked.
void TestIcsCommand::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("outStart");
    QTest::addColumn<QString>("errStart");

    const QString ics = QStringLiteral("ics");
    QTest::newRow("event ticket to standard output")
            << QStringList{ ics, samplePath(QStringLiteral("eventticket")) } << 0
            << QByteArray("BEGIN:VCALENDAR\r\nPRODID:-//Tessera//") << QString();
    QTest::newRow("boarding pass, -o - for standard output")
            << QStringList{ ics, samplePath(QStringLiteral("boardingpass")), QStringLiteral("-o"),
                            QStringLiteral("-") }
            << 0 << QByteArray("BEGIN:VCALENDAR\r\n") << QString();
    QTest::newRow("a pass without a date")
            << QStringList{ ics, samplePath(QStringLiteral("coupon")) } << 1 << QByteArray()
            << QStringLiteral("tessera: ") + samplePath(QStringLiteral("coupon"))
                    + QStringLiteral(": the pass gives no date to make an event of\n");
    // Only the reason changes with --lang; the "tessera: " prefix and the path are expected as in
    // the row above.
    QTest::newRow("a pass without a date, in German")
            << QStringList{ ics, samplePath(QStringLiteral("coupon")), QStringLiteral("--lang"),
                            QStringLiteral("de") }
            << 1 << QByteArray()
            << QStringLiteral("tessera: ") + samplePath(QStringLiteral("coupon"))
                    + QStringLiteral(": der Pass nennt kein Datum, aus dem sich ein Termin machen "
                                     "lie\u00dfe\n");
    // The relative name resolves because statuses runs the tool inside m_folder, and the message
    // must repeat it as typed.
    QTest::newRow("not a pass") << QStringList{ ics, QStringLiteral("notapass.pkpass") } << 1
                                << QByteArray() << QStringLiteral("tessera: notapass.pkpass: ");
    // No test creates the folder no/such/folder under the working directory, so the pass is good
    // and only the output can fail.
    QTest::newRow("an output that cannot be written")
            << QStringList{ ics, samplePath(QStringLiteral("eventticket")), QStringLiteral("-o"),
                            QStringLiteral("no/such/folder/x.ics") }
            << 1 << QByteArray() << QStringLiteral("tessera: no/such/folder/x.ics: ");
    QTest::newRow("no file") << QStringList{ ics } << 2 << QByteArray() << QStringLiteral("tessera: ");
    QTest::newRow("two files") << QStringList{ ics, samplePath(QStringLiteral("coupon")),
                                               samplePath(QStringLiteral("coupon")) }
                               << 2 << QByteArray()
                               << QStringLiteral("tessera: too many arguments for ics");
    // The coupon alone would end with 1 for its missing date, so a status of 2 shows that the
    // foreign option is refused first.
    QTest::newRow("another command's option")
            << QStringList{ ics, samplePath(QStringLiteral("coupon")), QStringLiteral("--back") }
            << 2 << QByteArray() << QStringLiteral("tessera: ics has no option --back");
}

void TestIcsCommand::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, outStart);
    QFETCH(QString, errStart);

    RunOptions options;
    options.workingDirectory = m_folder.path();
    const ToolRun run = runTool(arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(outStart), run.out.constData());
    // Every array starts with an empty one, so the check above proves nothing for rows without
    // output; this one demands silence. Otherwise the closing line shows that the calendar was not
    // cut short.
    if (outStart.isEmpty())
        QCOMPARE(run.out, QByteArray());
    else
        QVERIFY(run.out.endsWith("END:VCALENDAR\r\n"));
    QVERIFY2(run.errText().startsWith(errStart), qPrintable(run.errText()));
    if (errStart.isEmpty())
        QCOMPARE(run.err, QByteArray());
}

void TestIcsCommand::toFile()
{
    // A folder of its own lets the listing at the end be compared exactly, without the file that
    // initTestCase wrote.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("ticket.ics"));
    const ToolRun written = runTool({ QStringLiteral("ics"), samplePath(QStringLiteral("eventticket")),
                                      QStringLiteral("--output"), output });
    QCOMPARE(written.exitCode, 0);
    QCOMPARE(written.out, QByteArray());
    // The bytes are kept because the refused run below must leave exactly these in place.
    const QByteArray calendar = readFile(output);
    QVERIFY(calendar.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(calendar.contains("BEGIN:VEVENT\r\n"));
    QVERIFY(calendar.endsWith("END:VCALENDAR\r\n"));

    // A pass without a date writes nothing: the calendar already there stays whole.
    const ToolRun refused = runTool({ QStringLiteral("ics"), samplePath(QStringLiteral("coupon")),
                                      QStringLiteral("-o"), output });
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(readFile(output), calendar);
    // Hidden entries are listed too, so a temporary file left behind by either run would make the
    // list differ.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{ QStringLiteral("ticket.ics") });
}

void TestIcsCommand::help()
{
    // With --help the missing FILE is no error: the status is 0, where ics alone gives 2.
    const ToolRun run = runTool({ QStringLiteral("ics"), QStringLiteral("--help") });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
            run.outText().startsWith(QLatin1String("Usage: tessera ics FILE [-o OUT] [OPTIONS]\n")),
            qPrintable(run.outText()));
    QVERIFY(run.outText().contains(QLatin1String("-o, --output <file>")));
    const ToolRun all = runTool({ QStringLiteral("--help") });
    // The leading line break and two spaces pin the entry to the start of its own line in the
    // general help.
    QVERIFY(all.outText().contains(QLatin1String("\n  ics FILE [-o OUT]")));
}

// A QCoreApplication is enough here, as the test shows no windows. The moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestIcsCommand)
#include "tst_icscommand.moc"
