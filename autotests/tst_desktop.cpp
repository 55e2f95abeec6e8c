// SPDX-License-Identifier: MIT
// The desktop's side of Tessera, run as the desktop runs it: the thumbnailer on the samples,
// the real packages and hostile ones, the file types as the MIME database sees them, and
// the viewer answering --help and --version without a display.

#include "packagebuilder.h"
#include "qtcompat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace TesseraTest;

namespace {

// Runs the built thumbnailer and viewer as child processes and judges them by exit code, output
// and the picture written. The data functions build the inputs, run() starts a program in an
// environment stripped of its display and returns what came back, and verifyThumbnail() reads the
// picture's pixels. Inputs and outputs that the tests write go into one temporary directory shared
// by all rows, so tests that reuse an output name delete the file before each run. Only
// mimeTypes() looks at Qt's MIME database in this process, and it has to set the search path
// before that first look.
const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);

// The defaults describe a run that came to nothing, so a test that compares exitCode with 0, 1 or
// 2 also fails on a crash or a hang without checking for it.
struct Run
{
    int exitCode = -1; // -1: did not start, crashed or hung
    // Both outputs stay empty if the program did not start or was killed at the timeout; after a
    // crash they hold what it wrote until then, as they are read before the exit status is looked
    // at.
    QByteArray out;
    QByteArray err;
};

// No display of any kind: what a thumbnailer started by a file manager's helper may have.
QProcessEnvironment headlessEnvironment()
{
    // Starting from the test's own environment keeps library and plugin paths, without which the
    // child might not even load.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a value such as "offscreen", common on build machines, would
    // give the child a platform and hide that it asks for one.
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    // Static, so that one directory serves every run and lasts until the test process ends; an
    // ordinary local would delete the directory on return, before the child starts.
    static const QTemporaryDir runtimeDir;
    // With WAYLAND_DISPLAY unset, Wayland clients still try the default socket name in the runtime
    // directory, so the session's own directory is replaced by an empty one.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    return environment;
}

// @p language, if any, is the program's LC_ALL and LANGUAGE.
Run run(const QString &program, const QStringList &arguments, const QString &language = QString())
{
    Run result;
    QProcess process;
    QProcessEnvironment environment = headlessEnvironment();
    // Without a language the child keeps whatever locale variables the test itself was started
    // with.
    if (!language.isEmpty()) {
        environment.insert(QStringLiteral("LC_ALL"), language);
        // LANGUAGE takes precedence over LC_ALL for the choice of translations, so one inherited
        // from the session would win if it were not replaced. For "de_DE.UTF-8" it becomes "de".
        environment.insert(QStringLiteral("LANGUAGE"), language.left(2));
    }
    process.setProcessEnvironment(environment);
    // Arguments are handed over as a list and no shell is involved, so spaces and percent signs in
    // file names arrive unchanged.
    process.start(program, arguments);
    if (!process.waitForStarted())
        return result;
    // A program that reads standard input then sees its end at once instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    // The limit of 60 seconds is what turns an endless loop into a failed test. QProcess collects
    // both outputs during the wait, so a talkative child does not block on a full pipe.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed child to be gone before QProcess is destroyed; the result returned
        // still says -1.
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // exitCode() means something only after a normal exit, so after a crash the default is left in
    // place.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// Makes no judgement of its own: input and output may be paths or file URIs, and the caller
// decides which exit codes are right for its row.
Run thumbnail(const QString &input, const QString &output, int size)
{
    return run(QStringLiteral(TESSERA_THUMBNAILER_PATH),
               { QStringLiteral("-s"), QString::number(size), input, output });
}

// The checks every thumbnail passes: its larger side is the size asked for, its corners are
// clear (the card is rounded) and the card itself is drawn.
void verifyThumbnail(const QString &fileName, int size)
{
    // A failing check here returns from this helper only. The test is marked as failed but the
    // caller carries on, so callers put nothing after it that relies on its success.
    const QImage image(fileName);
    QVERIFY2(!image.isNull(), qPrintable(fileName));
    // Only the longer side is fixed, as passes differ in shape: at size 256 a picture of 160 by
    // 256 passes, one of 160 by 200 does not.
    QCOMPARE(qMax(image.width(), image.height()), size);
    // pixel() reports full opacity for formats without an alpha channel, so this check names the
    // real cause before the corners fail.
    QVERIFY(image.hasAlphaChannel());
    // Pixel coordinates end one short of the width and height.
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint &corner :
         { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) })
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    // A picture that is transparent all over would pass the corner checks; the opaque centre rules
    // it out.
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, 2)), 255); // the edge, between the corners
}

