// SPDX-License-Identifier: MIT
// Real packages written by other programs: each loads as the style its manifest gives, or
// fails the way the loader says, and everything it holds can be read.

#include "messagecapture.h"
#include "pass/pass_p.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The macro has to expand to a quoted string, as QStringLiteral takes only a literal. The path is
// fixed at build time, so initTestCase() checks that it is a directory before anything is read
// from it.
const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);

// Packages that the manifest lists with a style but that do not load, and why.
enum Failure {
    // Both ways of loading give a pass and write no message. The manifest must then also give
    // format version 1.
    Loads,
    NoPassJson, // silent
    RepairedJson, // loads after the first parse warning
};

// The file name is tested before the style, because the repaired package has a normal style and
// would otherwise come out as Loads. The name is the path relative to corpusDir, as in the
// manifest.
Failure expectedFailure(const QString &file, const QString &style)
{
    // A trailing comma after a text value: only the last of the three repairs takes it.
    if (file == QLatin1String("ueman__passkit/BoardingPass.pkpass"))
        return RepairedJson;
    if (style == QLatin1String("n/a"))
        return NoPassJson;
    return Loads;
}

// One manifest line, cut down to the columns the tests use: of nine, those at index 1 to 3 are not
// kept.
struct ManifestRow
{
    QString file;
    QString style;
    // Compared in packages_data() and not handed on to packages().
    QString formatVersion;
    // "no", or a text containing "no strings", means that no translations are expected; anything
    // else means that there are some.
    QString languages;
    // Paths inside the package. One without a slash lies at the root, one with a slash in a
    // folder.
    QStringList images;
    // Mostly compared as whole strings, so the wording in the manifest has to match the tests
    // exactly. The exceptions are counts such as "locations[3]" and the prefix "colours: ".
    QStringList quirks;
};

// Returns an empty list on failure and puts the reason in *error, so callers test for emptiness.
// One malformed line discards the rows already read.
QVector<ManifestRow> readManifest(QString *error)
{
    QFile file(corpusDir + QLatin1String("/MANIFEST.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.fileName() + QLatin1String(": ") + file.errorString();
        return {};
    }
    QVector<ManifestRow> rows;
    // Dropping empty parts keeps the newline at the end of the file from counting as a line with
    // one column, which the check below would reject.
    const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) { // the first line names the columns
        const QStringList columns = lines.at(i).split(QLatin1Char('\t'));
        // Nine columns means exactly eight tabs, even where the last columns are empty. This also
        // keeps the at() calls below in range.
        if (columns.size() != 9) {
            *error = QStringLiteral("MANIFEST.tsv line %1 has %2 columns").arg(i + 1).arg(columns.size());
            return {};
        }
        ManifestRow row;
        row.file = columns.at(0);
        row.style = columns.at(4);
        row.formatVersion = columns.at(5);
        row.languages = columns.at(6);
        // An empty column gives an empty list here, not a list with one empty name.
        row.images = columns.at(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Trimming lets "a; b" yield "a" and "b", which the exact comparisons need. An empty
        // column leaves one empty quirk, which matches none of the texts looked for.
        for (const QString &quirk : columns.at(8).split(QLatin1Char(';')))
            row.quirks.append(quirk.trimmed());
        rows.append(row);
    }
    return rows;
}

// The index in passTypeKeys serves as the pass type: packages() compares it with pass->type(), so
// the table and that enum must keep the same order. An unknown style gives -1.
int typeOfStyle(const QString &style)
{
    for (int i = 0; i < int(std::size(passTypeKeys)); ++i) {
        if (style == passTypeKeys[i])
            return i;
    }
    return -1;
}

// A count written "name[N]" among the quirks; -1 if none is.
int countIn(const QStringList &quirks, const QString &name)
{
    // The name is escaped to be taken literally, and the anchors make the whole quirk match: for
    // "barcodes", "barcodes[2]" gives 2, while "barcode only (no barcodes)" gives nothing.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(name)
                                     + QLatin1String("\\[(\\d+)\\]$"));
    for (const QString &quirk : quirks) {
        const QRegularExpressionMatch match = pattern.match(quirk);
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return -1;
}

bool hasQuirkStartingWith(const QStringList &quirks, const QString &prefix)
{
    for (const QString &quirk : quirks) {
        if (quirk.startsWith(prefix))
            return true;
    }
    return false;
}

// Whether a root image name counts for @p baseName, and the names the loader would try
// for a ratio of 3.
bool looksLikeImage(const QString &name, const QString &baseName)
{
    return name.startsWith(baseName) && name.size() > baseName.size()
            && (name.at(baseName.size()) == QLatin1Char('@')
                || name.at(baseName.size()) == QLatin1Char('.'))
            && name.endsWith(QLatin1String(".png"));
}

// Reads the entry straight from the archive, without the loader, so that its results can be
// checked against the raw content. The array is null if the archive does not open, or the entry is
// absent or cannot be read.
QByteArray passJsonOf(const QByteArray &package)
{
    // Declared before the reader that uses it, so it is destroyed after it. The data must be set
    // before open(), as QBuffer ignores setData() while open.
    QBuffer device;
    device.setData(package);
    device.open(QIODevice::ReadOnly);
    ZipReader reader(&device);
    if (!reader.openForReading())
        return QByteArray();
    const ZipFile *file = reader.rootDirectory()->findFile(QStringLiteral("pass.json"));
    const std::unique_ptr<QIODevice> content = file ? file->createReadDevice() : nullptr;
    return content ? content->readAll() : QByteArray();
}

} // namespace

