// SPDX-License-Identifier: MIT
// The tessera command-line tool, run as a separate process. show and json of the samples
// are compared with checked-in outputs (autotests/expected/), made under en-US and UTC;
// every real package must give a clean exit, valid JSON and never its token; failures,
// usage errors, several files, standard input and the image command's rules are tables
// of small fixtures built here.
//
// TESSERA_UPDATE_EXPECTED=1 rewrites the expected outputs from the tool as it is; read
// every changed line before checking them in.

#include "messagecapture.h"
#include "packagebuilder.h"
#include "qtcompat.h"
#include "testfiles.h"
#include "toolrun.h"

#include <Tessera/boardingpass.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// These folders come from the build as definitions. The samples are read both as built packages
// and as their sources; the corpus of real packages may be absent, in which case everyPackage()
// has only the samples and verify() skips its rows.
const QString examplesDir = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR);
const QString examplesSourceDir = QStringLiteral(TESSERA_EXAMPLES_SOURCE_DIR);
const QString expectedDir = QStringLiteral(TESSERA_EXPECTED_DIR);
const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);

// A name here stands for the built package, its folder of sources and its two expected outputs at
// once. A new sample therefore needs all of them, and samplesCoverTheFormat() then applies its
// demands to it too.
const QStringList sampleNames = {
    QStringLiteral("boardingpass"), QStringLiteral("coupon"),    QStringLiteral("eventticket"),
    QStringLiteral("generic"),      QStringLiteral("storecard"),
};

// Every command of the tool, with the options of its own.
const QStringList commandNames = { QStringLiteral("show"),   QStringLiteral("json"),
                                   QStringLiteral("image"),  QStringLiteral("render"),
                                   QStringLiteral("verify"), QStringLiteral("diff"),
                                   QStringLiteral("update"), QStringLiteral("store") };

// The actions of the store command, as its help and the tool's list them.
const QStringList storeActions = {
    QStringLiteral("add FILE..."),       QStringLiteral("list"),      QStringLiteral("show ID"),
    QStringLiteral("export ID -o FILE"), QStringLiteral("remove ID"), QStringLiteral("relevant"),
    QStringLiteral("update [ID]")
};

// Whether a command line asks for JSON: json, or verify --json.
bool writesJson(const QStringList &command)
{
    // The list is searched for a whole argument, so a file name that merely contains "json" does
    // not count. severalFiles() and bundle() use the answer to decide whether to compare text or
    // documents.
    return command.contains(QStringLiteral("json")) || command.contains(QStringLiteral("--json"));
}

// Builds the path without looking whether the file exists; initTestCase() checks that once for the
// samples.
QString samplePath(const QString &name)
{
    return examplesDir + QLatin1Char('/') + name + QLatin1String(".pkpass");
}

// Searches the subfolders too. A folder that does not exist gives an empty list and no error.
QStringList packageFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.pkpass") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator promises no order. Sorting keeps the data rows, and so the test log, the same
    // from run to run.
    files.sort();
    return files;
}

// @p path once @p bytes are written there, else empty.
QString writtenFile(const QString &path, const QByteArray &bytes)
{
    // The empty result lets a call stand directly inside a data row: the test then checks that the
    // name is not empty instead of running the tool on a file that was never written.
    return writeFile(path, bytes) ? path : QString();
}

QStringList lines(const QString &text)
{
    // Skipping empty parts drops the piece behind the final newline, so "a\nb\n" counts as two
    // lines. It also hides blank lines, which is why the comparisons of whole texts do not use it.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first line of the attribute "Name:", from the block of attributes at the top.
QString summaryAttribute(const QString &summary, const QString &name)
{
    // The colon belongs to the prefix, so that one attribute's name cannot match a longer name
    // beginning with the same words.
    const QString prefix = name + QLatin1Char(':');
    // Field groups follow after the first blank line, and a field's label could equal an
    // attribute's name. If there is no blank line, indexOf() gives -1 and left(-1) keeps the whole
    // text.
    const QString attributes = summary.left(summary.indexOf(QLatin1String("\n\n")));
    for (const QString &line : attributes.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    // Returned instead of an empty string, so that a failed comparison says which attribute was
    // missing.
    return QStringLiteral("<no attribute %1>").arg(name);
}

// The lines under a heading such as "Primary fields"; empty when the summary has none.
QStringList summarySection(const QString &summary, const QString &heading)
{
    // Blank lines separate the blocks, and a block's first line is its heading. The heading has to
    // match completely and in the summary's language. The lines are returned with their
    // indentation, which the callers compare as well.
    const QStringList blocks = summary.split(QLatin1String("\n\n"));
    for (const QString &block : blocks) {
        QStringList blockLines = block.split(QLatin1Char('\n'));
        if (blockLines.first() != heading)
            continue;
        blockLines.removeFirst();
        // The last block of the summary carries the final newline, which the split turns into an
        // empty line at its end.
        while (!blockLines.isEmpty() && blockLines.last().isEmpty())
            blockLines.removeLast();
        return blockLines;
    }
    return QStringList();
}

// A PNG that decodes, with a damaged optional chunk before its data: the decoder complains
// and goes on. The chunk's checksum is left zero, which is wrong for any content.
QByteArray pngWithDamagedChunk()
{
    // A real picture is the starting point, so that the inserted chunk is the only thing wrong
    // with it.
    QByteArray png = pngImage(QSize(4, 4));
    // 33 bytes: 8 for the signature, then the length, the type, 13 bytes of data and the checksum
    // of IHDR. PNG requires IHDR to come first, so this is the earliest place where another chunk
    // may stand.
    const int afterHeader = 8 + 4 + 4 + 13 + 4; // signature, then the IHDR chunk
    const QByteArray data("noise", 5);
    QByteArray chunk;
    // A chunk starts with its length as four bytes, highest first. The 5 bytes of data fit in the
    // last one, and the whole chunk takes 4 + 4 + 5 + 4 = 17 bytes.
    chunk.append(char(0)).append(char(0)).append(char(0)).append(char(data.size()));
    chunk.append("tEXt").append(data).append(QByteArray(4, '\0'));
    png.insert(afterHeader, chunk);
    return png;
}

// The same size and pixels; a file keeps no device pixel ratio, the library's image does.
bool samePixels(const QImage &a, const QImage &b)
{
    // Images of different pixel formats do not compare equal even when they look the same, so both
    // are brought to one format first.
    QImage left = a.convertToFormat(QImage::Format_ARGB32);
    QImage right = b.convertToFormat(QImage::Format_ARGB32);
    left.setDevicePixelRatio(1);
    right.setDevicePixelRatio(1);
    // Two null images would be equal, and a picture that failed to decode on both sides would
    // pass. The check on one side is enough, because a null image does not equal a real one.
    return !left.isNull() && left == right;
}

} // namespace

// Nearly all the tests follow one pattern: write a small package into m_fixtures or take a sample,
// run the tool through runTool(), then compare exit status, standard output and standard error.
// The exit statuses they rely on are 0 for success, 1 for a file that failed, 2 for a wrong
// command line and 3 for a pass found not authentic.
class TestTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void expectedOutput_data();
    void expectedOutput();
    void everyPackage_data();
    void everyPackage();

    void loadFailures_data();
    void loadFailures();
    void loadFailureInGerman();
    void repairedPassNote();
    void imageDecoderNoiseDropped();
    void usageErrors_data();
    void usageErrors();
    void binaryDataNeverToATerminal_data();
    void binaryDataNeverToATerminal();
    void help_data();
    void help();
    void version();

    void severalFiles_data();
    void severalFiles();
    void bundle_data();
    void bundle();
    void standardInput_data();
    void standardInput();
    void fileNameStartingWithADash();

    void image_data();
    void image();
    void writesOnlyTheNamedOutput();

    void language_data();
    void language();
    void toolTextsTranslated_data();
    void toolTextsTranslated();
    void qtTextsTranslated_data();
    void qtTextsTranslated();
    void controlCharactersStayOffTheTerminal();

    void samplesCoverTheFormat();

    void verify_data();
    void verify();

    void diff_data();
    void diff();

private:
    // Names are shared by the whole run, so a second call with the same name replaces the first
    // file. The result is empty if writing failed.
    QString fixture(const QString &name, const QByteArray &bytes)
    {
        return writtenFile(m_fixtures.filePath(name), bytes);
    }

    // One folder for the whole run, removed when the test object goes. Some names must stay unused
    // in it: missing.pkpass and none.pkpass stand for files that do not exist, and usageErrors()
    // requires that no usage.png and nothing starting with "icon" ever appears.
    QTemporaryDir m_fixtures;
};

// A failure here stops the whole run, so a tool or sample that was not built is reported once by
// its path and not as a long list of failing rows.
void TestTool::initTestCase()
{
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
    for (const QString &sample : sampleNames)
        QVERIFY2(QFile::exists(samplePath(sample)), qPrintable(sample));
    QVERIFY(m_fixtures.isValid());
}

// --- What the samples give -------------------------------------------------------------

void TestTool::expectedOutput_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expectedFile");
    // Two rows for each sample. For the coupon they are "coupon show", compared with
    // coupon.show.txt, and "coupon json", compared with coupon.json.
    for (const QString &sample : sampleNames) {
        QTest::newRow(qPrintable(sample + QLatin1String(" show")))
                << sample << QStringLiteral("show") << sample + QLatin1String(".show.txt");
        QTest::newRow(qPrintable(sample + QLatin1String(" json")))
                << sample << QStringLiteral("json") << sample + QLatin1String(".json");
    }
}

void TestTool::expectedOutput()
{
    QFETCH(QString, sample);
    QFETCH(QString, command);
    QFETCH(QString, expectedFile);

    // en-US both ways: as the interface language and as the environment's locale.
    const ToolRun run =
            runTool({ command, QStringLiteral("--lang"), QStringLiteral("en-US"), samplePath(sample) });
    // These checks come before the branch that rewrites the expected file, so a run that failed or
    // complained cannot become the new expectation.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());

    const QString expectedPath = expectedDir + QLatin1Char('/') + expectedFile;
    // An unset variable, or one that holds no number, reads as 0, so the files are left alone
    // unless the value is 1.
    if (qEnvironmentVariableIntValue("TESSERA_UPDATE_EXPECTED") == 1) {
        QVERIFY2(!writtenFile(expectedPath, run.out).isEmpty(), qPrintable(expectedPath));
        qInfo("rewrote %s", qPrintable(expectedPath));
        // In this mode the row passes without any comparison; its result says nothing about the
        // output being right.
        return;
    }
    QFile expected(expectedPath);
    QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(expectedPath));
    // Line by line, so that a failure names the first line that differs.
    const QStringList actualLines = run.outText().split(QLatin1Char('\n'));
    const QStringList expectedLines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    // The loop stops at the shorter text to stay within both lists. Lines missing or left over at
    // the end are caught by the comparison of the two counts behind it.
    for (int i = 0; i < qMin(actualLines.size(), expectedLines.size()); ++i)
        QVERIFY2(actualLines.at(i) == expectedLines.at(i),
                 qPrintable(QStringLiteral("line %1: \"%2\", expected \"%3\"")
                                    .arg(i + 1)
                                    .arg(actualLines.at(i), expectedLines.at(i))));
    QCOMPARE(actualLines.size(), expectedLines.size());
}

// Every sample and real package: an exit status of 0 or 1, and what goes with it.
void TestTool::everyPackage_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString &sample : sampleNames)
        QTest::newRow(qPrintable(QLatin1String("sample: ") + sample)) << samplePath(sample);
    // Corpus rows are named by their path below the corpus folder, so the name of a failing row
    // leads to the package on any machine.
    const QDir corpus(corpusDir);
    for (const QString &fileName : packageFiles(corpusDir))
        QTest::newRow(qPrintable(QLatin1String("corpus: ") + corpus.relativeFilePath(fileName)))
                << fileName;
}