// The well-formed package that other tests build on: the bundles of inputForms_data() contain it,
// and hostilePackages_data() cuts it short or patches its entries.
QByteArray simplePackage()
{
    QJsonObject json = passJsonOfStyle(QStringLiteral("coupon"));
    json.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(200, 40, 40)"));
    return PackageBuilder()
            .addPassJson(json)
            .addFile(QStringLiteral("icon.png"), pngImage(QSize(29, 29)))
            .build();
}

// The style column of the corpus manifest, by file: "n/a" for packages without pass.json.
QHash<QString, QString> corpusStyles()
{
    // If the manifest cannot be opened the table stays empty, and thumbnails_data() then takes
    // every corpus package as one that can be drawn.
    QHash<QString, QString> styles;
    QFile file(corpusDir + QLatin1String("/MANIFEST.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return styles;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList columns = lines.at(i).split(QLatin1Char('\t'));
        // Column 4 is read, so a line needs at least five columns; the empty piece after the last
        // line break has one and is passed over.
        if (columns.size() > 4)
            styles.insert(columns.at(0), columns.at(4));
    }
    return styles;
}

} // namespace

// The slots run in the order of their declaration within one process, so what one of them changes
// in the environment, as mimeTypes() does with XDG_DATA_DIRS, is inherited by the programs that
// later ones start.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void thumbnails_data();
    void thumbnails();
    void inputForms_data();
    void inputForms();
    void refusals_data();
    void refusals();
    void hostilePackages_data();
    void hostilePackages();
    void mimeTypes();
    void viewerWithoutDisplay_data();
    void viewerWithoutDisplay();
    void qtTextsTranslated_data();
    void qtTextsTranslated();

private:
    // Deleted with its contents when the test object goes, which is after the last row; files
    // written by a data function therefore still exist when its rows run.
    QTemporaryDir m_dir;
};

// Each input is crossed with three sizes, so five samples and an empty corpus already make 15
// rows.
void TestDesktop::thumbnails_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("drawable");
    QTest::addColumn<int>("size");

    QStringList samples = QDir(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR))
                                  .entryList({ QStringLiteral("*.pkpass") }, QDir::Files);
    // Without this check an unbuilt examples directory would leave few rows or none, and the test
    // would pass having drawn next to nothing.
    QVERIFY2(samples.size() >= 5, "the samples are not built");
    QVector<QPair<QString, bool>> inputs;
    for (const QString &sample : samples)
        inputs.append({ QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/") + sample, true });
    const QHash<QString, QString> styles = corpusStyles();
    // A corpus directory that does not exist simply yields no files, so the samples alone are then
    // tested.
    QDirIterator it(corpusDir, { QStringLiteral("*.pkpass"), QStringLiteral("*.pkpasses") },
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The manifest names files relative to the corpus directory, so the lookup needs the path
        // in that form, subdirectory included.
        const QString name = QDir(corpusDir).relativeFilePath(path);
        // Only an explicit "n/a" expects a refusal. A file the manifest does not list gives an
        // empty style and is expected to be drawn.
        inputs.append({ path, styles.value(name) != QLatin1String("n/a") });
    }
    // The sizes are those of the freedesktop thumbnail directories "normal", "large" and
    // "x-large".
    for (const auto &input : inputs)
        for (int size : { 128, 256, 512 })
            QTest::addRow("%s at %d", qPrintable(QFileInfo(input.first).fileName()), size)
                    << input.first << input.second << size;
}

// Every sample and every real package that holds a pass gives its thumbnail at the sizes
// file managers ask for; one without pass.json gives an error and no file.
void TestDesktop::thumbnails()
{
    QFETCH(QString, input);
    QFETCH(bool, drawable);
    QFETCH(int, size);

    const QString output = m_dir.filePath(QStringLiteral("thumbnail.png"));
    // All rows write the same file. A picture left by the row before would make a refused package
    // look drawn, or hide that the program wrote nothing.
    QFile::remove(output);
    const Run result = thumbnail(input, output, size);
    if (!drawable) {
        // 1 stands for an input that cannot be drawn; wrong arguments give 2, as refusals_data()
        // sets out.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!QFile::exists(output));
        return;
    }
    QVERIFY2(result.exitCode == 0, result.err.constData());
    verifyThumbnail(output, size);
}

// Writes its packages to disk as well as naming them, since the program under test can only be
// given files.
void TestDesktop::inputForms_data()
{
    QTest::addColumn<QString>("input");

    const QString boardingPass = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/boardingpass.pkpass");
    QTest::newRow("path") << boardingPass;
    QTest::newRow("file URI") << QUrl::fromLocalFile(boardingPass).toString();

    // A bundle shows its first member; a first member that fails gives way to the next.
    const QByteArray package = simplePackage();
    const QString bundle = m_dir.filePath(QStringLiteral("trip.pkpasses"));
    QFile file(bundle);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PackageBuilder()
                       .addFile(QStringLiteral("first.pkpass"), package)
                       .addFile(QStringLiteral("second.pkpass"), package)
                       .build());
    // Closing flushes what QFile still buffers, so the child later reads the whole package.
    file.close();
    QTest::newRow("bundle") << bundle;
    const QString brokenFirst = m_dir.filePath(QStringLiteral("broken-first.pkpasses"));
    QFile broken(brokenFirst);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The first member is plain text and no ZIP, so exit code 0 with a proper picture is possible
    // only if the program went on to the second.
    broken.write(PackageBuilder()
                         .addFile(QStringLiteral("first.pkpass"), "not a package")
                         .addFile(QStringLiteral("second.pkpass"), package)
                         .build());
    broken.close();
    QTest::newRow("bundle with a broken first member") << brokenFirst;
    // A package whose first entry is not pass.json, with a name space would break.
    const QString iconFirst = m_dir.filePath(QStringLiteral("icon first %.pkpass"));
    // In the URI the percent sign is written as %25, so the file is found only if the program
    // decodes the URI before opening it.
    QFile iconFile(iconFirst);
    QVERIFY(iconFile.open(QIODevice::WriteOnly));
    iconFile.write(PackageBuilder()
                           .addFile(QStringLiteral("icon.png"), pngImage(QSize(29, 29)))
                           .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                           .build());
    iconFile.close();
    QTest::newRow("icon first, odd name, as URI") << QUrl::fromLocalFile(iconFirst).toString();
}