// Checks the manifest against the folder, then runs packages() once per manifest line.
// packages_data() turns each line into an expected type and failure; packages() loads the file and
// compares what the pass holds with the line's remaining columns.
class TestCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPackageIsListed();
    void packages_data();
    void packages();
};

void TestCorpus::initTestCase()
{
    // A skip in initTestCase() skips the other test functions too, so a machine without the corpus
    // reports no failures.
    if (!QFileInfo(corpusDir).isDir())
        QSKIP(qPrintable(QStringLiteral("no corpus of real packages at %1 (set TESSERA_CORPUS_DIR)")
                                 .arg(corpusDir)));
}

// A package added to the folder without a manifest line would go untested.
void TestCorpus::everyPackageIsListed()
{
    QString error;
    const QVector<ManifestRow> rows = readManifest(&error);
    QVERIFY2(!rows.isEmpty(), qPrintable(error));
    QSet<QString> listed;
    for (const ManifestRow &row : rows) {
        // The set would silently swallow a repeated line, so duplicates are caught before
        // inserting.
        QVERIFY2(!listed.contains(row.file), qPrintable(row.file));
        listed.insert(row.file);
    }

    QSet<QString> found;
    QDirIterator it(corpusDir, { QStringLiteral("*.pkpass") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(QDir(corpusDir).relativeFilePath(it.next()));
    // Equality works both ways: a package without a line fails, and so does a line whose package
    // is gone.
    QCOMPARE(found, listed);
}

void TestCorpus::packages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type"); // -1: the load fails
    // A Failure carried as int, which needs no metatype declaration for the enum.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("quirks");

    QString error;
    const QVector<ManifestRow> rows = readManifest(&error);
    QVERIFY2(!rows.isEmpty(), qPrintable(error));
    for (const ManifestRow &row : rows) {
        const Failure failure = expectedFailure(row.file, row.style);
        const int type = failure == Loads || failure == RepairedJson ? typeOfStyle(row.style) : -1;
        // A misspelt style stops here, instead of reaching packages() as type -1 and failing there
        // with a less telling message.
        QVERIFY2(type >= 0 || failure == NoPassJson,
                 qPrintable(row.file + QLatin1String(": style ") + row.style));
        QVERIFY2(failure != Loads || row.formatVersion == QLatin1String("1"), qPrintable(row.file));
        QTest::newRow(qPrintable(row.file))
                << row.file << type << int(failure) << row.languages << row.images << row.quirks;
    }
}

void TestCorpus::packages()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(int, failure);
    QFETCH(QString, languages);
    QFETCH(QStringList, images);
    QFETCH(QStringList, quirks);

    const QString path = corpusDir + QLatin1Char('/') + file;
    QFile package(path);
    QVERIFY(package.open(QIODevice::ReadOnly));
    // Needed for the load from memory, and to show later that rawData() returns the file byte for
    // byte.
    const QByteArray bytes = package.readAll();

    // Set up before the two loads, so that their messages land in it.
    MessageCapture capture;
    const std::unique_ptr<Pass> pass(Pass::fromFile(path));
    const std::unique_ptr<Pass> fromData(Pass::fromData(bytes));

    if (failure == NoPassJson) {
        QVERIFY(!pass);
        QVERIFY(!fromData);
        QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
        // Confirms the reason for the failure: the package really yields no pass.json.
        QVERIFY(passJsonOf(bytes).isNull());
        return;
    }
    if (failure == RepairedJson) {
        // The expected warning is built from Qt's own error text and offset for the same bytes, so
        // it does not depend on the wording of one Qt release.
        const QByteArray json = passJsonOf(bytes);
        QJsonParseError parseError;
        QJsonDocument::fromJson(json, &parseError);
        QVERIFY(parseError.error != QJsonParseError::NoError);
        const QString first = QLatin1String("Error parsing pass.json: ")
                + quoted(parseError.errorString()) + QLatin1Char(' ')
                + QString::number(parseError.offset);
        QCOMPARE(capture.texts(), (QStringList{ first, first })); // one per load
        // The checks shared with ordinary packages want an empty capture, so the two expected
        // warnings are removed first.
        capture.messages.clear();
        PassReader reader;
        const std::unique_ptr<Pass> repaired(reader.readData(bytes));
        QVERIFY(repaired);
        QVERIFY(reader.passJsonRepaired());
    }

    QVERIFY2(pass, qPrintable(capture.dump()));
    QVERIFY(fromData);
    QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
    QCOMPARE(int(pass->type()), type);
    QCOMPARE(int(fromData->type()), type);
    const PassPrivate *d = PassPrivate::get(pass.get());
    QCOMPARE(d->passJson, PassPrivate::get(fromData.get())->passJson);
    QCOMPARE(pass->rawData(), bytes);
    QCOMPARE(fromData->rawData(), bytes);

    // Catalogue directories without "pass.strings" count as absent.
    const bool hasStrings =
            languages != QLatin1String("no") && !languages.contains(QLatin1String("no strings"));
    QCOMPARE(!d->translations->isEmpty(), hasStrings);

    // Texts the manifest does not report missing are there.
    const struct
    {
        const char *member;
        QString value;
    } texts[] = {
        { "description", pass->description() },
        { "organizationName", pass->organizationName() },
        { "serialNumber", pass->serialNumber() },
        { "passTypeIdentifier", pass->passTypeIdentifier() },
    };
    for (const auto &text : texts) {
        // The comparison holds both ways: with the quirk "missing top-level description" the
        // description must be empty, and without it the description must have text.
        const bool missing =
                quirks.contains(QLatin1String("missing top-level ") + QLatin1String(text.member));
        QVERIFY2(text.value.isEmpty() == missing, text.member);
    }
    if (quirks.contains(QLatin1String("webServiceURL"))) {
        QVERIFY(pass->webServiceUrl().isValid());
        QVERIFY(!pass->authenticationToken().isEmpty());
        // Only the end of the path is compared, as the service's own address may have a path in
        // front of it.
        const QString updatePath = pass->passUpdateUrl().path();
        QVERIFY2(updatePath.endsWith(QLatin1String("/v1/passes/") + pass->passTypeIdentifier()
                                     + QLatin1Char('/') + pass->serialNumber()),
                 qPrintable(updatePath));
    } else {
        QVERIFY(pass->webServiceUrl().isEmpty());
        QVERIFY(pass->passUpdateUrl().isEmpty());
    }
    if (quirks.contains(QLatin1String("relevantDate"))) // "relevantDates" is another member
        QVERIFY(pass->relevantDate().isValid());
    if (hasQuirkStartingWith(quirks, QStringLiteral("colours: ")))
        QVERIFY(pass->backgroundColor().isValid() && pass->foregroundColor().isValid());

    if (type == Pass::BoardingPass) {
        // The cast checks the class of the object, which type() alone would not prove.
        const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get());
        QVERIFY(boardingPass);
        if (quirks.contains(QLatin1String("transitType PKTransitTypeAir")))
            QCOMPARE(boardingPass->transitType(), BoardingPass::Air);
        else if (quirks.contains(QLatin1String("transitType PKTransitTypeGeneric")))
            QCOMPARE(boardingPass->transitType(), BoardingPass::Generic);
    }

    // Barcodes: the "barcodes" array, or the single "barcode" in its place.
    const QVector<Barcode> barcodes = pass->barcodes();
    // An explicit count wins over the other barcode quirks. With none of them listed, at least one
    // barcode is expected.
    const int barcodeCount = countIn(quirks, QStringLiteral("barcodes"));
    if (barcodeCount >= 0)
        QCOMPARE(barcodes.size(), barcodeCount);
    else if (quirks.contains(QLatin1String("barcode only (no barcodes)")))
        QCOMPARE(barcodes.size(), 1);
    else if (quirks.contains(QLatin1String("no barcode")))
        QCOMPARE(barcodes.size(), 0);
    else
        QVERIFY(!barcodes.isEmpty());
    for (const Barcode &barcode : barcodes) {
        QVERIFY(barcode.format() != Barcode::Invalid);
        QVERIFY(!barcode.message().isEmpty());
        // A missing alternative text has to be null; an empty string that is not null fails.
        QCOMPARE(barcode.alternativeText().isEmpty(), barcode.alternativeText().isNull());
    }

    const QVector<Location> locations = pass->locations();
    // countIn() gives -1 when the manifest lists no locations, and qMax() turns that into an
    // expected size of 0.
    QCOMPARE(locations.size(), qMax(0, countIn(quirks, QStringLiteral("locations"))));
    for (const Location &location : locations) {
        // NaN fails this test as well, since comparing it gives false.
        QVERIFY(std::abs(location.latitude()) <= 90);
        QVERIFY(std::abs(location.longitude()) <= 180);
    }

    const QVector<Field> fields = pass->fields();
    if (quirks.contains(QLatin1String("no fields")))
        QVERIFY(fields.isEmpty());
    for (const Field &field : fields) {
        QVERIFY(!field.key().isEmpty());
        // Only the keys are compared, so two fields sharing a key still pass, whichever of them
        // the lookup returns.
        QCOMPARE(pass->field(field.key()).key(), field.key());
        // The results are not compared; the calls show that each value can be read without a crash
        // or a message.
        field.label();
        field.value();
        field.valueDisplayString();
        field.changeMessage();
        field.textAlignment();
    }

    // The six pictures: in the language folder chosen with the catalogue, else at the root.
    QStringList rootImages;
    QStringList localizedImages;
    // With no language folder this is just "/", hence the test for an empty directory in the loop.
    // Images in other language folders, or deeper in the chosen one, go into neither list.
    const QString localizedPrefix = d->localizedDirectory() + QLatin1Char('/');
    for (const QString &image : std::as_const(images)) {
        if (!image.contains(QLatin1Char('/')))
            rootImages.append(image);
        else if (!d->localizedDirectory().isEmpty() && image.startsWith(localizedPrefix)
                 && !image.mid(localizedPrefix.size()).contains(QLatin1Char('/')))
            localizedImages.append(image.mid(localizedPrefix.size()));
    }
    for (const char *base : { "icon", "logo", "strip", "background", "footer", "thumbnail" }) {
        const QString baseName = QLatin1String(base);
        bool present = false;
        int densest = 0; // the density that a ratio of 3 loads, 0 for none
        for (const QStringList *names : { &localizedImages, &rootImages }) {
            for (const QString &name : *names) {
                present = present || looksLikeImage(name, baseName);
                for (int density = 3; density >= 1; --density) {
                    const QString wanted = density == 1
                            ? QString(baseName + QLatin1String(".png"))
                            : QString(baseName + QStringLiteral("@%1x.png").arg(density));
                    if (name == wanted)
                        densest = qMax(densest, density);
                }
            }
            if (densest)
                break; // the language folder's variants hide the root's
        }
        QCOMPARE(pass->hasImage(baseName), present);
        const QImage image = pass->image(baseName, 3);
        QCOMPARE(image.isNull(), densest == 0);
        if (densest)
            QCOMPARE(image.devicePixelRatio(), qreal(densest));
    }

    // Every property reads, and the pass is the same afterwards.
    const QJsonObject passJson = d->passJson;
    const QMetaObject *meta = pass->metaObject();
    // Starting at QObject's own count leaves out its objectName and covers the properties of the
    // pass classes. read() returns an invalid variant if a property cannot be read.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        QVERIFY2(meta->property(i).read(pass.get()).isValid(), meta->property(i).name());
    QCOMPARE(d->passJson, passJson);
    QCOMPARE(pass->rawData(), bytes);
    // Only loading writes to the library's category. (The PNG decoder has its own say about
    // some colour profiles.)
    QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.dump()));
}

// No QGuiApplication is created; QImage and QColor work without one, so the test needs no display.
QTEST_GUILESS_MAIN(TestCorpus)

#include "tst_corpus.moc"