// The library reads the package first and its verdict is the measure for the tool: what the
// library loads must be shown, and what it refuses must not be opened.
void TestTool::everyPackage()
{
    QFETCH(QString, fileName);
    PassReader reader; // quiet where Pass::fromFile() would log a repaired pass.json
    const std::unique_ptr<Pass> pass(reader.readFile(fileName));
    // The token is taken from the pass itself, to be searched for in what the tool writes. It is
    // empty when the pass did not load or has none.
    const QByteArray token = pass ? pass->authenticationToken().toUtf8() : QByteArray();
    const QString prefix = QLatin1String("tessera: ") + fileName + QLatin1String(": ");

    const QTemporaryDir outputDir;
    // The second command repeats show in German, because a translated summary has a line for the
    // token of its own. The image goes to an existing folder, where the tool picks the file name.
    QVector<QStringList> commands = {
        { QStringLiteral("show"), fileName },
        { QStringLiteral("show"), QStringLiteral("--lang"), QStringLiteral("de"), fileName },
        { QStringLiteral("json"), fileName },
        { QStringLiteral("image"), fileName, QStringLiteral("icon"), QStringLiteral("--ratio"),
          QStringLiteral("3"), QStringLiteral("--output"), outputDir.path() },
    };
    for (const QStringList &arguments : commands) {
        const QString command = arguments.join(QLatin1Char(' '));
        const ToolRun run = runTool(arguments);
        // A crash or any other status fails here, before the output is looked at.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(command));
        const QStringList errorLines = lines(run.errText());
        if (run.exitCode == 1) {
            // One line naming the file; nothing half-written on standard output.
            QCOMPARE(run.out, QByteArray());
            QCOMPARE(errorLines.size(), 1);
            QVERIFY2(errorLines.first().startsWith(prefix), qPrintable(errorLines.first()));
            // A pass that loads may still have no icon, so the image command is allowed to fail on
            // it; show and json are not.
            QVERIFY2(!pass || arguments.first() == QLatin1String("image"),
                     "a pass that loads was not shown");
            continue;
        }
        // Reached only after an exit status of 0, so a null pass means that the tool and the
        // library disagree about the package.
        QVERIFY2(pass, "the tool opened what the library does not");
        // A successful run may still write to standard error, but only notes, each naming its
        // file. Anything else there, such as a message from a decoder, fails.
        for (const QString &line : errorLines)
            QVERIFY2(line.startsWith(prefix + QLatin1String("note: ")), qPrintable(line));
        if (arguments.first() == QLatin1String("json")) {
            QJsonParseError error;
            QVERIFY(QJsonDocument::fromJson(run.out, &error).isObject());
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
        // The summary says whether a token is set without printing it. This branch knows the
        // English texts, the next one the German ones, so the German command is kept out of it.
        if (arguments.first() == QLatin1String("show") && !arguments.contains(QLatin1String("--lang")))
            QCOMPARE(summaryAttribute(run.outText(), QStringLiteral("Authentication token")),
                     token.isEmpty() ? QStringLiteral("not set") : QStringLiteral("set (not shown)"));
        if (arguments.contains(QLatin1String("--lang")))
            QCOMPARE(summaryAttribute(run.outText(), QStringLiteral("Authentifizierungstoken")),
                     token.isEmpty() ? QStringLiteral("nicht gesetzt")
                                     : QStringLiteral("gesetzt (nicht gezeigt)"));
        // The web service's credential stays out of everything the tool writes.
        if (!token.isEmpty()) {
            // An empty token has to be left out, since any byte array contains the empty one.
            // Standard output is searched as raw bytes, so the check covers the JSON as well as
            // the text.
            QVERIFY2(!run.out.contains(token) && !run.err.contains(token), qPrintable(command));
            // The folder is shared by the four commands of this row. After the image command it
            // holds the written picture, which must not carry the token either.
            for (const QString &written : QDir(outputDir.path()).entryList(QDir::Files))
                QVERIFY(!readFile(outputDir.filePath(written)).contains(token));
        }
    }
}

// --- Failures and the command line ------------------------------------------------------

void TestTool::loadFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("loggingRules");
    QTest::addColumn<QString>("reason"); // the whole text after "tessera: FILE: "

    // The coupon is a good package; as the unreadable and the truncated fixture it fails for the
    // one reason that its row is about.
    const QByteArray coupon = readFile(samplePath(QStringLiteral("coupon")));
    const QByteArray versionTwo =
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("generic"),
                                                 { { QStringLiteral("formatVersion"), 2 } }))
                    .build();
    // 17 MiB of spaces after the object: valid JSON, and small once compressed.
    const QByteArray hugePassJson =
            "{\"formatVersion\": 1, \"generic\": {}}" + QByteArray(17 * 1024 * 1024, ' ');

    QTest::newRow("missing file") << m_fixtures.filePath(QStringLiteral("missing.pkpass"))
                                  << QString() << QStringLiteral("no such file");
    QTest::newRow("a directory") << m_fixtures.path() << QString()
                                 << QStringLiteral("is a directory, not a pass package");
    // The content is valid, so that the missing permission is the only possible reason for
    // failing. Where the user is root, loadFailures() needs an extra step to make this row work.
    const QString unreadable = fixture(QStringLiteral("unreadable.pkpass"), coupon);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    QTest::newRow("permission denied")
            << unreadable << QString() << QStringLiteral("permission denied");
    QTest::newRow("not a ZIP: text") << fixture(QStringLiteral("text.pkpass"), "This is no archive.\n")
                                     << QString() << QStringLiteral("not a ZIP archive");
    // No bytes at all gives the same reason as the wrong bytes in the row before; an empty file
    // has no message of its own.
    QTest::newRow("not a ZIP: empty file") << fixture(QStringLiteral("empty.pkpass"), QByteArray())
                                           << QString() << QStringLiteral("not a ZIP archive");
    // Half of the file still begins like a ZIP archive, but the directory at the archive's end is
    // gone. The reason is therefore damage, not that the file is of another kind.
    QTest::newRow("truncated package")
            << fixture(QStringLiteral("truncated.pkpass"), coupon.left(coupon.size() / 2))
            << QString() << QStringLiteral("damaged ZIP archive");
    QTest::newRow("no pass.json") << fixture(
            QStringLiteral("nopassjson.pkpass"),
            PackageBuilder().addFile(QStringLiteral("icon.png"), pngImage(QSize(2, 2))).build())
                                  << QString() << QStringLiteral("no pass.json in the package");
    // Only a pass.json at the top of the archive counts. One in a folder is reported in the same
    // words as none.
    QTest::newRow("pass.json in a folder") << fixture(
            QStringLiteral("nested.pkpass"),
            PackageBuilder()
                    .addFile(QStringLiteral("pass/pass.json"), "{\"formatVersion\": 1, \"generic\": {}}")
                    .build()) << QString() << QStringLiteral("no pass.json in the package");
    // The object itself is complete and correct, so nothing but the size can make this row fail:
    // 17 MiB against a bound of 16 MiB.
    QTest::newRow("pass.json too large")
            << fixture(QStringLiteral("huge.pkpass"),
                       PackageBuilder().addFile(QStringLiteral("pass.json"), hugePassJson).build())
            << QString() << QStringLiteral("pass.json is larger than 16 MiB");
    // The string opened at byte 31 never ends; the offset is where the parser gave up, one
    // past the last of the 38 bytes, as Qt counts it on both majors.
    QTest::newRow("pass.json does not parse")
            << fixture(QStringLiteral("broken.pkpass"),
                       PackageBuilder()
                               .addFile(QStringLiteral("pass.json"),
                                        "{\"generic\": {}, \"description\": \"Broken")
                               .build())
            << QString()
            << QStringLiteral("pass.json is not valid JSON: unterminated string at byte 39");
    // Positions count from 1. The text before the comment, up to and including the space after the
    // comma, is 21 bytes long, so the first slash is byte 22.
    QTest::newRow("pass.json with a line comment")
            << fixture(QStringLiteral("linecomment.pkpass"),
                       PackageBuilder()
                               .addFile(QStringLiteral("pass.json"),
                                        "{\"formatVersion\": 1, // the first\n\"generic\": {}}")
                               .build())
            << QString()
            << QStringLiteral("pass.json is not valid JSON: a comment at byte 22, which JSON does "
                              "not allow");
    // A trailing comma alone would be mended, as repairedPassNote() shows. With a comment behind
    // it the comment is what gets reported: 36 bytes including the newline come before it, so it
    // starts at byte 37.
    QTest::newRow("pass.json with a block comment after a trailing comma")
            << fixture(QStringLiteral("blockcomment.pkpass"),
                       PackageBuilder()
                               .addFile(QStringLiteral("pass.json"),
                                        "{\"formatVersion\": 1, \"generic\": {},\n/* old */}")
                               .build())
            << QString()
            << QStringLiteral("pass.json is not valid JSON: a comment at byte 37, which JSON does "
                              "not allow");
    // A URL's slashes are in a string: the fault is elsewhere, and said so.
    QTest::newRow("pass.json with slashes in a string")
            << fixture(QStringLiteral("url.pkpass"),
                       PackageBuilder()
                               .addFile(QStringLiteral("pass.json"),
                                        "{\"webServiceURL\": \"https://x/*\", \"generic\": {}")
                               .build())
            << QString()
            << QStringLiteral("pass.json is not valid JSON: unterminated object at byte 46");
    // Here pass.json parses without trouble and the refusal comes from its content. The message
    // repeats the version that was found.
    QTest::newRow("unsupported format version")
            << fixture(QStringLiteral("version2.pkpass"), versionTwo) << QString()
            << QStringLiteral("unsupported format version 2");
    // The reasons are data from the reader, not log lines that logging rules could silence.
    QTest::newRow("unsupported format version, logging turned off")
            << fixture(QStringLiteral("version2-quiet.pkpass"), versionTwo)
            << QStringLiteral("*=false") << QStringLiteral("unsupported format version 2");
    // The format version is right but no key names a style, so the message lists the five that
    // could have been there.
    QTest::newRow("no style key")
            << fixture(QStringLiteral("nostyle.pkpass"),
                       PackageBuilder().addPassJson({ { QStringLiteral("formatVersion"), 1 } }).build())
            << QString() << QStringLiteral("pass.json names no pass style (boardingPass, coupon, eventTicket, generic or storeCard)");
}

// The three commands that open a file must fail alike: status 1, empty standard output and exactly
// one line of reason, whichever command was asked.
void TestTool::loadFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QString, loggingRules);
    QFETCH(QString, reason);
    // An empty name means that the fixture could not be written while the rows were set up.
    QVERIFY(!fileName.isEmpty());
    RunOptions options;
    // Looks whether the permission really keeps this user out, because on its own the fixture
    // cannot fail for root.
    if (reason == QLatin1String("permission denied") && QFileInfo(fileName).isReadable()) {
        // Root reads files whatever their permissions; the tool then runs as nobody.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        // Only root may change to another user, and setpriv is the program that does it. Without
        // either the row cannot show anything, so it is skipped and not failed.
        if (getuid() != 0 || setpriv.isEmpty())
            QSKIP("this user reads the file whatever its permissions");
        // The temporary folder is open to its owner alone. The other user has to be able to pass
        // through it, or the failure would come from the folder and not from the file's own
        // permissions.
        QVERIFY(QFile::setPermissions(m_fixtures.path(),
                                      QFile::permissions(m_fixtures.path()) | QFileDevice::ExeOther));
        // The launcher goes in front of the tool and drops user, group and supplementary groups
        // together; a group left over from root could still grant access.
        options.launcher =
                QStringList{ setpriv, QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups") };
        // Tries a command that needs no file. If the build folder itself is closed to this user,
        // the tool cannot start at all, and its failure would be mistaken for the expected one.
        if (runTool({ QStringLiteral("--version") }, options).exitCode != 0)
            QSKIP("nobody cannot run the tool from this build folder");
    }
    if (!loggingRules.isEmpty())
        options.environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    const QTemporaryDir outputDir;
    // A path for the image command in a folder of its own, so that the check after the loop can
    // tell that a failed run left no file behind, not even an empty one.
    const QString output = outputDir.filePath(QStringLiteral("out.png"));
    const QVector<QStringList> commands = {
        { QStringLiteral("show"), fileName },
        { QStringLiteral("json"), fileName },
        { QStringLiteral("image"), fileName, QStringLiteral("icon"), QStringLiteral("--output"), output },
    };
    for (const QStringList &arguments : commands) {
        const ToolRun run = runTool(arguments, options);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        // The whole of standard error is compared, so a second line, a log message or a usage hint
        // would fail as well.
        QCOMPARE(run.errText(),
                 QLatin1String("tessera: ") + fileName + QLatin1String(": ") + reason
                         + QLatin1Char('\n'));
    }
    QVERIFY(!QFile::exists(output));
}

// A translated reason keeps its first letter as its language writes it.
void TestTool::loadFailureInGerman()
{
    // Nothing creates this file during the run. The prefix with the tool's and the file's name
    // stays as it is in each language; only the reason is translated.
    const QString fileName = m_fixtures.filePath(QStringLiteral("missing.pkpass"));
    const ToolRun run = runTool(
            { QStringLiteral("show"), QStringLiteral("--lang"), QStringLiteral("de"), fileName });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errText(),
             QLatin1String("tessera: ") + fileName + QLatin1String(": Datei nicht vorhanden\n"));
}