void TestDesktop::inputForms()
{
    QFETCH(QString, input);
    const QString output = m_dir.filePath(QStringLiteral("forms.png"));
    QFile::remove(output);
    // The output is a URI in every row, even where the input is a path, while the checks below
    // read the file by its plain path.
    const Run result = thumbnail(input, QUrl::fromLocalFile(output).toString(), 256);
    QVERIFY2(result.exitCode == 0, result.err.constData());
    verifyThumbnail(output, 256);
}

// Two kinds of failure are told apart: 2 for arguments that are wrong in themselves, 1 for proper
// arguments whose files cannot be read or written.
void TestDesktop::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    const QString sample = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/coupon.pkpass");
    const QString output = m_dir.filePath(QStringLiteral("refused.png"));
    QTest::newRow("size zero") << QStringList{ QStringLiteral("-s"), QStringLiteral("0"), sample, output }
                               << 2;
    QTest::newRow("size too large")
            << QStringList{ QStringLiteral("-s"), QStringLiteral("100000"), sample, output } << 2;
    QTest::newRow("size not a number")
            << QStringList{ QStringLiteral("-s"), QStringLiteral("big"), sample, output } << 2;
    // With the output left out, the last argument is the sample itself, a file that does exist;
    // refusals() has to allow for that.
    QTest::newRow("no output") << QStringList{ QStringLiteral("-s"), QStringLiteral("128"), sample }
                               << 2;
    QTest::newRow("missing input")
            << QStringList{ QStringLiteral("-s"), QStringLiteral("128"),
                            m_dir.filePath(QStringLiteral("absent.pkpass")), output }
            << 1;
    // The folder "absent" is not created here, so neither it nor the picture may exist afterwards.
    QTest::newRow("output folder missing")
            << QStringList{ QStringLiteral("-s"), QStringLiteral("128"), sample,
                            m_dir.filePath(QStringLiteral("absent/thumbnail.png")) }
            << 1;
}

// Wrong use and inputs that are no pass end with an error and leave no file.
void TestDesktop::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Run result = run(QStringLiteral(TESSERA_THUMBNAILER_PATH), arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.err.isEmpty());
    // Either the last argument names no existing file or it is not a picture. The second half is
    // for the row without an output, whose last argument is the sample "coupon.pkpass".
    QVERIFY(!QFile::exists(arguments.last()) || !arguments.last().endsWith(QLatin1String(".png")));
}