void TestTool::repairedPassNote()
{
    // A trailing comma after the last member: the pass loads, and a note says it was mended.
    const QString fileName = fixture(
            QStringLiteral("repaired.pkpass"),
            PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), "{\"formatVersion\": 1, \"description\": \"Repaired\", \"generic\": {},\n}")
                    .build());
    QVERIFY(!fileName.isEmpty());
    const QString note =
            QLatin1String("tessera: ") + fileName
            + QLatin1String(
                    ": note: pass.json has trailing commas; read as if they were not there\n");
    // The note goes to standard error for both commands, so the JSON on standard output can still
    // be piped into another program.
    for (const char *command : { "show", "json" }) {
        const ToolRun run = runTool({ QLatin1String(command), fileName });
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.outText().contains(QLatin1String("Repaired")));
        // Comparing the complete text shows that the note comes once per run, although show and
        // json may look at the pass several times.
        QCOMPARE(run.errText(), note);
    }
}

void TestTool::imageDecoderNoiseDropped()
{
    // The fixture shows the fault: decoding its picture here makes the decoder speak.
    const QByteArray png = pngWithDamagedChunk();
    {
        // The capture lasts until the end of this block and proves that the fixture still does its
        // work. If a newer decoder accepted the chunk in silence, the runs below would pass
        // without testing anything.
        MessageCapture capture;
        QVERIFY(!QImage::fromData(png).isNull());
        QVERIFY2(!capture.messages.isEmpty(),
                 "the damaged chunk no longer makes the PNG decoder complain");
    }
    // The noisy picture is both icon and logo, so that a decoder message appears whichever of the
    // two a command decodes.
    const QString fileName =
            fixture(QStringLiteral("noisy.pkpass"),
                    PackageBuilder()
                            .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                            .addFile(QStringLiteral("icon.png"), png)
                            .addFile(QStringLiteral("logo.png"), png)
                            .build());
    const QTemporaryDir outputDir;
    for (const QStringList &arguments :
         QVector<QStringList>{ { QStringLiteral("show"), fileName },
                               { QStringLiteral("image"), fileName, QStringLiteral("logo"),
                                 QStringLiteral("--output"), outputDir.path() } }) {
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, 0);
        // The tool must succeed and stay silent: the decoder's complaint about an optional chunk
        // is of no use to someone who only wants the picture.
        QCOMPARE(run.errText(), QString());
    }
}

// Each row is wrong in one way and right otherwise, so that the message can only come from that
// mistake. The sample exists, and the output path is one that would be written if the tool went
// ahead.
void TestTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line of standard error

    const QString sample = samplePath(QStringLiteral("boardingpass"));
    const QString output = m_fixtures.filePath(QStringLiteral("usage.png"));
    const QString o = QStringLiteral("--output");
    const QString r = QStringLiteral("--ratio");
    const QString image = QStringLiteral("image");
    const QString icon = QStringLiteral("icon");
    // Shared by the rows with a wrong image name, so the list of names and its order are fixed in
    // one place.
    const QString names =
            QStringLiteral("the names are icon, logo, strip, background, footer and thumbnail");

    QTest::newRow("no arguments") << QStringList() << QStringLiteral("tessera: no command given");
    QTest::newRow("unknown command") << QStringList{ QStringLiteral("print"), sample }
                                     << QStringLiteral("tessera: unknown command \"print\"");
    QTest::newRow("show without a file") << QStringList{ QStringLiteral("show") }
                                         << QStringLiteral("tessera: show needs a file");
    QTest::newRow("json without a file") << QStringList{ QStringLiteral("json") }
                                         << QStringLiteral("tessera: json needs a file");
    // The second dash would find the stream already used up. The sample between them shows that
    // the dashes need not be neighbours to be noticed.
    QTest::newRow("standard input twice")
            << QStringList{ QStringLiteral("show"), QStringLiteral("-"), sample, QStringLiteral("-") }
            << QStringLiteral("tessera: standard input (-) can be read only once");
    QTest::newRow("image without a name")
            << QStringList{ image, sample, o, output }
            << QStringLiteral("tessera: image needs a file and an image name");
    QTest::newRow("image with two names")
            << QStringList{ image, sample, icon, QStringLiteral("logo"), o, output }
            << QStringLiteral("tessera: too many arguments for image");
    QTest::newRow("image: unknown name")
            << QStringList{ image, sample, QStringLiteral("portrait"), o, output }
            << QLatin1String("tessera: unknown image name \"portrait\"; ") + names;
    // The density is chosen with --ratio. A file name from inside the package is not an image
    // name, even where the package holds such a file.
    QTest::newRow("image: a name with a density")
            << QStringList{ image, sample, QStringLiteral("icon@2x"), o, output }
            << QLatin1String("tessera: unknown image name \"icon@2x\"; ") + names;
    QTest::newRow("image: empty name") << QStringList{ image, sample, QString(), o, output }
                                       << QLatin1String("tessera: unknown image name \"\"; ") + names;
    QTest::newRow("image without --output") << QStringList{
        image, sample, icon
    } << QStringLiteral("tessera: image needs --output FILE (or --output - for standard output)");
    // An empty value, as a shell passes it for an unset variable, is treated as if the option had
    // not been given.
    QTest::newRow("image with an empty --output") << QStringList{
        image, sample, icon, o, QString()
    } << QStringLiteral("tessera: image needs --output FILE (or --output - for standard output)");
    // Qt can read GIF but has no writer for it, so the extension is known and still of no use. The
    // expected text stops before the closing quote, which is enough because only the beginning of
    // the line is compared.
    const QString gif = m_fixtures.filePath(QStringLiteral("icon.gif"));
    QTest::newRow("image: a format Qt cannot write")
            << QStringList{ image, sample, icon, o, gif }
            << QLatin1String("tessera: cannot tell which image format to write from \"") + gif;
    // Without an extension there is nothing to tell the format from. No default such as PNG is
    // assumed.
    const QString bare = m_fixtures.filePath(QStringLiteral("icon"));
    QTest::newRow("image: no extension")
            << QStringList{ image, sample, icon, o, bare }
            << QLatin1String("tessera: cannot tell which image format to write from \"") + bare;
    QTest::newRow("ratio: a word")
            << QStringList{ image, sample, icon, r, QStringLiteral("two"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"two\"");
    QTest::newRow("ratio: negative")
            << QStringList{ image, sample, icon, r, QStringLiteral("-1"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"-1\"");
    // A sign is refused even though the number behind it is in range, and the message quotes the
    // argument as it was typed.
    QTest::newRow("ratio: a plus sign")
            << QStringList{ image, sample, icon, r, QStringLiteral("+2"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"+2\"");
    QTest::newRow("ratio: a fraction")
            << QStringList{ image, sample, icon, r, QStringLiteral("1.5"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"1.5\"");
    // This is 2 to the power of 32, which becomes 0 when cut to 32 bits. The message has to show
    // the full number, not what a conversion left of it.
    QTest::newRow("ratio: beyond 32 bits")
            << QStringList{ image, sample, icon, r, QStringLiteral("4294967296"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"4294967296\"");
    QTest::newRow("ratio: 0") << QStringList{ image, sample, icon, r, QStringLiteral("0"), o, output }
                              << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"0\"");
    QTest::newRow("ratio: 4") << QStringList{ image, sample, icon, r, QStringLiteral("4"), o, output }
                              << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"4\"");
    QTest::newRow("render: the same range of ratios")
            << QStringList{ QStringLiteral("render"), sample, r, QStringLiteral("4"), o, output }
            << QStringLiteral("tessera: --ratio wants 1, 2 or 3, not \"4\"");
    // The parser knows --output from other commands, so this refusal is the tool's own and names
    // the command. For an option that no command has, the text is the one Qt's parser writes.
    QTest::newRow("--output on show") << QStringList{ QStringLiteral("show"), sample, o, output }
                                      << QStringLiteral("tessera: show has no option --output");
    QTest::newRow("--ratio on json")
            << QStringList{ QStringLiteral("json"), sample, r, QStringLiteral("2") }
            << QStringLiteral("tessera: json has no option --ratio");
    QTest::newRow("--back on image")
            << QStringList{ image, sample, icon, QStringLiteral("--back"), o, output }
            << QStringLiteral("tessera: image has no option --back");
    QTest::newRow("--trust on render") << QStringList{
        QStringLiteral("render"), sample, QStringLiteral("--trust"), sample, o, output
    } << QStringLiteral("tessera: render has no option --trust");
    QTest::newRow("render with two files")
            << QStringList{ QStringLiteral("render"), sample, sample, o, output }
            << QStringLiteral("tessera: too many arguments for render");
    QTest::newRow("verify: standard input twice")
            << QStringList{ QStringLiteral("verify"), QStringLiteral("-"), QStringLiteral("-") }
            << QStringLiteral("tessera: standard input (-) can be read only once");
    QTest::newRow("diff with one file") << QStringList{ QStringLiteral("diff"), sample }
                                        << QStringLiteral("tessera: diff needs two files");
    QTest::newRow("diff: standard input twice")
            << QStringList{ QStringLiteral("diff"), QStringLiteral("-"), QStringLiteral("-") }
            << QStringLiteral("tessera: standard input (-) can be read only once");
    // The words after the tool's name are Qt's own here, with its capital letter and full stop.
    // qtTextsTranslated() covers the same message in German.
    QTest::newRow("unknown option")
            << QStringList{ QStringLiteral("show"), QStringLiteral("--colour"), sample }
            << QStringLiteral("tessera: Unknown option 'colour'.");
    QTest::newRow("--lang without a tag")
            << QStringList{ QStringLiteral("show"), sample, QStringLiteral("--lang") }
            << QStringLiteral("tessera: Missing value after '--lang'.");
    // The tag must be one the tool knows. It does not fall back to English in silence when the
    // language was asked for by name.
    QTest::newRow("--lang with an unknown tag")
            << QStringList{ QStringLiteral("show"), QStringLiteral("--lang"), QStringLiteral("zz"), sample }
            << QStringLiteral("tessera: unknown language tag \"zz\"");
    // The command line is judged before any file: a wrong one with a missing file is a usage error.
    QTest::newRow("usage error before a missing file")
            << QStringList{ image, m_fixtures.filePath(QStringLiteral("missing.pkpass")),
                            QStringLiteral("portrait"), o, output }
            << QLatin1String("tessera: unknown image name \"portrait\"; ") + names;
}

// A wrong command line gives status 2, nothing on standard output and two lines on standard error:
// what is wrong, and where to find help.
void TestTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // The rows with an image name would be able to write a file if the mistake were overlooked,
    // which the last check of this function looks for.
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QStringList errorLines = lines(run.errText());
    QCOMPARE(errorLines.size(), 2);
    QVERIFY2(errorLines.first().startsWith(message), qPrintable(errorLines.first()));
    // Where the help of the command is, once the command is known.
    const QString command = commandNames.contains(arguments.value(0))
            ? QLatin1Char(' ') + arguments.first()
            : QString();
    QCOMPARE(errorLines.last(),
             QLatin1String("Try 'tessera") + command + QLatin1String(" --help' for more information."));
    // Both name patterns are needed: most rows name usage.png as their output, but the two about
    // the format name icon.gif and icon. The list must be empty after each row, which is why no
    // fixture may use such names.
    QCOMPARE(QDir(m_fixtures.path())
                     .entryList({ QStringLiteral("usage.png"), QStringLiteral("icon*") },
                                QDir::AllEntries),
             QStringList());
}

void TestTool::binaryDataNeverToATerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The coupon has a logo and can be drawn, so the terminal is the only thing that can stop
    // either command.
    const QString coupon = samplePath(QStringLiteral("coupon"));
    const QString o = QStringLiteral("-o");
    const QString dash = QStringLiteral("-");
    QTest::newRow("image") << QStringList{ QStringLiteral("image"), coupon, QStringLiteral("logo"),
                                           o, dash };
    QTest::newRow("render") << QStringList{ QStringLiteral("render"), coupon, o, dash };
}

void TestTool::binaryDataNeverToATerminal()
{
    QFETCH(QStringList, arguments);
    // A pseudo-terminal as the tool's standard output, as when a person types the command.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // The other side of the pair can be opened only after both calls, and so they stand before its
    // name is asked for.
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    // ptsname() returns a buffer that its next call overwrites; the copy into a QString keeps the
    // name.
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    RunOptions options;
    // The tool gets the terminal as its standard output, while standard error is still captured,
    // so the message can be read without mixing it with what the terminal shows.
    options.standardOutputFile = terminal;

    const ToolRun run = runTool(arguments, options);
    // What reached the terminal, without waiting for more.
    QByteArray shown;
    // Without this the read would wait for output that never comes, as a correct tool writes
    // nothing here. The loop ends at the first result that is 0 or negative, which covers both an
    // empty terminal and one whose other side is closed.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t count; (count = read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, int(count));
    close(master);

    // The refusal counts as a mistake on the command line, not as a failure of the file.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().startsWith(
                     QLatin1String("tessera: refusing to write image data to a terminal")),
             qPrintable(run.errText()));
    // The signature of a PNG file contains these three letters, so even a picture cut off after
    // its first bytes would be noticed.
    QVERIFY2(!shown.contains("PNG"), shown.constData());

    // Text commands still write to a terminal. (show, whose output stays within what the
    // terminal buffers while nobody reads it; the JSON of a pass no longer does.)
    const int textMaster = posix_openpt(O_RDWR | O_NOCTTY);
    // A second pair, because the first was closed. This one stays open until the tool has ended;
    // closing it earlier would hang up the terminal while the tool still writes to it.
    QVERIFY(textMaster >= 0 && grantpt(textMaster) == 0 && unlockpt(textMaster) == 0);
    options.standardOutputFile = QString::fromLocal8Bit(ptsname(textMaster));
    QCOMPARE(runTool({ QStringLiteral("show"), samplePath(QStringLiteral("coupon")) }, options).exitCode,
             0);
    close(textMaster);
}

// The options of a row are listed in the order in which the help prints them, for help() compares
// the two lists as they are. A new option therefore has to be put in its right place here.
void TestTool::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage"); // the first line
    QTest::addColumn<QStringList>(
            "options"); // the options it describes: the command's, then every command's

    // These three come last in the help of each command, which is why the rows add them behind the
    // command's own options.
    const QStringList everyCommand = { QStringLiteral("--lang <tag>"), QStringLiteral("-h, --help"),
                                       QStringLiteral("--version") };
    const QString help = QStringLiteral("--help");
    // The general help shows the options of the commands together, each once even where several
    // commands share it, such as --json.
    QTest::newRow("--help") << QStringList{ help }
                            << QStringLiteral("Usage: tessera COMMAND [OPTIONS] ARGUMENTS...")
                            << QStringList{ QStringLiteral("--lang <tag>"),
                                            QStringLiteral("--ratio <n>"),
                                            QStringLiteral("-o, --output <file>"),
                                            QStringLiteral("--back"),
                                            QStringLiteral("--trust <file>"),
                                            QStringLiteral("--ca <file>"),
                                            QStringLiteral("--allow-http"),
                                            QStringLiteral("--json"),
                                            QStringLiteral("--store <dir>"),
                                            QStringLiteral("--at <time>"),
                                            QStringLiteral("--near <lat,lon>"),
                                            QStringLiteral("-h, --help"),
                                            QStringLiteral("--version") };
    QTest::newRow("show --help") << QStringList{ QStringLiteral("show"), help }
                                 << QStringLiteral("Usage: tessera show FILE... [OPTIONS]")
                                 << everyCommand;
    QTest::newRow("json --help") << QStringList{ QStringLiteral("json"), help }
                                 << QStringLiteral("Usage: tessera json FILE... [OPTIONS]")
                                 << everyCommand;
    QTest::newRow("image --help") << QStringList{ QStringLiteral("image"), help }
                                  << QStringLiteral(
                                             "Usage: tessera image FILE NAME -o OUT [OPTIONS]")
                                  << QStringList{ QStringLiteral("--ratio <n>"),
                                                  QStringLiteral("-o, --output <file>") }
                    + everyCommand;
    QTest::newRow("render --help")
            << QStringList{ QStringLiteral("render"), help }
            << QStringLiteral("Usage: tessera render FILE -o OUT [OPTIONS]")
            << QStringList{ QStringLiteral("--back"), QStringLiteral("--ratio <n>"),
                            QStringLiteral("-o, --output <file>") }
                    + everyCommand;
    QTest::newRow("verify --help")
            << QStringList{ QStringLiteral("verify"), help }
            << QStringLiteral("Usage: tessera verify FILE... [OPTIONS]")
            << QStringList{ QStringLiteral("--trust <file>"), QStringLiteral("--json") } + everyCommand;
    QTest::newRow("diff --help") << QStringList{ QStringLiteral("diff"), help }
                                 << QStringLiteral("Usage: tessera diff OLD NEW [OPTIONS]")
                                 << QStringList{ QStringLiteral("--json") } + everyCommand;
    QTest::newRow("update --help")
            << QStringList{ QStringLiteral("update"), help }
            << QStringLiteral("Usage: tessera update FILE [-o NEW] [OPTIONS]")
            << QStringList{ QStringLiteral("-o, --output <file>"), QStringLiteral("--ca <file>"),
                            QStringLiteral("--trust <file>"), QStringLiteral("--allow-http"),
                            QStringLiteral("--json") }
                    + everyCommand;
    // A group lists its actions and the options of them all; an action has its own help.
    const QString store = QStringLiteral("store");
    // The group's list is the union over its actions, so it contains --at and --near, which
    // neither of the two actions below has.
    QTest::newRow("store --help") << QStringList{ store, help }
                                  << QStringLiteral("Usage: tessera store ACTION ... [OPTIONS]")
                                  << QStringList{ QStringLiteral("-o, --output <file>"),
                                                  QStringLiteral("--ca <file>"),
                                                  QStringLiteral("--allow-http"),
                                                  QStringLiteral("--json"),
                                                  QStringLiteral("--store <dir>"),
                                                  QStringLiteral("--at <time>"),
                                                  QStringLiteral("--near <lat,lon>") }
                    + everyCommand;
    QTest::newRow("store export --help")
            << QStringList{ store, QStringLiteral("export"), help }
            << QStringLiteral("Usage: tessera store export ID -o FILE [OPTIONS]")
            << QStringList{ QStringLiteral("--store <dir>"), QStringLiteral("-o, --output <file>") }
                    + everyCommand;
    QTest::newRow("store update --help")
            << QStringList{ store, QStringLiteral("update"), help }
            << QStringLiteral("Usage: tessera store update [ID] [OPTIONS]")
            << QStringList{ QStringLiteral("--store <dir>"), QStringLiteral("--ca <file>"),
                            QStringLiteral("--allow-http"), QStringLiteral("--json") }
                    + everyCommand;
    // Help wins over an otherwise incomplete or wrong command line.
    QTest::newRow("image -h without a file")
            << QStringList{ QStringLiteral("image"), QStringLiteral("-h") }
            << QStringLiteral("Usage: tessera image FILE NAME -o OUT [OPTIONS]")
            << QStringList{ QStringLiteral("--ratio <n>"), QStringLiteral("-o, --output <file>") }
                    + everyCommand;
    // The ratio 9 would give a usage error in usageErrors(). With --help it is not judged, and the
    // exit status is 0.
    QTest::newRow("render --help with a ratio out of range")
            << QStringList{ QStringLiteral("render"), QStringLiteral("--ratio"),
                            QStringLiteral("9"), help }
            << QStringLiteral("Usage: tessera render FILE -o OUT [OPTIONS]")
            << QStringList{ QStringLiteral("--back"), QStringLiteral("--ratio <n>"),
                            QStringLiteral("-o, --output <file>") }
                    + everyCommand;
}

void TestTool::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    QFETCH(QStringList, options);

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    const QStringList helpLines = run.outText().split(QLatin1Char('\n'));
    QCOMPARE(helpLines.first(), usage);
    // Each option on a line of its own with its description beside it, in order, and no other.
    QStringList described;
    for (const QString &line : helpLines) {
        const QString label = line.trimmed().section(QStringLiteral("  "), 0, 0);
        // An option line starts with two spaces and a dash and has its description from column 29
        // on, so index 27 must be a space and something must follow. A label that runs into that
        // column is not collected and shows as a difference between the lists.
        if (line.startsWith(QLatin1String("  -")) && line.size() > 28 && line.at(27) == QLatin1Char(' '))
            described.append(label);
    }
    // Equal lists mean that nothing is missing, nothing is extra and the order is right.
    QCOMPARE(described, options);
    QVERIFY(helpLines.contains(QStringLiteral(
            "Exit status: 0 on success, 1 if a file is no readable pass or the output")));
    // Each line must fit a terminal of 80 columns. toolTextsTranslated() asks the same of
    // translated help.
    for (const QString &line : helpLines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
    if (arguments == QStringList{ QStringLiteral("store"), QStringLiteral("--help") }) {
        // Each action has to start a line and be followed by a space, so that "show ID" cannot be
        // satisfied by a mention in running text.
        for (const QString &action : storeActions)
            QVERIFY2(std::any_of(helpLines.cbegin(), helpLines.cend(),
                                 [&](const QString &line) {
                                     return line.startsWith(QLatin1String("  ") + action
                                                            + QLatin1Char(' '));
                                 }),
                     qPrintable(action));
    }
    // What follows concerns the general help alone; for the help of a command the test ends here.
    if (arguments.first() != QLatin1String("--help"))
        return;
    for (const QString &action : storeActions)
        QVERIFY2(run.outText().contains(QLatin1String("\n  store ") + action), qPrintable(action));
    // The tool's help names every command with its operands and its own options.
    for (const QString &command : commandNames)
        QVERIFY2(run.outText().contains(QLatin1String("\n  ") + command + QLatin1Char(' ')),
                 qPrintable(command));
    // One command's own options are spelled out as an example: render lists --back first, in the
    // same order as its own help.
    QVERIFY(run.outText().contains(QLatin1String("Its options: --back, --ratio, --output.")));
}

void TestTool::version()
{
    // The pattern covers the complete output, so the version stands alone on one line and other
    // programs can read it. The numbers themselves are left open, so a release does not break the
    // test.
    const ToolRun version = runTool({ QStringLiteral("--version") });
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.err, QByteArray());
    QVERIFY2(QRegularExpression(QStringLiteral("^tessera \\d+\\.\\d+\\.\\d+\\n$"))
                     .match(version.outText())
                     .hasMatch(),
             version.out.constData());
    // After any command too.
    QCOMPARE(runTool({ QStringLiteral("render"), QStringLiteral("--version") }).out, version.out);
}

// --- Several files, standard input, dashes ----------------------------------------------

void TestTool::severalFiles_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("samples"); // a sample name, or "missing" for a file that is not there
    QTest::addColumn<int>("exitCode");

    const QStringList show = { QStringLiteral("show") };
    const QStringList json = { QStringLiteral("json") };
    const QString missing = QStringLiteral("missing");
    QTest::newRow("show: two") << show
                               << QStringList{ QStringLiteral("coupon"), QStringLiteral("generic") }
                               << 0;
    // The missing file stands in the middle, which shows that the tool goes on to the next one
    // after a failure and remembers it for the exit status.
    QTest::newRow("show: one is missing")
            << show << QStringList{ QStringLiteral("coupon"), missing, QStringLiteral("storecard") }
            << 1;
    // The same file twice is shown twice; the list of files is not made free of duplicates.
    QTest::newRow("show: the same twice")
            << show << QStringList{ QStringLiteral("generic"), QStringLiteral("generic") } << 0;
    QTest::newRow("json: three") << json
                                 << QStringList{ QStringLiteral("storecard"),
                                                 QStringLiteral("boardingpass"),
                                                 QStringLiteral("eventticket") }
                                 << 0;
    QTest::newRow("json: the first is missing")
            << json << QStringList{ missing, QStringLiteral("coupon") } << 1;
    // No file opens at all, and the output must still be a valid document: an empty array.
    QTest::newRow("json: all are missing") << json << QStringList{ missing, missing } << 1;
    // The samples are not signed: each is checked and found not authentic.
    QTest::newRow("verify: two") << QStringList{ QStringLiteral("verify") }
                                 << QStringList{ QStringLiteral("coupon"), QStringLiteral("generic") }
                                 << 3;
    QTest::newRow("verify --json: a failure outweighs the verdicts")
            << QStringList{ QStringLiteral("verify"), QStringLiteral("--json") }
            << QStringList{ QStringLiteral("storecard"), missing, QStringLiteral("coupon") } << 1;
}