void TestDesktop::hostilePackages_data()
{
    QTest::addColumn<QByteArray>("package");

    const QByteArray good = simplePackage();
    const QString passJson = QStringLiteral("pass.json");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("noise") << randomBytes(4096, 7);
    // A ZIP archive keeps its directory at the end, so the first half has entries but nothing that
    // lists them.
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("pass.json not JSON")
            << PackageBuilder().addFile(passJson, "{\"formatVersion\": 1, [").build();
    // 0x7fffffff claims 2147483647 bytes, nearly 2 GiB, for a small pass.json; memory must not be
    // set aside on the strength of that number.
    QTest::newRow("lying sizes") << patchEntry(good, passJson, ZipField::UncompressedSize, 0x7fffffff);
    QTest::newRow("lying CRC") << patchEntry(good, passJson, ZipField::Crc, 0);
    // Bit 0 of a ZIP entry's flags marks it as encrypted.
    QTest::newRow("encrypted flag") << patchEntry(good, passJson, ZipField::Flags, 1);

    // Pictures that claim far more than they hold, or hold far more than a card shows.
    QJsonObject json = passJsonOfStyle(QStringLiteral("storeCard"));
    // At four bytes a pixel the strip would decode to 14.4 GB, and the logo claims a width of
    // 1073741824 pixels, so sizes have to be judged before any decoding.
    QTest::newRow("strip declaring 60000x60000")
            << PackageBuilder()
                       .addPassJson(json)
                       .addFile(QStringLiteral("strip.png"), craftedPng(60000, 60000, Rgba8Bit, 4))
                       .addFile(QStringLiteral("logo.png"), craftedPng(1 << 30, 2, Rgba8Bit, 1))
                       .build();
    // Unlike the strip above, this picture is real: 64 million pixels, about 256 MB when decoded
    // at four bytes each.
    QTest::newRow("background of 8000x8000")
            << PackageBuilder()
                       .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket")))
                       .addFile(QStringLiteral("background.png"), pngImage(QSize(8000, 8000)))
                       .build();
    // 64 << 20 is 67108864 bytes. Zeros deflate to a tiny fraction of that, and what comes out is
    // no PNG.
    QTest::newRow("icon of 64 MiB zeros, deflated")
            << PackageBuilder()
                       .addPassJson(json)
                       .addFile(QStringLiteral("icon.png"), QByteArray(64 << 20, '\0'))
                       .build();

    // Text and fields far past what a card holds.
    QJsonArray fields;
    // Label and value make 2200 characters a field, so 11 million for the array, and the array is
    // used for three groups.
    for (int i = 0; i < 5000; ++i)
        fields.append(QJsonObject{ { QStringLiteral("key"), QStringLiteral("k%1").arg(i) },
                                   { QStringLiteral("label"), QString(200, QLatin1Char('L')) },
                                   { QStringLiteral("value"), QString(2000, QLatin1Char('W')) } });
    QJsonObject crowded = passJsonOfStyle(QStringLiteral("generic"));
    // Replaces the style object that is already there, as inserting an existing key does.
    crowded.insert(QStringLiteral("generic"),
                   QJsonObject{ { QStringLiteral("primaryFields"), fields },
                                { QStringLiteral("secondaryFields"), fields },
                                { QStringLiteral("backFields"), fields } });
    // U+0645 is an Arabic letter that joins to its neighbours: one unbroken right-to-left word of
    // 100000 letters, with no place to wrap.
    crowded.insert(QStringLiteral("logoText"), QString(100000, QChar(0x0645)));
    // The largest QR code holds 7089 digits, so this message cannot be encoded and the card has to
    // do without it or be refused.
    crowded.insert(QStringLiteral("barcode"),
                   QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                { QStringLiteral("message"), QString(100000, QLatin1Char('9')) },
                                { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } });
    QTest::newRow("thousands of long fields") << PackageBuilder().addPassJson(crowded).build();
    // The brackets balance, so the text is proper JSON; a parser that recursed once per level
    // without a limit would run out of stack.
    QByteArray nested =
            "{\"formatVersion\":1,\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    QTest::newRow("deeply nested pass.json") << PackageBuilder().addFile(passJson, nested).build();

    // A bundle of bundles, and a bundle of many broken members.
    PackageBuilder bundleOfBroken;
    // Each member keeps only its first 100 bytes. Trying all 300 in turn has to fit into the time
    // run() allows.
    for (int i = 0; i < 300; ++i)
        bundleOfBroken.addFile(QStringLiteral("m%1.pkpass").arg(i), good.left(100));
    QTest::newRow("bundle of broken members") << bundleOfBroken.build();
    // The outer member is named like a package but holds another bundle, so a program that
    // followed members without a limit could be led ever deeper.
    const QByteArray inner = PackageBuilder().addFile(QStringLiteral("a.pkpass"), good).build();
    QTest::newRow("bundle in a bundle")
            << PackageBuilder().addFile(QStringLiteral("a.pkpass"), inner).build();
}