// The expectation is not written down but made by running the tool once for each file alone. The
// test therefore checks how results are put together, while the content of a single result is the
// business of the other tests.
void TestTool::severalFiles()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, samples);
    QFETCH(int, exitCode);

    QStringList fileNames;
    for (const QString &sample : samples)
        fileNames.append(sample == QLatin1String("missing")
                                 ? m_fixtures.filePath(QStringLiteral("missing.pkpass"))
                                 : samplePath(sample));
    const ToolRun run = runTool(command + fileNames);
    QCOMPARE(run.exitCode, exitCode);

    // Each file as it would be alone, in order: as text under a heading line and apart from
    // the one before, as JSON an element of one array.
    const bool isJson = writesJson(command);
    QString expected;
    QString expectedErrors;
    QJsonArray expectedDocuments;
    for (const QString &fileName : fileNames) {
        const ToolRun alone = runTool(command + QStringList{ fileName });
        expectedErrors += alone.errText();
        // Only status 1 leaves a file out. A 3 from verify is a result like any other and its text
        // or document belongs to the output.
        if (alone.exitCode == 1)
            continue;
        // Several files become an array of the objects that each file gives alone.
        if (isJson)
            expectedDocuments.append(QJsonDocument::fromJson(alone.out).object());
        else
            expected += (expected.isEmpty() ? QString() : QStringLiteral("\n"))
                    + QLatin1String("==> ") + fileName + QLatin1String(" <==\n") + alone.outText();
    }
    QCOMPARE(run.errText(), expectedErrors);
    // One line for each missing file and none for the others; this also checks that the runs with
    // a single file, which the expectation is made from, were quiet.
    QCOMPARE(lines(run.errText()).size(), samples.count(QStringLiteral("missing")));
    if (!isJson) {
        QCOMPARE(run.outText(), expected);
        return;
    }
    // One document that a JSON reader takes whole, even when no file opened.
    QJsonParseError error;
    // Objects written one after another would fail to parse here; the whole output has to be one
    // document.
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    QCOMPARE(document.array(), expectedDocuments);
}

void TestTool::bundle_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");

    // The broken member is reported but does not change the status: show and json still give 0.
    // verify gives 3 because the samples it reads carry no signature.
    QTest::newRow("show") << QStringList{ QStringLiteral("show") } << 0;
    QTest::newRow("json") << QStringList{ QStringLiteral("json") } << 0;
    QTest::newRow("verify") << QStringList{ QStringLiteral("verify") } << 3;
    QTest::newRow("verify --json")
            << QStringList{ QStringLiteral("verify"), QStringLiteral("--json") } << 3;
}

// Every pass of a bundle in turn, as the pass alone gives it; a member that fails is reported.
void TestTool::bundle()
{
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);

    // These two are not in alphabetical order, so a tool that sorted the members and did not keep
    // the order of the archive would fail.
    const QStringList members = { QStringLiteral("coupon"), QStringLiteral("boardingpass") };
    PackageBuilder builder;
    for (const QString &member : members)
        builder.addFile(member + QLatin1String(".pkpass"), readFile(samplePath(member)));
    // Named like a pass but no archive, so this member is opened, fails and has to be reported
    // without stopping the others.
    builder.addFile(QStringLiteral("broken.pkpass"), "no archive");
    const QString bundle = fixture(QStringLiteral("trip.pkpasses"), builder.build());
    QVERIFY(!bundle.isEmpty());

    const ToolRun run = runTool(command + QStringList{ bundle });
    QCOMPARE(run.exitCode, exitCode);
    // The line names the bundle first and then the member, as the member is no file that one could
    // look for on disk.
    QCOMPARE(run.errText(),
             QLatin1String("tessera: ") + bundle
                     + QLatin1String(": broken.pkpass: not a ZIP archive\n"));
    const bool isJson = writesJson(command);
    QString expected;
    QJsonArray expectedPasses;
    for (int i = 0; i < members.size(); ++i) {
        // As in severalFiles(), each member is run alone from its sample to get the expected part.
        const ToolRun alone = runTool(command + QStringList{ samplePath(members.at(i)) });
        if (isJson)
            expectedPasses.append(QJsonDocument::fromJson(alone.out).object());
        else
            expected += (i > 0 ? QStringLiteral("\n") : QString())
                    + QStringLiteral("Pass %1 of 2\n\n").arg(i + 1) + alone.outText();
    }
    if (!isJson) {
        QCOMPARE(run.outText(), expected);
        return;
    }
    // A bundle gives one object with the passes and the failures side by side, unlike several
    // files, which give an array. The failure is thus also visible to a program that reads
    // standard output only.
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(document.value(QLatin1String("passes")).toArray(), expectedPasses);
    const QJsonArray failures = document.value(QLatin1String("failures")).toArray();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).toObject().value(QLatin1String("member")).toString(),
             QStringLiteral("broken.pkpass"));
}

void TestTool::standardInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input"); // the file fed to standard input
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // all of standard error

    QTest::newRow("show a sample") << QStringLiteral("show")
                                   << samplePath(QStringLiteral("eventticket")) << 0 << QString();
    QTest::newRow("json a sample") << QStringLiteral("json")
                                   << samplePath(QStringLiteral("boardingpass")) << 0 << QString();
    // With the picture on standard output, the report moves to standard error and does not end up
    // in the middle of the image data. The 180x180 pixels are the thumbnail's variant for ratio 2.
    QTest::newRow("image of a sample")
            << QStringLiteral("image") << samplePath(QStringLiteral("generic"))
            << 0 << QStringLiteral("thumbnail@2x.png: 180x180 pixels, device pixel ratio 2, written to standard output\n");
    // An empty stream is treated like an empty file, but the message speaks of "standard input",
    // as there is no name to give.
    QTest::newRow("nothing") << QStringLiteral("show") << QStringLiteral("/dev/null") << 1
                             << QStringLiteral("tessera: standard input: not a ZIP archive\n");
    // An endless stream is cut off at the bound rather than read until memory runs out.
    QTest::newRow("an endless stream")
            << QStringLiteral("json") << QStringLiteral("/dev/zero")
            << 1 << QStringLiteral("tessera: standard input: larger than 64 MiB, too large for a pass package\n");
}

void TestTool::standardInput()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    RunOptions options;
    options.standardInputFile = input;
    // For image the package comes in and the picture goes out through a dash; the two stand for
    // different streams and do not conflict.
    const QStringList arguments = command == QLatin1String("image")
            ? QStringList{ command,
                           QStringLiteral("-"),
                           QStringLiteral("thumbnail"),
                           QStringLiteral("--ratio"),
                           QStringLiteral("2"),
                           QStringLiteral("--output"),
                           QStringLiteral("-") }
            : QStringList{ command, QStringLiteral("-") };
    const ToolRun run = runTool(arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errText(), error);
    // After a failure standard output must be empty, so that a program reading from the tool gets
    // nothing instead of a part.
    if (exitCode != 0) {
        QCOMPARE(run.out, QByteArray());
        return;
    }
    if (command == QLatin1String("image")) {
        const std::unique_ptr<Pass> pass(Pass::fromFile(input));
        // The bytes are decoded as PNG, the format used when no file name gives an extension.
        // Pixels are compared instead of bytes, because the same picture can be compressed in
        // different ways.
        QVERIFY(samePixels(QImage::fromData(run.out, "PNG"), pass->thumbnail(2)));
        return;
    }
    // The same as when the package is named.
    QCOMPARE(run.out, runTool({ command, input }).out);
}

// The name begins with a dash and is given relative to the working directory; with a folder in
// front of it, the dash would not be the first character and nothing would be tested.
void TestTool::fileNameStartingWithADash()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!writtenFile(folder.filePath(QStringLiteral("-ticket.pkpass")),
                         readFile(samplePath(QStringLiteral("eventticket"))))
                     .isEmpty());
    RunOptions options;
    options.workingDirectory = folder.path();

    // Without a separator the name is read as options and gives a usage error. This is the
    // counterpart that shows why the "--" in the next run is needed.
    const ToolRun asOption =
            runTool({ QStringLiteral("show"), QStringLiteral("-ticket.pkpass") }, options);
    QCOMPARE(asOption.exitCode, 2);
    const ToolRun afterDashes =
            runTool({ QStringLiteral("show"), QStringLiteral("--"), QStringLiteral("-ticket.pkpass") },
                    options);
    QCOMPARE(afterDashes.exitCode, 0);
    QCOMPARE(afterDashes.out,
             runTool({ QStringLiteral("show"), samplePath(QStringLiteral("eventticket")) }).out);
    // Options have to stand before the "--", since everything behind it is an operand. Here the
    // package and the image name both follow it.
    const ToolRun image = runTool({ QStringLiteral("image"), QStringLiteral("--output"),
                                    QStringLiteral("icon.png"), QStringLiteral("--"),
                                    QStringLiteral("-ticket.pkpass"), QStringLiteral("icon") },
                                  options);
    QCOMPARE(image.exitCode, 0);
    // The relative output name is resolved in the tool's working directory.
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("icon.png"))));
}

// --- image ---------------------------------------------------------------------------

void TestTool::image_data()
{
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("output"); // relative to the folder the tool runs in
    QTest::addColumn<QString>("writtenFile"); // what appears there
    QTest::addColumn<QByteArray>("format"); // as QImageReader recognises the written file
    QTest::addColumn<QString>("report"); // the line the tool prints

    // The coupon's logo is 160x50 at 1x, with 2x and 3x variants; its strip has 1x and 2x.
    QTest::newRow("png")
            << QStringLiteral("logo") << QStringLiteral("2") << QStringLiteral("out.png")
            << QStringLiteral("out.png") << QByteArray("png")
            << QStringLiteral(
                       "logo@2x.png: 320x100 pixels, device pixel ratio 2, written to out.png");
    // The extension is understood without regard to case, but the file keeps the name exactly as
    // it was given.
    QTest::newRow("png, extension in capitals")
            << QStringLiteral("logo") << QStringLiteral("1") << QStringLiteral("OUT.PNG")
            << QStringLiteral("OUT.PNG") << QByteArray("png")
            << QStringLiteral("logo.png: 160x50 pixels, device pixel ratio 1, written to OUT.PNG");
    // "jpg" and "jpeg" name the same format. The report speaks of the variant that was picked from
    // the package, so its name still ends in .png.
    QTest::newRow("jpg")
            << QStringLiteral("logo") << QStringLiteral("3") << QStringLiteral("out.jpg")
            << QStringLiteral("out.jpg") << QByteArray("jpeg")
            << QStringLiteral(
                       "logo@3x.png: 480x150 pixels, device pixel ratio 3, written to out.jpg");
    QTest::newRow("jpeg")
            << QStringLiteral("strip") << QStringLiteral("1") << QStringLiteral("out.jpeg")
            << QStringLiteral("out.jpeg") << QByteArray("jpeg")
            << QStringLiteral(
                       "strip.png: 375x123 pixels, device pixel ratio 1, written to out.jpeg");
    QTest::newRow("webp")
            << QStringLiteral("logo") << QStringLiteral("1") << QStringLiteral("out.webp")
            << QStringLiteral("out.webp") << QByteArray("webp")
            << QStringLiteral("logo.png: 160x50 pixels, device pixel ratio 1, written to out.webp");
    // A folder as output keeps the picture's name from the package, including the density, so
    // several ratios can be written to one folder without overwriting each other.
    QTest::newRow("an existing folder")
            << QStringLiteral("logo") << QStringLiteral("2") << QStringLiteral("pictures")
            << QStringLiteral("pictures/logo@2x.png")
            << QByteArray("png") << QStringLiteral("logo@2x.png: 320x100 pixels, device pixel ratio 2, written to pictures/logo@2x.png");
    // Ratio 3 is asked for, but the strip has nothing above 2x. The tool takes that one and says
    // so: name, ratio and the size of 750x246, twice 375x123, are those of the variant found and
    // not of the one requested.
    QTest::newRow("an existing folder, with a slash")
            << QStringLiteral("strip") << QStringLiteral("3") << QStringLiteral("pictures/")
            << QStringLiteral("pictures/strip@2x.png")
            << QByteArray("png") << QStringLiteral("strip@2x.png: 750x246 pixels, device pixel ratio 2, written to pictures/strip@2x.png");
    QTest::newRow("the largest ratio")
            << QStringLiteral("logo") << QStringLiteral("3") << QStringLiteral("pictures")
            << QStringLiteral("pictures/logo@3x.png")
            << QByteArray("png") << QStringLiteral("logo@3x.png: 480x150 pixels, device pixel ratio 3, written to pictures/logo@3x.png");
}

void TestTool::image()
{
    QFETCH(QString, imageName);
    QFETCH(QString, ratio);
    QFETCH(QString, output);
    // This variable hides the helper function of the same name inside this test; a fixture needed
    // here would have to be written in another way.
    QFETCH(QString, writtenFile);
    QFETCH(QByteArray, format);
    QFETCH(QString, report);
    // Support for some formats, such as WebP, comes from plugins that may not be installed. The
    // row is then skipped, since the tool can only write what Qt can.
    if (!QImageWriter::supportedImageFormats().contains(format))
        QSKIP("this Qt writes no such images");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Made for each row, although only those with a folder as output use it.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("pictures")));
    RunOptions options;
    options.workingDirectory = folder.path();
    const QString coupon = samplePath(QStringLiteral("coupon"));
    const ToolRun run = runTool({ QStringLiteral("image"), coupon, imageName, QStringLiteral("--ratio"),
                                  ratio, QStringLiteral("--output"), output },
                                options);
    QCOMPARE(run.errText(), QString());
    QCOMPARE(run.exitCode, 0);
    // The output path in the report is the one given on the command line, not an absolute one, so
    // the rows can spell it out.
    QCOMPARE(run.outText(), report + QLatin1Char('\n'));

    QImageReader reader(folder.filePath(writtenFile));
    QCOMPARE(reader.format(), format);
    const QImage written = reader.read();
    const std::unique_ptr<Pass> pass(Pass::fromFile(coupon));
    // The library picks the variant for the same ratio by itself, which makes it the reference for
    // what the tool should have written.
    const QImage expected = pass->image(imageName, ratio.toUInt());
    // JPEG and WebP may change the pixels, so for them only the size is compared.
    QCOMPARE(written.size(), expected.size());
    if (format == "png") // lossless: the very pixels
        QVERIFY(samePixels(written, expected));
}

void TestTool::writesOnlyTheNamedOutput()
{
    // A copy of a sample in a folder of its own, the tool run there on it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The bytes are kept in memory to show at the end that the tool never changed its input.
    const QByteArray packageBytes = readFile(samplePath(QStringLiteral("eventticket")));
    QVERIFY(!packageBytes.isEmpty());
    const QString package = writtenFile(folder.filePath(QStringLiteral("ticket.pkpass")), packageBytes);
    QVERIFY(!package.isEmpty());
    const QString output = folder.filePath(QStringLiteral("picked.png"));
    // Reads the folder anew at each call and includes hidden entries, so a temporary file left
    // beside the output would be found. The names come sorted, which the lists below rely on.
    const auto contents = [&] {
        return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    };

    RunOptions options;
    options.workingDirectory = folder.path();
    const auto runHere = [&](const QStringList &arguments) { return runTool(arguments, options); };
    // Commands that only read must leave the folder as it is, and so must an image written to
    // standard output.
    QCOMPARE(runHere({ QStringLiteral("show"), QStringLiteral("ticket.pkpass") }).exitCode, 0);
    QCOMPARE(runHere({ QStringLiteral("json"), QStringLiteral("ticket.pkpass"),
                       QStringLiteral("ticket.pkpass") })
                     .exitCode,
             0);
    QCOMPARE(runHere({ QStringLiteral("image"), QStringLiteral("ticket.pkpass"),
                       QStringLiteral("icon"), QStringLiteral("--output"), QStringLiteral("-") })
                     .exitCode,
             0);
    QCOMPARE(contents(), QStringList{ QStringLiteral("ticket.pkpass") });

    QCOMPARE(runHere({ QStringLiteral("image"), QStringLiteral("ticket.pkpass"),
                       QStringLiteral("background"), QStringLiteral("--ratio"), QStringLiteral("2"),
                       QStringLiteral("--output"), QStringLiteral("picked.png") })
                     .exitCode,
             0);
    QCOMPARE(contents(), (QStringList{ QStringLiteral("picked.png"), QStringLiteral("ticket.pkpass") }));
    // Kept to compare with after a failing command has been given the same output name.
    const QByteArray picked = readFile(output);

    // A failing image command leaves an existing output as it was.
    const ToolRun missing = runHere({ QStringLiteral("image"), QStringLiteral("ticket.pkpass"),
                                      QStringLiteral("strip"), QStringLiteral("--output"),
                                      QStringLiteral("picked.png") });
    QCOMPARE(missing.exitCode, 1);
    // This sample has a background but no strip. The failure is that of the pass, so the message
    // names the package and not the output.
    QCOMPARE(missing.errText(), QStringLiteral("tessera: ticket.pkpass: the pass has no strip image\n"));
    QCOMPARE(readFile(output), picked);

    // An output that cannot be written is reported under its own name; so is a folder that is not there.
    for (const QString &target :
         { QStringLiteral("no/such/folder/icon.png"), QStringLiteral("no-such-folder/") }) {
        const ToolRun unwritable =
                runHere({ QStringLiteral("image"), QStringLiteral("ticket.pkpass"),
                          QStringLiteral("icon"), QStringLiteral("--output"), target });
        QCOMPARE(unwritable.exitCode, 1);
        QCOMPARE(lines(unwritable.errText()).size(), 1);
        // Only the start is compared, because the reason behind the name may come from the
        // operating system.
        QVERIFY2(unwritable.errText().startsWith(QLatin1String("tessera: ") + target),
                 qPrintable(unwritable.errText()));
    }

    // After all the runs above, good and bad, the package is still the same and picked.png is the
    // only file that was added.
    QCOMPARE(readFile(package), packageBytes);
    QCOMPARE(contents(), (QStringList{ QStringLiteral("picked.png"), QStringLiteral("ticket.pkpass") }));
}

// --- Language ------------------------------------------------------------------------

void TestTool::language_data()
{
    QTest::addColumn<QStringList>("languageArguments");
    QTest::addColumn<QString>("environmentLocale"); // LC_ALL and LANGUAGE of the tool; empty: en_US
    QTest::addColumn<QString>("gateLabel"); // boarding pass, de.lproj in UTF-16BE
    QTest::addColumn<QString>("offerLabel"); // coupon, fr.lproj in UTF-16BE
    QTest::addColumn<QString>("issuedDate"); // the coupon's "Issued" back field, a long date
    QTest::addColumn<QString>("headerHeading"); // the summary's own heading, from our catalogue

    // The expected texts come from three sources: the labels from the pass's own catalogues, the
    // heading from the tool's and the date from the locale. A row fails if one of them follows
    // another language than the rest.
    const QString lang = QStringLiteral("--lang");
    const QString english = QStringLiteral("Fresh fruit and vegetables");
    const QString german = QStringLiteral("Frisches Obst und Gem\u00fcse");
    const QString french = QStringLiteral("Fruits et l\u00e9gumes frais");
    const QString germanHeading = QStringLiteral("Kopfzeilenfelder");
    const QString frenchHeading = QStringLiteral("Champs d\u2019en-t\u00eate");
    const QString englishHeading = QStringLiteral("Header fields");

    QTest::newRow("--lang de") << QStringList{ lang, QStringLiteral("de") } << QString()
                               << QStringLiteral("Flugsteig") << german
                               << QStringLiteral("1. April 2025") << germanHeading;
    QTest::newRow("--lang fr") << QStringList{ lang, QStringLiteral("fr") } << QString()
                               << QStringLiteral("Porte") << french
                               << QStringLiteral("1 avril 2025") << frenchHeading;
    // There are no Swiss French texts, so the ones for plain French are taken. An underscore
    // instead of the hyphen, as in the next row, is accepted as well.
    QTest::newRow("--lang fr-CH: the language's catalogue")
            << QStringList{ lang, QStringLiteral("fr-CH") } << QString() << QStringLiteral("Porte")
            << french << QStringLiteral("1 avril 2025") << frenchHeading;
    QTest::newRow("--lang de_AT") << QStringList{ lang, QStringLiteral("de_AT") } << QString()
                                  << QStringLiteral("Flugsteig") << german
                                  << QStringLiteral("1. April 2025") << germanHeading;
    // Labels and headings fall back to English, but the date is still written the Italian way.
    // Having no catalogue does not make the tool forget the language.
    QTest::newRow("--lang it: no catalogue, English texts")
            << QStringList{ lang, QStringLiteral("it") } << QString() << QStringLiteral("Gate")
            << english << QStringLiteral("1 aprile 2025") << englishHeading;
    QTest::newRow("no --lang: the user's language")
            << QStringList() << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Flugsteig")
            << german << QStringLiteral("1. April 2025") << germanHeading;
    // In this row and the next the option and the environment disagree, and the option has to win
    // for the labels, the heading and the date alike.
    QTest::newRow("--lang fr over a German user")
            << QStringList{ lang, QStringLiteral("fr") } << QStringLiteral("de_DE.UTF-8")
            << QStringLiteral("Porte") << french << QStringLiteral("1 avril 2025") << frenchHeading;
    QTest::newRow("--lang en over a French user")
            << QStringList{ lang, QStringLiteral("en") } << QStringLiteral("fr_FR.UTF-8")
            << QStringLiteral("Gate") << english << QStringLiteral("April 1, 2025") << englishHeading;
}

void TestTool::language()
{
    QFETCH(QStringList, languageArguments);
    QFETCH(QString, environmentLocale);
    QFETCH(QString, gateLabel);
    QFETCH(QString, offerLabel);
    QFETCH(QString, issuedDate);
    QFETCH(QString, headerHeading);

    RunOptions options;
    if (!environmentLocale.isEmpty()) {
        // LANGUAGE can outrank LC_ALL in the choice of a language for texts, so both are set to
        // agree. "de_DE.UTF-8" is cut to "de" for it, as it lists languages and not locales.
        options.environment.insert(QStringLiteral("LC_ALL"), environmentLocale);
        options.environment.insert(QStringLiteral("LANGUAGE"), environmentLocale.left(2));
    }
    const ToolRun show =
            runTool(QStringList{ QStringLiteral("show"), samplePath(QStringLiteral("boardingpass")) }
                            + languageArguments,
                    options);
    QCOMPARE(show.exitCode, 0);
    // Takes the first line under the heading and cuts it at the colon, which leaves the two spaces
    // of indentation and the label. If the heading is not found, value(0) gives an empty string
    // and the comparison fails instead of the test crashing.
    QCOMPARE(summarySection(show.outText(), headerHeading).value(0).section(QLatin1Char(':'), 0, 0),
             QLatin1String("  ") + gateLabel);

    const ToolRun json =
            runTool(QStringList{ QStringLiteral("json"), samplePath(QStringLiteral("coupon")) }
                            + languageArguments,
                    options);
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    // The label in the JSON is translated as well, not just the one in the summary.
    QCOMPARE(object.value(QLatin1String("primaryFields"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QLatin1String("label"))
                     .toString(),
             offerLabel);
    // The "field" object holds the fields by their key, so the date is found without knowing its
    // group or position. Its display string is the formatted one and follows the language.
    const QJsonObject issued =
            object.value(QLatin1String("field")).toObject().value(QLatin1String("issued")).toObject();
    QCOMPARE(issued.value(QLatin1String("valueDisplayString")).toString(), issuedDate);
}

void TestTool::toolTextsTranslated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language"); // LC_ALL and LANGUAGE of the tool
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in standard output or error

    const QString german = QStringLiteral("de_DE.UTF-8");
    const QString sample = samplePath(QStringLiteral("boardingpass"));
    QTest::newRow("help") << QStringList{ QStringLiteral("--help") } << german << 0
                          << QStringLiteral("Aufruf: tessera BEFEHL [OPTIONEN] ARGUMENTE");
    QTest::newRow("a command's help")
            << QStringList{ QStringLiteral("render"), QStringLiteral("--help") } << german << 0
            << QStringLiteral("Zeichnet die Karte: OUT.png");
    // The environment says German, the option says French. Help too must wait for the language to
    // be settled before it prints anything.
    QTest::newRow("help in the language of --lang")
            << QStringList{ QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("--help") }
            << german << 0 << QStringLiteral("Utilisation : tessera COMMANDE [OPTIONS]");
    // Both lines of the error are checked, as the hint about the help is a text of its own. The
    // German quotation marks come from the catalogue too.
    QTest::newRow("usage error") << QStringList{ QStringLiteral("frobnicate") } << german << 2
                                 << QStringLiteral(
                                            "tessera: unbekannter Befehl \u201efrobnicate\u201c\n"
                                            "Mehr erfahren Sie mit \u201etessera --help\u201c.");
    QTest::newRow("missing operand") << QStringList{ QStringLiteral("show") } << german << 2
                                     << QStringLiteral("tessera: show braucht eine Datei");
    QTest::newRow("summary") << QStringList{ QStringLiteral("show"), sample } << german << 0
                             << QStringLiteral("\nSeriennummer");
    // 0 is refused while the command line is being judged, so no store is needed to reach this
    // message.
    QTest::newRow("store") << QStringList{
        QStringLiteral("store"), QStringLiteral("remove"), QStringLiteral("0")
    } << german << 2 << QStringLiteral("eine Passnummer (ID) ist eine ganze Zahl \u00fcber 0");
    // Standard output is refused for update, which gives the test a message of that command
    // without any contact to a web service.
    QTest::newRow("update") << QStringList{ QStringLiteral("update"), sample, QStringLiteral("-o"),
                                            QStringLiteral("-") }
                            << german << 2
                            << QStringLiteral("update schreibt das neue Paket in eine Datei");
    QTest::newRow("render") << QStringList{ QStringLiteral("render"), sample } << german << 2
                            << QStringLiteral("render braucht -o DATEI");
    // The output name in this row is relative and would land in the current folder, but the wrong
    // image name stops the command before it writes.
    QTest::newRow("image") << QStringList{ QStringLiteral("image"), sample, QStringLiteral("nose"),
                                           QStringLiteral("-o"), QStringLiteral("nose.png") }
                           << german << 2 << QStringLiteral("unbekannter Bildname \u201enose\u201c");
    QTest::newRow("French") << QStringList{ QStringLiteral("show") } << QStringLiteral("fr_FR.UTF-8")
                            << 2 << QStringLiteral("tessera: show demande un fichier");
    QTest::newRow("French help") << QStringList{ QStringLiteral("--help") }
                                 << QStringLiteral("fr_FR.UTF-8") << 0
                                 << QStringLiteral("Utilisation : tessera COMMANDE [OPTIONS]");
    QTest::newRow("French store help")
            << QStringList{ QStringLiteral("store"), QStringLiteral("--help") }
            << QStringLiteral("fr_FR.UTF-8") << 0
            << QStringLiteral("Les cartes conserv\u00e9es dans un magasin");
}