// A hostile package gives a thumbnail or an error, never a crash, and ends on its own.
void TestDesktop::hostilePackages()
{
    QFETCH(QByteArray, package);
    const QString input = m_dir.filePath(QStringLiteral("hostile.pkpass"));
    const QString output = m_dir.filePath(QStringLiteral("hostile.png"));
    QFile::remove(output);
    QFile file(input);
    // Every row writes over the same input file; truncating it and checking the count ensure that
    // the child reads this row's bytes and no remains of a longer package.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(package), qint64(package.size()));
    file.close();

    const Run result = thumbnail(input, output, 256);
    // A crash or a hang shows as -1 and fails here, and so does 2, since the arguments are in
    // order.
    QVERIFY2(result.exitCode == 0 || result.exitCode == 1, result.err.constData());
    if (result.exitCode == 0)
        verifyThumbnail(output, 256);
    else
        QVERIFY(!QFile::exists(output));
}

// Installed, the file types are known by name, a package also when its first entry is no
// pass.json, which its content alone cannot tell.
void TestDesktop::mimeTypes()
{
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty())
        QSKIP("update-mime-database is not installed (shared-mime-info)");
    // The database is built in the temporary directory, so the test neither needs write access to
    // the system's nor changes it.
    const QString dataDir = m_dir.filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(dataDir + QLatin1String("/mime/packages")));
    QVERIFY(QFile::copy(QStringLiteral(TESSERA_MIME_PACKAGE),
                        dataDir + QLatin1String("/mime/packages/tessera.xml")));
    // Qt reads the database once, on first use: nothing in this test used it before.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDir) + ":/usr/local/share:/usr/share");
    // Turns the XML package into the files Qt reads. The private directory stands first in
    // XDG_DATA_DIRS, with the usual system directories behind it.
    const Run result = run(updater, { dataDir + QLatin1String("/mime") });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), result.err.constData()); // it only warns about a bad package
    QMimeDatabase database;
    // Only the name is looked at in this mode, so no file "trip.pkpasses" has to exist.
    const QMimeType bundle =
            database.mimeTypeForFile(QStringLiteral("trip.pkpasses"), QMimeDatabase::MatchExtension);
    QCOMPARE(bundle.name(), QStringLiteral("application/vnd.apple.pkpasses"));
    QVERIFY(bundle.inherits(QStringLiteral("application/zip")));

    const QString iconFirst = m_dir.filePath(QStringLiteral("icon-first.pkpass"));
    QFile file(iconFirst);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PackageBuilder()
                       .addFile(QStringLiteral("icon.png"), pngImage(QSize(29, 29)))
                       .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                       .build());
    file.close();
    QCOMPARE(database.mimeTypeForFile(iconFirst).name(), QStringLiteral("application/vnd.apple.pkpass"));
    // By content alone, a package that starts with its pass.json.
    QFile sample(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/generic.pkpass"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    // No name is passed, so the content has to match. The first entry's name stands at byte 30 of
    // a ZIP file, right after the fixed part of the local header, where a rule can look for it.
    QCOMPARE(database.mimeTypeForData(sample.readAll()).name(),
             QStringLiteral("application/vnd.apple.pkpass"));
}