// Each kind of the tool's own texts comes from its catalogue: help, usage errors, the
// summary's headings and each command's messages.
void TestTool::toolTextsTranslated()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    RunOptions options;
    // Unlike language(), each row sets an environment here, so the two variables are always given.
    options.environment.insert(QStringLiteral("LC_ALL"), language);
    options.environment.insert(QStringLiteral("LANGUAGE"), language.left(2));
    const ToolRun run = runTool(arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    // Help and summaries come on standard output, errors on standard error. Joining them lets one
    // column serve both, and the exit status still tells which kind it was.
    const QString text = run.outText() + run.errText();
    QVERIFY2(text.contains(expected), qPrintable(text));
    // A translated help keeps to the terminal's width, as the English one does.
    if (arguments.contains(QLatin1String("--help"))) {
        // German and French texts are often longer than the English ones, so a line that fits in
        // English can become too wide when translated.
        for (const QString &line : lines(run.outText()))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
}

void TestTool::qtTextsTranslated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language"); // LC_ALL and LANGUAGE of the tool; empty: en_US
    QTest::addColumn<QString>("message"); // the first line of standard error

    const QString sample = samplePath(QStringLiteral("boardingpass"));
    const QString show = QStringLiteral("show");
    const QString lang = QStringLiteral("--lang");
    const QString german = QStringLiteral("de_DE.UTF-8");
    QTest::newRow("German user") << QStringList{ show, QStringLiteral("--colour"), sample }
                                 << german << QStringLiteral("tessera: Unbekannte Option 'colour'.");
    QTest::newRow("--lang de") << QStringList{ show, lang, QStringLiteral("de"),
                                               QStringLiteral("--colour"), sample }
                               << QString() << QStringLiteral("tessera: Unbekannte Option 'colour'.");
    // This error the parser writes while parsing, before --lang is known.
    QTest::newRow("--lang de, a value missing")
            << QStringList{ show, lang, QStringLiteral("de"), sample, QStringLiteral("--ratio") }
            << QString() << QStringLiteral("tessera: Nach '--ratio' fehlt der Wert.");
    // The option must also replace the catalogue that the environment would have loaded, or an
    // English run would show a German message from Qt.
    QTest::newRow("German user, --lang en")
            << QStringList{ show, lang, QStringLiteral("en"), QStringLiteral("--colour"), sample }
            << german << QStringLiteral("tessera: Unknown option 'colour'.");
}

// Qt's own texts (the command-line parser's errors) come from Qt's catalogue, in the language
// the tool's texts are in.
void TestTool::qtTextsTranslated()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, message);
    // Qt's translations are often a package of their own. Without them the parser's texts stay
    // English however the tool behaves, and there is nothing to test.
    if (!QFile::exists(qtTranslationsPath() + QLatin1String("/qtbase_de.qm")))
        QSKIP("Qt's German catalogue is not installed");

    RunOptions options;
    if (!language.isEmpty()) {
        options.environment.insert(QStringLiteral("LC_ALL"), language);
        options.environment.insert(QStringLiteral("LANGUAGE"), language.left(2));
    }
    const ToolRun run = runTool(arguments, options);
    QCOMPARE(run.exitCode, 2);
    // Only the first line is Qt's; the hint behind it is the tool's own text and is covered by
    // toolTextsTranslated().
    QCOMPARE(lines(run.errText()).value(0), message);
}

void TestTool::controlCharactersStayOffTheTerminal()
{
    // Texts of a hostile pass with terminal escape sequences and carriage returns.
    const QString logoText = QStringLiteral("Evil\u001b]0;owned\u0007\u001b[2J");
    // The value mixes the ways to end a line, a backspace and a null character. QStringLiteral
    // takes its length from the literal, so the text does not end at the null.
    const QString value = QStringLiteral("first\r\nsecond\rthird\u0008\u0000end");
    QJsonObject passJson = passJsonOfStyle(
            QStringLiteral("generic"),
            { { QStringLiteral("logoText"), logoText },
              { QStringLiteral("description"), QStringLiteral("Two\nlines") },
              { QStringLiteral("generic"),
                QJsonObject{ { QStringLiteral("primaryFields"),
                               QJsonArray{ QJsonObject{
                                       { QStringLiteral("key"), QStringLiteral("k") },
                                       { QStringLiteral("label"), QStringLiteral("Label\u009b") },
                                       { QStringLiteral("value"), value } } } } } } });
    // The JSON writer escapes these characters, so the package itself is valid and the texts reach
    // the tool complete.
    const QString fileName = fixture(QStringLiteral("controls.pkpass"),
                                     PackageBuilder().addPassJson(passJson).build());
    QVERIFY(!fileName.isEmpty());

    const ToolRun show = runTool({ QStringLiteral("show"), fileName });
    QCOMPARE(show.exitCode, 0);
    // Of the control characters only the newline may pass. The category also covers the range from
    // U+0080 to U+009F, to which the label's last character belongs; some terminals take it for
    // the start of a sequence.
    for (const QChar c : show.outText())
        QVERIFY2(c == QLatin1Char('\n') || c.category() != QChar::Other_Control,
                 qPrintable(QString::number(c.unicode(), 16)));
    const QString summary = show.outText();
    // The helper returns the first line of an attribute. The second line, "lines", is checked next
    // by its indentation, which keeps a pass from faking an attribute of its own with a newline.
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Description")), QStringLiteral("Two"));
    // A second line of an attribute lines up under the first.
    QVERIFY2(summary.contains(QLatin1Char('\n') + QString(22, QLatin1Char(' '))
                              + QLatin1String("lines\n")),
             qPrintable(summary));
    const QStringList field = summarySection(summary, QStringLiteral("Primary fields"));
    // "\r\n" ends one line and not two, and a lone "\r" ends one as well, so the value takes three
    // lines.
    QCOMPARE(field.size(), 3);
    // Beginning and end are compared separately, which leaves open what the summary puts in the
    // place of a control character.
    QVERIFY2(field.at(0).startsWith(QLatin1String("  Label"))
                     && field.at(0).endsWith(QLatin1String(": first")),
             qPrintable(field.at(0)));
    QCOMPARE(field.at(1), QStringLiteral("    second"));
    QVERIFY2(field.at(2).startsWith(QLatin1String("    third"))
                     && field.at(2).endsWith(QLatin1String("end")),
             qPrintable(field.at(2)));

    // JSON escapes them and so keeps the texts exactly.
    const ToolRun json = runTool({ QStringLiteral("json"), fileName });
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    // The comparison is made after parsing, so the escapes have to give back the very same
    // characters, the null included.
    QCOMPARE(object.value(QLatin1String("logoText")).toString(), logoText);
    QCOMPARE(object.value(QLatin1String("primaryFields"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QLatin1String("value"))
                     .toString(),
             value);
    // The raw bytes must not contain the escape character, since people also look at JSON in a
    // terminal.
    QVERIFY(!json.out.contains('\x1b'));
}

// --- The samples ---------------------------------------------------------------------

void TestTool::samplesCoverTheFormat()
{
    // The flags and sets collect over the five samples and are judged after the loop: together the
    // samples have to show each feature, but no single one has to show them all. What each sample
    // must have is checked inside the loop.
    QSet<int> styles;
    bool hasTransitType = false;
    bool hasSeveralBarcodes = false;
    bool hasSingleBarcodeFallback = false;
    bool hasLocationWithAltitude = false;
    bool hasWebService = false;
    QSet<int> alignments;
    QSet<QString> dateStyles;
    int changeMessages = 0;

    for (const QString &sample : sampleNames) {
        const std::unique_ptr<Pass> pass(Pass::fromFile(samplePath(sample)));
        QVERIFY2(pass, qPrintable(sample));
        styles.insert(pass->type());
        // The cast succeeds for the boarding pass alone; for the other samples the flag keeps its
        // value.
        if (const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get()))
            hasTransitType = boardingPass->transitType() != BoardingPass::Generic;

        // Every sample: all five groups, icon and logo at 1x, 2x and 3x, valid colours, locations.
        QVERIFY2(!pass->headerFields().isEmpty() && !pass->primaryFields().isEmpty()
                         && !pass->secondaryFields().isEmpty() && !pass->auxiliaryFields().isEmpty()
                         && !pass->backFields().isEmpty(),
                 qPrintable(sample));
        // The ratio of the returned picture shows which variant was found. If a density were
        // missing, a smaller one would come back and the comparison would fail. The icon is 29
        // pixels wide at 1x, so 58 and 87 are expected for the others.
        for (unsigned int ratio = 1; ratio <= 3; ++ratio) {
            QCOMPARE(pass->icon(ratio).devicePixelRatio(), qreal(ratio));
            QCOMPARE(pass->logo(ratio).devicePixelRatio(), qreal(ratio));
            QCOMPARE(pass->icon(ratio).width(), 29 * int(ratio));
        }
        QVERIFY(pass->backgroundColor().isValid() && pass->foregroundColor().isValid()
                && pass->labelColor().isValid());
        QVERIFY(!pass->locations().isEmpty());
        QVERIFY(!pass->barcodes().isEmpty());

        bool hasDate = false;
        for (const Field &field : pass->fields()) {
            alignments.insert(int(field.textAlignment()));
            // A date counts only if the library has parsed it into a date and time; a text that
            // looks like one does not.
            if (field.value().userType() == QMetaType::QDateTime)
                hasDate = true;
            if (!field.changeMessage().isEmpty())
                ++changeMessages;
        }
        QVERIFY2(hasDate, qPrintable(sample));
        hasSeveralBarcodes = hasSeveralBarcodes || pass->barcodes().size() > 1;
        // A location without an altitude reports "not a number", so this is a test for the value
        // being present and not for it being other than 0.
        for (const Location &location : pass->locations())
            hasLocationWithAltitude = hasLocationWithAltitude || !std::isnan(location.altitude());
        hasWebService = hasWebService || pass->passUpdateUrl().isValid();

        // The sources: three catalogues per sample, both colour forms somewhere.
        const QString source = examplesSourceDir + QLatin1Char('/') + sample;
        const QJsonObject passJson =
                QJsonDocument::fromJson(readFile(source + QLatin1String("/pass.json"))).object();
        // Read from the source, because the library's list of barcodes does not tell whether an
        // entry came from the single "barcode" key or from the newer list.
        hasSingleBarcodeFallback =
                hasSingleBarcodeFallback || passJson.contains(QLatin1String("barcode"));
        // A pass has one of these keys. The missing ones give empty objects, so the loops inside
        // simply do nothing for them.
        for (const char *styleKey : { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" }) {
            const QJsonObject groups = passJson.value(QLatin1String(styleKey)).toObject();
            for (const QJsonValue &group : groups) {
                // Members that are no array, such as the transit type of a boarding pass, convert
                // to an empty one and are passed over.
                for (const QJsonValue &field : group.toArray()) {
                    for (const char *key : { "dateStyle", "timeStyle" }) {
                        if (field.toObject().contains(QLatin1String(key)))
                            dateStyles.insert(field.toObject().value(QLatin1String(key)).toString());
                    }
                }
            }
        }
        for (const char *language : { "en", "de", "fr" })
            QVERIFY2(QFile::exists(source + QLatin1Char('/') + QLatin1String(language)
                                   + QLatin1String(".lproj/pass.strings")),
                     qPrintable(sample + QLatin1Char(' ') + QLatin1String(language)));
    }

    // Five different styles from five samples: each sample has to have a style of its own.
    QCOMPARE(styles.size(), 5);
    QVERIFY(hasTransitType);
    QVERIFY(hasSeveralBarcodes);
    QVERIFY(hasSingleBarcodeFallback);
    QVERIFY(hasLocationWithAltitude);
    QVERIFY(hasWebService);
    QVERIFY(changeMessages >= 5);
    // The set has to match exactly. An alignment that no field uses fails, and so would any
    // further value that the library might return.
    QCOMPARE(alignments, (QSet<int>{ int(Qt::AlignLeft), int(Qt::AlignHCenter), int(Qt::AlignRight) }));
    for (const char *style : { "PKDateStyleShort", "PKDateStyleMedium", "PKDateStyleLong",
                               "PKDateStyleFull", "PKDateStyleNone" })
        QVERIFY2(dateStyles.contains(QLatin1String(style)), style);

    // Colours in both forms, and catalogues in UTF-16BE beside UTF-8 ones.
    int rgbColours = 0;
    int hexColours = 0;
    int utf16Catalogues = 0;
    for (const QString &sample : sampleNames) {
        const QString source = examplesSourceDir + QLatin1Char('/') + sample;
        const QJsonObject passJson =
                QJsonDocument::fromJson(readFile(source + QLatin1String("/pass.json"))).object();
        for (const char *key : { "backgroundColor", "foregroundColor", "labelColor" }) {
            const QString colour = passJson.value(QLatin1String(key)).toString();
            // The comparison gives true or false, which adds 1 or 0 to the count. Colours in any
            // other form raise neither counter.
            rgbColours += colour.startsWith(QLatin1String("rgb("));
            hexColours += colour.startsWith(QLatin1Char('#'));
        }
        for (const char *language : { "en", "de", "fr" }) {
            const QByteArray catalogue = readFile(source + QLatin1Char('/') + QLatin1String(language)
                                                  + QLatin1String(".lproj/pass.strings"));
            // UTF-16BE is recognised by its byte order mark or, without one, by a first byte of 0,
            // which is what a character from ASCII starts with in that encoding. The length of 1
            // is needed, since a plain "\0" would be an empty string and match anything.
            utf16Catalogues +=
                    catalogue.startsWith("\xfe\xff") || catalogue.startsWith(QByteArray("\0", 1));
        }
    }
    QVERIFY(rgbColours > 0);
    QVERIFY(hexColours > 0);
    QVERIFY(utf16Catalogues > 0);
    // There are 15 catalogues, three for each of the five samples. Fewer than 15 in UTF-16BE means
    // that at least one is in the other encoding.
    QVERIFY(utf16Catalogues < 3 * sampleNames.size());
}

// --- verify ---------------------------------------------------------------------------

void TestTool::verify_data()
{
    // The patterns leave the number of spaces open, so the column width can change. "(.|\n)*"
    // skips over whole lines, because a plain dot does not match a newline.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a pattern the standard output (or error, for failures) must match

    const QString authentic = corpusDir + QLatin1String("/ueman__passkit/Coupon.pkpass");
    const QString changed =
            corpusDir + QLatin1String("/ueman__passkit/generic_with_invalid_checksum.pkpass");
    // The trailing underscore is there because "unsigned" is a keyword of the language.
    const QString unsigned_ = examplesDir + QLatin1String("/coupon.pkpass");
    // The certificate serves in three roles: as an additional anchor, as a file that is no
    // package, and as the counterpart to a trust file without any certificate.
    const QString anchor =
            QStringLiteral(TESSERA_SOURCE_DIR "/src/verify/certificates/apple-root-ca.pem");
    const QString verify = QStringLiteral("verify");

    // The caret ties the verdict to the very beginning of the output, so it is the first thing a
    // reader sees. The details follow further down.
    QTest::newRow("authentic") << QStringList{
        verify, authentic
    } << 0 << QStringLiteral("^Verdict: +authentic\n(.|\n)*Signature: +valid \\(SHA-1\\)");
    QTest::newRow("changed file") << QStringList{
        verify, changed
    } << 3 << QStringLiteral("^Verdict: +not authentic: the manifest does not match(.|\n)*Changed: +pass.json\n");
    QTest::newRow("unsigned sample")
            << QStringList{ verify, unsigned_ } << 3 << QStringLiteral("no manifest.json");
    // The report in JSON names the first failure and the entries concerned, and it comes with the
    // same status of 3 as the text.
    QTest::newRow("json") << QStringList{
        verify, QStringLiteral("--json"), changed
    } << 3 << QStringLiteral("\"firstFailure\": \"ManifestMismatched\"(.|\n)*\"mismatchedEntries\": \\[\n +\"pass.json\"");
    QTest::newRow("extra anchor") << QStringList{ verify, QStringLiteral("--trust"), anchor, authentic }
                                  << 0 << QStringLiteral("Trusted: +yes");
    // A trust file that cannot be read stops the command with status 1. Going on without it could
    // give a verdict that the user would take for one made with it.
    QTest::newRow("unreadable trust file")
            << QStringList{ verify, QStringLiteral("--trust"), QStringLiteral("/nonexistent.pem"),
                            authentic }
            << 1 << QStringLiteral("^tessera: /nonexistent.pem: cannot be read\n$");
    // The package serves as the trust file: it can be read, but there is no certificate to find in
    // it.
    QTest::newRow("trust file without certificate")
            << QStringList{ verify, QStringLiteral("--trust"), changed, authentic } << 1
            << QStringLiteral("holds no certificate");
    QTest::newRow("not a package")
            << QStringList{ verify, anchor } << 1 << QStringLiteral("^tessera: ");
    QTest::newRow("no file") << QStringList{ verify } << 2 << QStringLiteral("verify needs a file");
    QTest::newRow("--json on show")
            << QStringList{ QStringLiteral("show"), QStringLiteral("--json"), authentic } << 2
            << QStringLiteral("show has no option --json");
    // show reports on authenticity as one attribute among others. Its status stays 0 also for the
    // changed package in the next row, because showing a pass succeeds whatever the verdict is.
    QTest::newRow("show says authentic") << QStringList{ QStringLiteral("show"), authentic } << 0
                                         << QStringLiteral("\nAuthentic: +yes\n");
    QTest::newRow("show says why not") << QStringList{
        QStringLiteral("show"), changed
    } << 0 << QStringLiteral("\nAuthentic: +no, the manifest does not match the files \\(changed: pass.json\\)\n");
}

void TestTool::verify()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // The whole table is skipped without the corpus, including the rows that would need none of
    // its files.
    if (!QFileInfo(corpusDir).isDir())
        QSKIP("no corpus of real packages (set TESSERA_CORPUS_DIR)");

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // 0 and 3 mean that a verdict was reached and stands on standard output; after 1 and 2 the
    // text to compare is the message on standard error.
    const QString text = exitCode == 1 || exitCode == 2 ? run.errText() : run.outText();
    QVERIFY2(QRegularExpression(output).match(text).hasMatch(), qPrintable(text));
}

// --- diff -----------------------------------------------------------------------------

void TestTool::diff_data()
{
    // Each way of writing the output has a row with changes and one without, so the text for
    // "nothing changed" is covered as well.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("changed");
    QTest::newRow("text, changed") << QStringList() << true;
    QTest::newRow("text, unchanged") << QStringList() << false;
    QTest::newRow("json, changed") << QStringList{ QStringLiteral("--json") } << true;
    QTest::newRow("json, unchanged") << QStringList{ QStringLiteral("--json") } << false;
    // The headings and names are the tool's; the notification is the pass's own text.
    QTest::newRow("German text, changed")
            << QStringList{ QStringLiteral("--lang"), QStringLiteral("de") } << true;
    QTest::newRow("German text, unchanged")
            << QStringList{ QStringLiteral("--lang"), QStringLiteral("de") } << false;
}

void TestTool::diff()
{
    QFETCH(QStringList, options);
    QFETCH(bool, changed);

    // Builds a boarding pass that differs only in its gate and in whether it is void, so these are
    // the only two changes that diff can find.
    const auto version = [](const QString &gate, bool voided) {
        // The "%@" in the change message is the place for the field's new value; with C7 the
        // notification reads "Gate changed to C7".
        QJsonObject gateField{ { QStringLiteral("key"), QStringLiteral("gate") },
                               { QStringLiteral("label"), QStringLiteral("Gate") },
                               { QStringLiteral("value"), gate },
                               { QStringLiteral("changeMessage"),
                                 QStringLiteral("Gate changed to %@") } };
        QJsonObject json = passJsonOfStyle(QStringLiteral("boardingPass"),
                                           { { QStringLiteral("voided"), voided } });
        // Replaces the style's object from the line before, since the fields have to be inside it.
        json.insert(QStringLiteral("boardingPass"),
                    QJsonObject{ { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
                                 { QStringLiteral("primaryFields"), QJsonArray{ gateField } } });
        return PackageBuilder().addPassJson(json).build();
    };
    const QString oldFile =
            fixture(QStringLiteral("diff-old.pkpass"), version(QStringLiteral("B2"), false));
    // Without a change the second file is built from the same values under another name. The files
    // are written anew for each row.
    const QString newFile = fixture(QStringLiteral("diff-new.pkpass"),
                                    changed ? version(QStringLiteral("C7"), true)
                                            : version(QStringLiteral("B2"), false));
    QVERIFY(!oldFile.isEmpty() && !newFile.isEmpty());

    // It ran: 0, whether or not anything changed.
    const ToolRun run = runTool(QStringList{ QStringLiteral("diff"), oldFile, newFile } + options);
    // This differs from the Unix diff, which reports a difference with status 1. Here 1 is kept
    // for files that fail, as the last check of this function shows.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const bool german = options.contains(QLatin1String("de"));
    if (!options.contains(QLatin1String("--json"))) {
        if (changed) {
            QVERIFY2(run.outText().startsWith(german ? QStringLiteral("Geänderte Felder\n")
                                                     : QStringLiteral("Changed fields\n")),
                     qPrintable(run.outText()));
            // The line starts with the field's key, "gate", which is not translated. The number of
            // spaces is left open.
            QVERIFY2(run.outText().contains(
                             QRegularExpression(QStringLiteral("\\n  gate +B2 -> C7\\n"))),
                     qPrintable(run.outText()));
            QVERIFY2(
                    run.outText().contains(QRegularExpression(
                            german ? QStringLiteral("\\n    Mitteilung +Gate changed to C7\\n")
                                   : QStringLiteral("\\n    notification +Gate changed to C7\\n"))),
                    qPrintable(run.outText()));
            // Being void belongs to the pass and not to one of its fields, so it has a line of its
            // own.
            QVERIFY2(run.outText().contains(QRegularExpression(
                             german ? QStringLiteral("\\n  ungültig +jetzt ungültig\\n")
                                    : QStringLiteral("\\n  voided +now voided\\n"))),
                     qPrintable(run.outText()));
        } else {
            // The complete output, so neither headings without content nor the file names may
            // appear.
            QCOMPARE(run.outText(),
                     german ? QStringLiteral("Keine Änderungen\n") : QStringLiteral("No changes\n"));
        }
    } else {
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The document has the same shape in both cases and says directly whether anything
        // changed, so a program need not look through the lists.
        QCOMPARE(json.value(QStringLiteral("isEmpty")).toBool(), !changed);
        QCOMPARE(json.value(QStringLiteral("voidedChanged")).toBool(), changed);
        const QJsonArray fields = json.value(QStringLiteral("changedFields")).toArray();
        // The gate is the single changed field; the change to void is reported by its own member
        // above and does not count here.
        QCOMPARE(fields.size(), changed ? 1 : 0);
        if (changed) {
            const QJsonObject gate = fields.first().toObject();
            QCOMPARE(gate.value(QStringLiteral("key")).toString(), QStringLiteral("gate"));
            QCOMPARE(gate.value(QStringLiteral("oldValue")).toString(), QStringLiteral("B2"));
            QCOMPARE(gate.value(QStringLiteral("newValue")).toString(), QStringLiteral("C7"));
            // An array with exactly one text: the change to void has no message of its own and
            // adds none.
            QCOMPARE(json.value(QStringLiteral("notifications")).toArray(),
                     QJsonArray{ QStringLiteral("Gate changed to C7") });
        }
    }

    // A file that does not open is a failure.
    const ToolRun missing = runTool({ QStringLiteral("diff"), oldFile,
                                      m_fixtures.filePath(QStringLiteral("none.pkpass")) });
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.errText().startsWith(QLatin1String("tessera: ")), qPrintable(missing.errText()));
}

// The tool runs as a process of its own and QImage works without a display, so the test needs no
// graphical application.
QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