void TestDesktop::viewerWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("language"); // empty: the test's own
    QTest::addColumn<QString>("expected");

    const QString viewer = QStringLiteral(TESSERA_VIEWER_PATH);
    const QString thumbnailer = QStringLiteral(TESSERA_THUMBNAILER_PATH);
    // The viewer's rows are added only if the build gave a path for it; the thumbnailer's are
    // added regardless.
    if (!viewer.isEmpty()) {
        // The language is set because the placeholder is translated too: the German row expects
        // "<Ordner>" where this one has "<dir>".
        QTest::newRow("viewer --help")
                << viewer << QStringLiteral("--help") << QStringLiteral("en_US.UTF-8")
                << QStringLiteral("--store <dir>");
        // The viewer's catalogue, embedded in it, answers before any window.
        QTest::newRow("viewer --help in German")
                << viewer << QStringLiteral("--help") << QStringLiteral("de_DE.UTF-8")
                << QStringLiteral("--store <Ordner>      Die P\u00e4sse in <Ordner> aufbewahren");
        QTest::newRow("viewer --help in French")
                << viewer << QStringLiteral("--help") << QStringLiteral("fr_FR.UTF-8")
                << QStringLiteral("Affiche et conserve des cartes Wallet.");
        // The line break belongs to the expected text, so a longer version that merely begins with
        // this one does not match.
        QTest::newRow("viewer --version") << viewer << QStringLiteral("--version") << QString()
                                          << QStringLiteral("tessera-viewer " TESSERA_VERSION "\n");
    }
    QTest::newRow("thumbnailer --help") << thumbnailer << QStringLiteral("--help") << QString()
                                        << QStringLiteral("-s, --size <size>");
    QTest::newRow("thumbnailer --version")
            << thumbnailer << QStringLiteral("--version") << QString()
            << QStringLiteral("tessera-thumbnailer " TESSERA_VERSION "\n");
}

// Help and the version are answered where there is no display at all, as in a terminal over SSH.
void TestDesktop::viewerWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // A program that set up its GUI before looking at its options would be aborted by Qt for want
    // of a platform, which arrives here as -1.
    const Run result = run(program, { option }, language);
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QVERIFY2(QString::fromUtf8(result.out).contains(expected), result.out.constData());
}

void TestDesktop::qtTextsTranslated_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language"); // LC_ALL and LANGUAGE of the program
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expected"); // in standard output or error

    const QString viewer = QStringLiteral(TESSERA_VIEWER_PATH);
    const QString thumbnailer = QStringLiteral(TESSERA_THUMBNAILER_PATH);
    const QString german = QStringLiteral("de_DE.UTF-8");
    const QString colour = QStringLiteral("--colour");
    if (!viewer.isEmpty()) {
        // The user's option comes back in the message without its dashes, in quotes, within a
        // sentence from Qt's catalogue.
        QTest::newRow("viewer: an unknown option")
                << viewer << QStringList{ colour } << german << 2
                << QStringList{ QStringLiteral("tessera-viewer: Unbekannte Option 'colour'.\n") };
        // This error the parser writes while parsing.
        QTest::newRow("viewer: a value missing")
                << viewer << QStringList{ QStringLiteral("--store") } << german
                << 2 << QStringList{ QStringLiteral("tessera-viewer: Nach '--store' fehlt der Wert.\n") };
        // The parts are looked for one by one, so neither their order nor the text between them is
        // fixed.
        QTest::newRow("viewer: Qt's lines of the help")
                << viewer << QStringList{ QStringLiteral("--help") } << german << 0
                << QStringList{ QStringLiteral("Aufruf: "), QStringLiteral("\nOptionen:\n"),
                                QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an."),
                                QStringLiteral("Zeigt Versionsinformation an.") };
        // The counterpart to the first row: the same mistake, with the text following the language
        // and not fixed to German.
        QTest::newRow("viewer: English stays English")
                << viewer << QStringList{ colour } << QStringLiteral("en_US.UTF-8") << 2
                << QStringList{ QStringLiteral("tessera-viewer: Unknown option 'colour'.\n") };
    }
    QTest::newRow("thumbnailer: a value missing")
            << thumbnailer << QStringList{ QStringLiteral("-s") } << german << 2
            << QStringList{ QStringLiteral("tessera-thumbnailer: Nach '-s' fehlt der Wert.\n") };
    QTest::newRow("thumbnailer: Qt's lines of the help")
            << thumbnailer << QStringList{ QStringLiteral("--help") } << german << 0
            << QStringList{ QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an.") };
}

// Qt's own texts, the command-line parser's errors and its lines of the help, come from
// Qt's catalogue in the user's language, without a display.
void TestDesktop::qtTextsTranslated()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(int, exitCode);
    QFETCH(QStringList, expected);
    // Without this file the German texts cannot appear, so all rows are skipped, the English one
    // included.
    if (!QFile::exists(qtTranslationsPath() + QLatin1String("/qtbase_de.qm")))
        QSKIP("Qt's German catalogue is not installed");

    const Run result = run(program, arguments, language);
    QCOMPARE(result.exitCode, exitCode);
    const QString text = QString::fromUtf8(result.out + result.err);
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(text));
}

// This main function creates only a QCoreApplication, so the test itself runs without a display
// too; reading pictures with QImage needs no more.
QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
