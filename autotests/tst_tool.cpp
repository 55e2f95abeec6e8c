// The tessera command-line tool, run as a separate process: show, json and image on every
// sample and real package, compared with what the library answers; failures and usage
// errors; the interface language; the authentication token; where the tool writes.

#include "packagebuilder.h"

#include <Tessera/barcode.h>
#include <Tessera/boardingpass.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/pass.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

const QString toolPath = QStringLiteral(TESSERA_TOOL_PATH);
const QString examplesDir = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR);
const QString examplesSourceDir = QStringLiteral(TESSERA_EXAMPLES_SOURCE_DIR);
const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);

const QStringList sampleNames = {
    QStringLiteral("boardingpass"), QStringLiteral("coupon"), QStringLiteral("eventticket"),
    QStringLiteral("generic"), QStringLiteral("storecard"),
};
const QStringList imageNames = {
    QStringLiteral("icon"), QStringLiteral("logo"), QStringLiteral("strip"),
    QStringLiteral("background"), QStringLiteral("footer"), QStringLiteral("thumbnail"),
};

// The language the per-package runs ask for, and the test process formats in.
const QString comparisonLanguage = QStringLiteral("en");

struct ToolRun {
    int exitCode = -1; // -1: did not start, crashed or hung
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// The caller's language settings are not the test's: the tool sees a neutral locale
// unless a test sets one.
QProcessEnvironment neutralEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG", "QT_LOGGING_RULES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

ToolRun runTool(const QStringList &arguments, const QProcessEnvironment &environment = neutralEnvironment(),
                const QString &workingDirectory = QString())
{
    ToolRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(toolPath, arguments);
    if (!process.waitForStarted())
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// The tool's per-package runs, in the language the test compares in.
ToolRun runOnPackage(const QString &command, const QString &fileName, const QStringList &extra = QStringList())
{
    return runTool(QStringList{command, QStringLiteral("--lang"), comparisonLanguage, fileName} + extra);
}

QStringList packageFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.pkpass")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// One row per built sample and per real package: "sample: coupon", "corpus: dir/name.pkpass".
void addPackageRows()
{
    QTest::addColumn<QString>("fileName");
    for (const QString &sample : sampleNames) {
        const QString fileName = examplesDir + QLatin1Char('/') + sample + QLatin1String(".pkpass");
        QTest::newRow(qPrintable(QLatin1String("sample: ") + sample)) << fileName;
    }
    const QDir corpus(corpusDir);
    for (const QString &fileName : packageFiles(corpusDir))
        QTest::newRow(qPrintable(QLatin1String("corpus: ") + corpus.relativeFilePath(fileName))) << fileName;
}

std::unique_ptr<Pass> loadPass(const QString &fileName)
{
    return std::unique_ptr<Pass>(Pass::fromFile(fileName));
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- Reading the summary -------------------------------------------------------------

// The first line of the attribute "Name:", from the block of attributes at the top.
QString summaryAttribute(const QString &summary, const QString &name)
{
    const QString prefix = name + QLatin1Char(':');
    const QString attributes = summary.left(summary.indexOf(QLatin1String("\n\n")));
    for (const QString &line : attributes.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QStringLiteral("<no attribute %1>").arg(name);
}

// The lines under a heading such as "Primary fields"; empty when the summary has none.
QStringList summarySection(const QString &summary, const QString &heading)
{
    const QStringList blocks = summary.split(QLatin1String("\n\n"));
    for (const QString &block : blocks) {
        QStringList lines = block.split(QLatin1Char('\n'));
        if (lines.first() != heading)
            continue;
        lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    return QStringList();
}

// The items of a section, each with its further lines joined back: "  a", "    b" give "a\nb".
QStringList summaryItems(const QStringList &lines)
{
    QStringList items;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("    ")) && !items.isEmpty())
            items.last() += QLatin1Char('\n') + line.mid(4);
        else
            items.append(line.mid(2));
    }
    return items;
}

QString orNone(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// An attribute as summaryAttribute() reads it back: its first line, trimmed.
QString firstLine(const QString &text)
{
    return orNone(text).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString expectedStyle(const Pass &pass)
{
    switch (pass.type()) {
    case Pass::BoardingPass: {
        const auto *boardingPass = qobject_cast<const BoardingPass *>(&pass);
        return QLatin1String("boarding pass (transit type ")
            + QLatin1String(QMetaEnum::fromType<BoardingPass::TransitType>().valueToKey(boardingPass->transitType()))
            + QLatin1Char(')');
    }
    case Pass::Coupon:
        return QStringLiteral("coupon");
    case Pass::EventTicket:
        return QStringLiteral("event ticket");
    case Pass::Generic:
        return QStringLiteral("generic");
    case Pass::StoreCard:
        return QStringLiteral("store card");
    }
    return QString();
}

QString expectedDate(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QLocale().toString(dateTime, QLocale::LongFormat) : QStringLiteral("(none)");
}

QString expectedColour(const QColor &colour)
{
    return colour.isValid() ? colour.name(QColor::HexRgb) : QStringLiteral("(none)");
}

// A field as the summary lists it: "  label: text", further lines of the text indented deeper.
QStringList expectedFieldLines(const QVector<Field> &fields)
{
    QStringList lines;
    for (const Field &field : fields) {
        const QString text = field.label().isEmpty() ? field.valueDisplayString()
                                                     : field.label() + QLatin1String(": ") + field.valueDisplayString();
        const QStringList parts = text.split(QLatin1Char('\n'));
        lines.append(QLatin1String("  ") + parts.first());
        for (int i = 1; i < parts.size(); ++i)
            lines.append(QLatin1String("    ") + parts.at(i));
    }
    return lines;
}

// The densities at which the library gives an image of its own ratio, as "1x 2x".
QString expectedDensities(const Pass &pass, const QString &name)
{
    if (!pass.hasImage(name))
        return QStringLiteral("none");
    QStringList densities;
    for (unsigned int ratio = 1; ratio <= 3; ++ratio) {
        const QImage image = pass.image(name, ratio);
        if (!image.isNull() && image.devicePixelRatio() == ratio)
            densities.append(QString::number(ratio) + QLatin1Char('x'));
    }
    return densities.isEmpty() ? QStringLiteral("present, but none loads") : densities.join(QLatin1Char(' '));
}

// --- Reading the JSON ----------------------------------------------------------------

QString enumKey(const QMetaEnum &metaEnum, int value)
{
    return QString::fromLatin1(metaEnum.valueToKey(value));
}

QJsonValue expectedDateJson(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QJsonValue(dateTime.toString(dateTime.time().msec() ? Qt::ISODateWithMs : Qt::ISODate))
                              : QJsonValue(QJsonValue::Null);
}

QJsonValue expectedColourJson(const QColor &colour)
{
    if (!colour.isValid())
        return QJsonValue::Null;
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// NaN, which JSON cannot hold, is null; any other number comes back exactly.
bool numberMatches(const QJsonValue &json, double expected)
{
    return std::isnan(expected) ? json.isNull() : (json.isDouble() && json.toDouble() == expected);
}

QJsonValue expectedFieldValue(const Field &field)
{
    const QVariant value = field.value();
    if (value.userType() == QMetaType::QDateTime)
        return expectedDateJson(value.toDateTime());
    if (value.userType() == QMetaType::QString)
        return value.toString();
    return QJsonValue::Null;
}

void compareField(const QJsonValue &json, const Field &field)
{
    QVERIFY(json.isObject());
    const QJsonObject object = json.toObject();
    QCOMPARE(object.keys(), (QStringList{QStringLiteral("changeMessage"), QStringLiteral("key"), QStringLiteral("label"),
                                         QStringLiteral("textAlignment"), QStringLiteral("value"),
                                         QStringLiteral("valueDisplayString")}));
    QCOMPARE(object.value(QLatin1String("key")).toString(), field.key());
    QCOMPARE(object.value(QLatin1String("label")).toString(), field.label());
    QCOMPARE(object.value(QLatin1String("value")), expectedFieldValue(field));
    QCOMPARE(object.value(QLatin1String("valueDisplayString")).toString(), field.valueDisplayString());
    QCOMPARE(object.value(QLatin1String("changeMessage")).toString(), field.changeMessage());
    QCOMPARE(object.value(QLatin1String("textAlignment")).toString(),
             enumKey(QMetaEnum::fromType<Qt::Alignment>(), int(field.textAlignment())));
}

void compareFieldList(const QJsonValue &json, const QVector<Field> &fields)
{
    QVERIFY(json.isArray());
    const QJsonArray array = json.toArray();
    QCOMPARE(array.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        compareField(array.at(i), fields.at(i));
        if (QTest::currentTestFailed())
            return;
    }
}

void verifyNoToken(const Pass *pass, const ToolRun &run)
{
    if (!pass || pass->authenticationToken().isEmpty())
        return;
    const QByteArray token = pass->authenticationToken().toUtf8();
    QVERIFY2(!run.out.contains(token), "the authentication token is on standard output");
    QVERIFY2(!run.err.contains(token), "the authentication token is on standard error");
}

// A failure: nothing on standard output, one line on standard error naming the file.
void verifyFailureLine(const ToolRun &run, const QString &fileName)
{
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QString err = run.errText();
    QVERIFY2(err.startsWith(QLatin1String("tessera: ") + fileName + QLatin1String(": ")), qPrintable(err));
    QVERIFY2(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
}

// A pass that loads may still have been repaired: its warnings are the only lines on standard error.
void verifyOnlyWarnings(const ToolRun &run, const QString &fileName)
{
    const QString prefix = QLatin1String("tessera: ") + fileName + QLatin1String(": warning: ");
    for (const QString &line : run.errText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
}

QString entryName(const QString &imageName, qreal ratio)
{
    if (ratio >= 2)
        return imageName + QLatin1Char('@') + QString::number(qRound(ratio)) + QLatin1String("x.png");
    return imageName + QLatin1String(".png");
}

bool sameImage(const QImage &written, const QImage &expected)
{
    return written.size() == expected.size()
        && written.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void show_data();
    void show();
    void json_data();
    void json();
    void image_data();
    void image();

    void loadFailures_data();
    void loadFailures();
    void repairedPassWarns();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();

    void language_data();
    void language();
    void controlCharactersStayOffTheTerminal();
    void tokenNeverPrinted_data();
    void tokenNeverPrinted();
    void writesOnlyTheNamedOutput();

    void samplesCoverTheFormat();

    void verify_data();
    void verify();

private:
    QTemporaryDir m_fixtures;
};

void TestTool::initTestCase()
{
    QVERIFY2(QFile::exists(toolPath), qPrintable(toolPath));
    for (const QString &sample : sampleNames)
        QVERIFY2(QFile::exists(examplesDir + QLatin1Char('/') + sample + QLatin1String(".pkpass")), qPrintable(sample));
    QVERIFY(m_fixtures.isValid());
    QLocale::setDefault(QLocale(comparisonLanguage));
}

void TestTool::cleanup()
{
    QLocale::setDefault(QLocale(comparisonLanguage));
}

// --- show ----------------------------------------------------------------------------

void TestTool::show_data()
{
    addPackageRows();
}

void TestTool::show()
{
    QFETCH(QString, fileName);
    const std::unique_ptr<Pass> pass = loadPass(fileName);
    const ToolRun run = runOnPackage(QStringLiteral("show"), fileName);
    if (!pass) {
        verifyFailureLine(run, fileName);
        return;
    }

    QCOMPARE(run.exitCode, 0);
    verifyOnlyWarnings(run, fileName);
    verifyNoToken(pass.get(), run);
    const QString summary = run.outText();

    QCOMPARE(summaryAttribute(summary, QStringLiteral("Style")), expectedStyle(*pass));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Organisation")), firstLine(pass->organizationName()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Description")), firstLine(pass->description()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Serial number")), firstLine(pass->serialNumber()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Relevant date")), expectedDate(pass->relevantDate()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Expiration date")), expectedDate(pass->expirationDate()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Voided")), pass->isVoided() ? QStringLiteral("yes") : QStringLiteral("no"));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Background colour")), expectedColour(pass->backgroundColor()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Foreground colour")), expectedColour(pass->foregroundColor()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Label colour")), expectedColour(pass->labelColor()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Logo text")), firstLine(pass->logoText()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Web service")), orNone(pass->webServiceUrl().toString()));
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Authentication token")),
             pass->authenticationToken().isEmpty() ? QStringLiteral("not set") : QStringLiteral("set (not shown)"));

    // The groups in the order a pass shows them, each field as label and display text.
    const QVector<QPair<QString, QVector<Field>>> groups = {
        {QStringLiteral("Header fields"), pass->headerFields()},
        {QStringLiteral("Primary fields"), pass->primaryFields()},
        {QStringLiteral("Secondary fields"), pass->secondaryFields()},
        {QStringLiteral("Auxiliary fields"), pass->auxiliaryFields()},
        {QStringLiteral("Back fields"), pass->backFields()},
    };
    int previousHeading = -1;
    for (const auto &group : groups) {
        QCOMPARE(summarySection(summary, group.first), expectedFieldLines(group.second));
        if (group.second.isEmpty())
            continue;
        const int heading = summary.indexOf(QLatin1String("\n\n") + group.first + QLatin1Char('\n'));
        QVERIFY2(heading > previousHeading, qPrintable(group.first));
        previousHeading = heading;
    }

    // Barcodes and locations: one item each; a multi-line text goes on in deeper indented lines.
    QStringList expectedBarcodes;
    for (const Barcode &barcode : pass->barcodes()) {
        QString item = QLatin1String(QMetaEnum::fromType<Barcode::Format>().valueToKey(barcode.format()));
        if (!barcode.messageEncoding().isEmpty())
            item += QLatin1String(", ") + barcode.messageEncoding();
        item += QLatin1String(": ") + barcode.message();
        if (!barcode.alternativeText().isEmpty())
            item += QLatin1String("\nalternative text: ") + QString(barcode.alternativeText()).replace(QLatin1Char('\n'), QLatin1String("\n  "));
        expectedBarcodes.append(item);
    }
    QCOMPARE(summaryItems(summarySection(summary, QStringLiteral("Barcodes"))), expectedBarcodes);

    const QStringList locations = summaryItems(summarySection(summary, QStringLiteral("Locations")));
    const QVector<Location> passLocations = pass->locations();
    QCOMPARE(locations.size(), passLocations.size());
    for (int i = 0; i < passLocations.size(); ++i) {
        const Location &location = passLocations.at(i);
        if (!std::isnan(location.latitude()))
            QVERIFY2(locations.at(i).startsWith(QString::number(location.latitude(), 'g', 10) + QLatin1String(", ")), qPrintable(locations.at(i)));
        if (!std::isnan(location.altitude()))
            QVERIFY2(locations.at(i).contains(QLatin1String(", altitude ") + QString::number(location.altitude(), 'g', 10) + QLatin1String(" m")),
                     qPrintable(locations.at(i)));
        if (!location.relevantText().isEmpty())
            QVERIFY2(locations.at(i).endsWith(QLatin1String(": ") + location.relevantText()), qPrintable(locations.at(i)));
    }

    const QStringList images = summarySection(summary, QStringLiteral("Images"));
    QCOMPARE(images.size(), imageNames.size());
    for (int i = 0; i < imageNames.size(); ++i) {
        const QStringList parts = images.at(i).split(QLatin1Char(':'));
        QCOMPARE(parts.first().trimmed(), imageNames.at(i));
        QCOMPARE(parts.mid(1).join(QLatin1Char(':')).trimmed(), expectedDensities(*pass, imageNames.at(i)));
    }
}

// --- json ----------------------------------------------------------------------------

void TestTool::json_data()
{
    addPackageRows();
}

void TestTool::json()
{
    QFETCH(QString, fileName);
    const std::unique_ptr<Pass> pass = loadPass(fileName);
    const ToolRun run = runOnPackage(QStringLiteral("json"), fileName);
    if (!pass) {
        verifyFailureLine(run, fileName);
        return;
    }

    QCOMPARE(run.exitCode, 0);
    verifyOnlyWarnings(run, fileName);
    verifyNoToken(pass.get(), run);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject object = document.object();

    // One member per property of the pass's class, QObject's own left out, in a stable order.
    QStringList properties;
    const QMetaObject *metaObject = pass->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < metaObject->propertyCount(); ++i)
        properties.append(QString::fromLatin1(metaObject->property(i).name()));
    properties.sort();
    QCOMPARE(object.keys(), properties);
    QVERIFY(!object.contains(QLatin1String("authenticationToken")));
    QCOMPARE(runOnPackage(QStringLiteral("json"), fileName).out, run.out);

    QCOMPARE(object.value(QLatin1String("type")).toString(), enumKey(QMetaEnum::fromType<Pass::Type>(), pass->type()));
    if (const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get()))
        QCOMPARE(object.value(QLatin1String("transitType")).toString(),
                 enumKey(QMetaEnum::fromType<BoardingPass::TransitType>(), boardingPass->transitType()));
    QCOMPARE(object.value(QLatin1String("description")).toString(), pass->description());
    QCOMPARE(object.value(QLatin1String("organizationName")).toString(), pass->organizationName());
    QCOMPARE(object.value(QLatin1String("passTypeIdentifier")).toString(), pass->passTypeIdentifier());
    QCOMPARE(object.value(QLatin1String("serialNumber")).toString(), pass->serialNumber());
    QCOMPARE(object.value(QLatin1String("groupingIdentifier")).toString(), pass->groupingIdentifier());
    QCOMPARE(object.value(QLatin1String("logoText")).toString(), pass->logoText());
    QCOMPARE(object.value(QLatin1String("isVoided")), QJsonValue(pass->isVoided()));
    QCOMPARE(object.value(QLatin1String("relevantDate")), expectedDateJson(pass->relevantDate()));
    QCOMPARE(object.value(QLatin1String("expirationDate")), expectedDateJson(pass->expirationDate()));
    QCOMPARE(object.value(QLatin1String("backgroundColor")), expectedColourJson(pass->backgroundColor()));
    QCOMPARE(object.value(QLatin1String("foregroundColor")), expectedColourJson(pass->foregroundColor()));
    QCOMPARE(object.value(QLatin1String("labelColor")), expectedColourJson(pass->labelColor()));
    QCOMPARE(object.value(QLatin1String("hasIcon")), QJsonValue(pass->hasIcon()));
    QCOMPARE(object.value(QLatin1String("hasLogo")), QJsonValue(pass->hasLogo()));
    QCOMPARE(object.value(QLatin1String("hasStrip")), QJsonValue(pass->hasStrip()));
    QCOMPARE(object.value(QLatin1String("hasBackground")), QJsonValue(pass->hasBackground()));
    QCOMPARE(object.value(QLatin1String("hasFooter")), QJsonValue(pass->hasFooter()));
    QCOMPARE(object.value(QLatin1String("hasThumbnail")), QJsonValue(pass->hasThumbnail()));

    compareFieldList(object.value(QLatin1String("headerFields")), pass->headerFields());
    compareFieldList(object.value(QLatin1String("primaryFields")), pass->primaryFields());
    compareFieldList(object.value(QLatin1String("secondaryFields")), pass->secondaryFields());
    compareFieldList(object.value(QLatin1String("auxiliaryFields")), pass->auxiliaryFields());
    compareFieldList(object.value(QLatin1String("backFields")), pass->backFields());
    if (QTest::currentTestFailed())
        return;

    // The field map holds the last field of a repeated key, as the property does.
    const QJsonObject fieldMap = object.value(QLatin1String("field")).toObject();
    const QVariantMap expectedMap = pass->property("field").toMap();
    QCOMPARE(fieldMap.keys(), expectedMap.keys());
    for (auto it = expectedMap.cbegin(); it != expectedMap.cend(); ++it) {
        compareField(fieldMap.value(it.key()), it.value().value<Field>());
        if (QTest::currentTestFailed())
            return;
    }

    const QJsonArray barcodes = object.value(QLatin1String("barcodes")).toArray();
    const QVector<Barcode> passBarcodes = pass->barcodes();
    QCOMPARE(barcodes.size(), passBarcodes.size());
    for (int i = 0; i < passBarcodes.size(); ++i) {
        const QJsonObject barcode = barcodes.at(i).toObject();
        QCOMPARE(barcode.value(QLatin1String("format")).toString(),
                 enumKey(QMetaEnum::fromType<Barcode::Format>(), passBarcodes.at(i).format()));
        QCOMPARE(barcode.value(QLatin1String("message")).toString(), passBarcodes.at(i).message());
        QCOMPARE(barcode.value(QLatin1String("messageEncoding")).toString(), passBarcodes.at(i).messageEncoding());
        QCOMPARE(barcode.value(QLatin1String("alternativeText")).toString(), passBarcodes.at(i).alternativeText());
    }

    const QJsonArray locations = object.value(QLatin1String("locations")).toArray();
    const QVector<Location> passLocations = pass->locations();
    QCOMPARE(locations.size(), passLocations.size());
    for (int i = 0; i < passLocations.size(); ++i) {
        const QJsonObject location = locations.at(i).toObject();
        QVERIFY(numberMatches(location.value(QLatin1String("latitude")), passLocations.at(i).latitude()));
        QVERIFY(numberMatches(location.value(QLatin1String("longitude")), passLocations.at(i).longitude()));
        QVERIFY(numberMatches(location.value(QLatin1String("altitude")), passLocations.at(i).altitude()));
        QCOMPARE(location.value(QLatin1String("relevantText")).toString(), passLocations.at(i).relevantText());
    }
}

// --- image ---------------------------------------------------------------------------

void TestTool::image_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<bool>("passLoads");

    QStringList files;
    for (const QString &sample : sampleNames)
        files.append(examplesDir + QLatin1Char('/') + sample + QLatin1String(".pkpass"));
    files += packageFiles(corpusDir);
    const QDir corpus(corpusDir);
    for (const QString &fileName : files) {
        const QString rowPrefix = fileName.startsWith(corpusDir)
            ? QLatin1String("corpus: ") + corpus.relativeFilePath(fileName)
            : QLatin1String("sample: ") + QFileInfo(fileName).completeBaseName();
        const std::unique_ptr<Pass> pass = loadPass(fileName);
        if (!pass) {
            QTest::newRow(qPrintable(rowPrefix + QLatin1String(", icon"))) << fileName << QStringLiteral("icon") << false;
            continue;
        }
        bool anyImage = false;
        for (const QString &name : imageNames) {
            if (!pass->hasImage(name))
                continue;
            anyImage = true;
            QTest::newRow(qPrintable(rowPrefix + QLatin1String(", ") + name)) << fileName << name << true;
        }
        if (!anyImage)
            QTest::newRow(qPrintable(rowPrefix + QLatin1String(", icon"))) << fileName << QStringLiteral("icon") << true;
    }
}

void TestTool::image()
{
    QFETCH(QString, fileName);
    QFETCH(QString, imageName);
    QFETCH(bool, passLoads);

    QTemporaryDir outputDir;
    QVERIFY(outputDir.isValid());
    const QString output = outputDir.filePath(QStringLiteral("out.png"));
    const std::unique_ptr<Pass> pass = loadPass(fileName);
    QCOMPARE(bool(pass), passLoads);

    for (unsigned int ratio = 0; ratio <= 3; ++ratio) {
        const QStringList arguments{imageName, QStringLiteral("--ratio"), QString::number(ratio), QStringLiteral("--output"), output};
        const ToolRun run = runOnPackage(QStringLiteral("image"), fileName, arguments);
        const QImage expected = pass ? pass->image(imageName, ratio) : QImage();
        verifyNoToken(pass.get(), run);
        if (expected.isNull()) {
            verifyFailureLine(run, fileName);
            QVERIFY2(QDir(outputDir.path()).isEmpty(), "a failed image command wrote a file");
            if (QTest::currentTestFailed())
                return;
            continue;
        }

        QCOMPARE(run.exitCode, 0);
        verifyOnlyWarnings(run, fileName);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(outputDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("out.png")});
        const QImage written(output, "PNG");
        QVERIFY2(!written.isNull(), "the output is no PNG");
        QVERIFY(sameImage(written, expected));
        // The report names the density that the library chose.
        const QString report = run.outText();
        QVERIFY2(report.startsWith(entryName(imageName, expected.devicePixelRatio()) + QLatin1String(": ")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("device pixel ratio ") + QString::number(expected.devicePixelRatio())), qPrintable(report));
        QVERIFY(QFile::remove(output));
    }

    // "-" is standard output: the PNG goes there, the report to standard error.
    const QImage expected = pass ? pass->image(imageName, 3) : QImage();
    const ToolRun run = runOnPackage(QStringLiteral("image"), fileName,
                                     {imageName, QStringLiteral("--ratio"), QStringLiteral("3"), QStringLiteral("--output"), QStringLiteral("-")});
    if (expected.isNull()) {
        verifyFailureLine(run, fileName);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QVERIFY(sameImage(QImage::fromData(run.out, "PNG"), expected));
    QVERIFY2(run.errText().contains(entryName(imageName, expected.devicePixelRatio()) + QLatin1String(": ")), qPrintable(run.errText()));
    QVERIFY(QDir(outputDir.path()).isEmpty());
}

// --- Failures ------------------------------------------------------------------------

void TestTool::loadFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("loggingRules");
    QTest::addColumn<QString>("reason"); // a pattern for the text after "tessera: FILE: "

    const auto fixture = [this](const QString &name, const QByteArray &bytes) {
        return writeFile(m_fixtures.filePath(name), bytes);
    };
    const QString noZip = QRegularExpression::escape(QStringLiteral("not a pass package: not a ZIP archive"));
    const QString noPassJson = QRegularExpression::escape(
        QStringLiteral("not a pass package: no pass.json in the ZIP archive, or the archive is damaged"));
    const QString badVersion = QRegularExpression::escape(QStringLiteral("pass.json has unsupported format version!"));

    QTest::newRow("missing file") << m_fixtures.filePath(QStringLiteral("missing.pkpass")) << QString()
                                  << QStringLiteral("no such file");
    QTest::newRow("a directory") << m_fixtures.path() << QString()
                                 << QRegularExpression::escape(QStringLiteral("is a directory, not a pass package"));
    QTest::newRow("not a ZIP: text") << fixture(QStringLiteral("text.pkpass"), "This is no archive.\n") << QString() << noZip;
    QTest::newRow("not a ZIP: empty file") << fixture(QStringLiteral("empty.pkpass"), QByteArray()) << QString() << noZip;
    QTest::newRow("not a ZIP: a PNG") << fixture(QStringLiteral("picture.pkpass"), pngImage(QSize(4, 4))) << QString() << noZip;
    QTest::newRow("ZIP without pass.json")
        << fixture(QStringLiteral("nopassjson.pkpass"), PackageBuilder().addFile(QStringLiteral("icon.png"), pngImage(QSize(2, 2))).build())
        << QString() << noPassJson;
    QTest::newRow("ZIP with pass.json in a folder")
        << fixture(QStringLiteral("nested.pkpass"),
                   PackageBuilder().addFile(QStringLiteral("pass/pass.json"), "{\"formatVersion\": 1, \"generic\": {}}").build())
        << QString() << noPassJson;
    const QByteArray versionTwo = PackageBuilder()
                                      .addPassJson(passJsonOfStyle(QStringLiteral("generic"), {{QStringLiteral("formatVersion"), 2}}))
                                      .build();
    QTest::newRow("unsupported format version") << fixture(QStringLiteral("version2.pkpass"), versionTwo) << QString() << badVersion;
    QTest::newRow("unsupported format version, library warnings turned off")
        << fixture(QStringLiteral("version2-quiet.pkpass"), versionTwo)
        << QStringLiteral("org.norvane.pkpass.warning=false;*.debug=false") << badVersion;
    QTest::newRow("no style key")
        << fixture(QStringLiteral("nostyle.pkpass"), PackageBuilder().addPassJson({{QStringLiteral("formatVersion"), 1}}).build())
        << QString() << QRegularExpression::escape(QStringLiteral("pkpass file has no pass data structure!"));
    QTest::newRow("pass.json does not parse")
        << fixture(QStringLiteral("broken.pkpass"),
                   PackageBuilder().addFile(QStringLiteral("pass.json"), "{\"formatVersion\": 1, \"generic\": {").build())
        << QString()
        << QStringLiteral("Error parsing pass\\.json: .+; JSON syntax workarounds didn't help either: .+");
}

void TestTool::loadFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QString, loggingRules);
    QFETCH(QString, reason);
    QVERIFY(!fileName.isEmpty());

    QProcessEnvironment environment = neutralEnvironment();
    if (!loggingRules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    const QRegularExpression expected(QLatin1Char('^') + QRegularExpression::escape(QLatin1String("tessera: ") + fileName + QLatin1String(": "))
                                      + reason + QLatin1String("\\n$"));
    QVERIFY(expected.isValid());

    const QTemporaryDir outputDir;
    const QString output = outputDir.filePath(QStringLiteral("out.png"));
    const QVector<QStringList> commands = {
        {QStringLiteral("show"), fileName},
        {QStringLiteral("json"), fileName},
        {QStringLiteral("image"), fileName, QStringLiteral("icon"), QStringLiteral("--output"), output},
        {QStringLiteral("image"), fileName, QStringLiteral("icon"), QStringLiteral("--output"), QStringLiteral("-")},
    };
    for (const QStringList &arguments : commands) {
        const ToolRun run = runTool(arguments, environment);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(expected.match(run.errText()).hasMatch(), qPrintable(arguments.first() + QLatin1String(": ") + run.errText()));
    }
    QVERIFY(!QFile::exists(output));
}

void TestTool::repairedPassWarns()
{
    // A trailing comma after the last object member is repaired; the library's warning is passed on.
    const QString fileName = writeFile(m_fixtures.filePath(QStringLiteral("repaired.pkpass")),
                                       PackageBuilder()
                                           .addFile(QStringLiteral("pass.json"),
                                                    "{\"formatVersion\": 1, \"description\": \"Repaired\", \"generic\": {},\n}")
                                           .build());
    QVERIFY(!fileName.isEmpty());
    const ToolRun run = runTool({QStringLiteral("show"), fileName});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(summaryAttribute(run.outText(), QStringLiteral("Description")), QStringLiteral("Repaired"));
    const QStringList lines = run.errText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("tessera: ") + fileName + QLatin1String(": warning: Error parsing pass.json:")),
             qPrintable(lines.first()));
}

void TestTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line of standard error

    const QString sample = examplesDir + QLatin1String("/boardingpass.pkpass");
    const QString output = m_fixtures.filePath(QStringLiteral("usage.png"));
    const QString o = QStringLiteral("--output");
    const QString r = QStringLiteral("--ratio");

    QTest::newRow("no arguments") << QStringList() << QStringLiteral("tessera: no command given");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("print"), sample}
                                     << QStringLiteral("tessera: unknown command \"print\"");
    QTest::newRow("show without a file") << QStringList{QStringLiteral("show")} << QStringLiteral("tessera: show needs a file");
    QTest::newRow("json with two files") << QStringList{QStringLiteral("json"), sample, sample}
                                         << QStringLiteral("tessera: too many arguments for json");
    QTest::newRow("image without a name") << QStringList{QStringLiteral("image"), sample, o, output}
                                          << QStringLiteral("tessera: image needs a file and an image name");
    QTest::newRow("image with an empty name") << QStringList{QStringLiteral("image"), sample, QString(), o, output}
                                              << QStringLiteral("tessera: the image name is empty");
    QTest::newRow("image without --output") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon")}
                                            << QStringLiteral("tessera: image needs --output FILE (or --output - for standard output)");
    QTest::newRow("image with an empty --output") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon"), o, QString()}
                                                  << QStringLiteral("tessera: image needs --output FILE (or --output - for standard output)");
    QTest::newRow("ratio: a word") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon"), r, QStringLiteral("two"), o, output}
                                   << QStringLiteral("tessera: --ratio wants a whole number of 0 or more, not \"two\"");
    QTest::newRow("ratio: negative") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon"), r, QStringLiteral("-1"), o, output}
                                     << QStringLiteral("tessera: --ratio wants a whole number of 0 or more, not \"-1\"");
    QTest::newRow("ratio: a plus sign") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon"), r, QStringLiteral("+2"), o, output}
                                        << QStringLiteral("tessera: --ratio wants a whole number of 0 or more, not \"+2\"");
    QTest::newRow("ratio: a fraction") << QStringList{QStringLiteral("image"), sample, QStringLiteral("icon"), r, QStringLiteral("1.5"), o, output}
                                       << QStringLiteral("tessera: --ratio wants a whole number of 0 or more, not \"1.5\"");
    QTest::newRow("--output on show") << QStringList{QStringLiteral("show"), sample, o, output}
                                      << QStringLiteral("tessera: --ratio and --output belong to the image command");
    QTest::newRow("--ratio on json") << QStringList{QStringLiteral("json"), sample, r, QStringLiteral("2")}
                                     << QStringLiteral("tessera: --ratio and --output belong to the image command");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("show"), QStringLiteral("--colour"), sample}
                                    << QStringLiteral("tessera: Unknown option 'colour'.");
    QTest::newRow("--lang without a tag") << QStringList{QStringLiteral("show"), sample, QStringLiteral("--lang")}
                                          << QStringLiteral("tessera: Missing value after '--lang'.");
    QTest::newRow("--lang with an unknown tag") << QStringList{QStringLiteral("show"), QStringLiteral("--lang"), QStringLiteral("zz"), sample}
                                                << QStringLiteral("tessera: unknown language tag \"zz\"");
    // Usage is judged before the file: a missing file with a wrong command line is a usage error.
    QTest::newRow("usage error before a missing file")
        << QStringList{QStringLiteral("json"), m_fixtures.filePath(QStringLiteral("missing.pkpass")), r, QStringLiteral("2")}
        << QStringLiteral("tessera: --ratio and --output belong to the image command");
}

void TestTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QStringList lines = run.errText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{message, QStringLiteral("Try 'tessera --help' for more information.")}));
    QVERIFY(!QFile::exists(m_fixtures.filePath(QStringLiteral("usage.png"))));
}

void TestTool::helpAndVersion()
{
    const ToolRun help = runTool({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QByteArray());
    const QString helpText = help.outText();
    for (const char *expected : {"Usage:", "show FILE", "json FILE", "image FILE NAME", "--lang <tag>", "--ratio <n>",
                                 "--output <file>", "--version", "Exit status"})
        QVERIFY2(helpText.contains(QLatin1String(expected)), expected);
    // Help wins over an otherwise incomplete command line.
    QCOMPARE(runTool({QStringLiteral("image"), QStringLiteral("-h")}).out, help.out);

    const ToolRun version = runTool({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.err, QByteArray());
    QVERIFY2(QRegularExpression(QStringLiteral("^tessera \\d+\\.\\d+\\.\\d+\\n$")).match(version.outText()).hasMatch(),
             version.out.constData());
}

// --- Language ------------------------------------------------------------------------

void TestTool::language_data()
{
    QTest::addColumn<QStringList>("languageArguments");
    QTest::addColumn<QString>("environmentLocale"); // LC_ALL and LANGUAGE of the tool; empty: neutral
    QTest::addColumn<QString>("effectiveLanguage"); // what the library is asked for to compare
    QTest::addColumn<QString>("gateLabel");         // boarding pass, de.lproj in UTF-16BE
    QTest::addColumn<QString>("offerLabel");        // coupon, fr.lproj in UTF-16BE

    const QString lang = QStringLiteral("--lang");
    const QString english = QStringLiteral("Fresh fruit and vegetables");
    const QString german = QStringLiteral("Frisches Obst und Gem\u00fcse");
    const QString french = QStringLiteral("Fruits et l\u00e9gumes frais");

    QTest::newRow("--lang de") << QStringList{lang, QStringLiteral("de")} << QString() << QStringLiteral("de")
                               << QStringLiteral("Flugsteig") << german;
    QTest::newRow("--lang fr") << QStringList{lang, QStringLiteral("fr")} << QString() << QStringLiteral("fr")
                               << QStringLiteral("Porte") << french;
    QTest::newRow("--lang en") << QStringList{lang, QStringLiteral("en")} << QString() << QStringLiteral("en")
                               << QStringLiteral("Gate") << english;
    QTest::newRow("--lang fr-CH: the language's catalogue") << QStringList{lang, QStringLiteral("fr-CH")} << QString()
                                                            << QStringLiteral("fr-CH") << QStringLiteral("Porte") << french;
    QTest::newRow("--lang de_AT") << QStringList{lang, QStringLiteral("de_AT")} << QString() << QStringLiteral("de_AT")
                                  << QStringLiteral("Flugsteig") << german;
    QTest::newRow("--lang it: no catalogue, English texts") << QStringList{lang, QStringLiteral("it")} << QString()
                                                            << QStringLiteral("it") << QStringLiteral("Gate") << english;
    QTest::newRow("no --lang: the user's language") << QStringList() << QStringLiteral("de_DE.UTF-8") << QStringLiteral("de_DE")
                                                    << QStringLiteral("Flugsteig") << german;
    QTest::newRow("--lang fr over a German user") << QStringList{lang, QStringLiteral("fr")} << QStringLiteral("de_DE.UTF-8")
                                                  << QStringLiteral("fr") << QStringLiteral("Porte") << french;
    QTest::newRow("--lang en over a French user") << QStringList{lang, QStringLiteral("en")} << QStringLiteral("fr_FR.UTF-8")
                                                  << QStringLiteral("en") << QStringLiteral("Gate") << english;
}

void TestTool::language()
{
    QFETCH(QStringList, languageArguments);
    QFETCH(QString, environmentLocale);
    QFETCH(QString, effectiveLanguage);
    QFETCH(QString, gateLabel);
    QFETCH(QString, offerLabel);

    QProcessEnvironment environment = neutralEnvironment();
    if (!environmentLocale.isEmpty()) {
        environment.insert(QStringLiteral("LC_ALL"), environmentLocale);
        environment.insert(QStringLiteral("LANGUAGE"), environmentLocale.left(2));
    }
    const QString boardingPass = examplesDir + QLatin1String("/boardingpass.pkpass");
    const QString coupon = examplesDir + QLatin1String("/coupon.pkpass");

    // The library in this process, asked for the same language, is the reference.
    QLocale::setDefault(QLocale(effectiveLanguage));
    const std::unique_ptr<Pass> referenceBoardingPass = loadPass(boardingPass);
    const std::unique_ptr<Pass> referenceCoupon = loadPass(coupon);
    QVERIFY(referenceBoardingPass && referenceCoupon);
    QCOMPARE(referenceBoardingPass->headerFields().value(0).label(), gateLabel);
    QCOMPARE(referenceCoupon->primaryFields().value(0).label(), offerLabel);

    const ToolRun show = runTool(QStringList{QStringLiteral("show"), boardingPass} + languageArguments, environment);
    QCOMPARE(show.exitCode, 0);
    const QString summary = show.outText();
    QCOMPARE(summarySection(summary, QStringLiteral("Header fields")), expectedFieldLines(referenceBoardingPass->headerFields()));
    QCOMPARE(summarySection(summary, QStringLiteral("Back fields")), expectedFieldLines(referenceBoardingPass->backFields()));
    // Dates follow the language too.
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Relevant date")), expectedDate(referenceBoardingPass->relevantDate()));
    QVERIFY(summarySection(summary, QStringLiteral("Header fields")).value(0).startsWith(QLatin1String("  ") + gateLabel + QLatin1Char(':')));

    const ToolRun json = runTool(QStringList{QStringLiteral("json"), coupon} + languageArguments, environment);
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    const QJsonObject offer = object.value(QLatin1String("primaryFields")).toArray().at(0).toObject();
    QCOMPARE(offer.value(QLatin1String("label")).toString(), offerLabel);
    compareFieldList(object.value(QLatin1String("secondaryFields")), referenceCoupon->secondaryFields());
    compareFieldList(object.value(QLatin1String("backFields")), referenceCoupon->backFields());
    if (QTest::currentTestFailed())
        return;

    // The image command takes the option too.
    const ToolRun image = runTool(QStringList{QStringLiteral("image"), coupon, QStringLiteral("logo"), QStringLiteral("--output"),
                                              QStringLiteral("-")} + languageArguments, environment);
    QCOMPARE(image.exitCode, 0);
    QVERIFY(sameImage(QImage::fromData(image.out, "PNG"), referenceCoupon->logo(1)));
}

void TestTool::controlCharactersStayOffTheTerminal()
{
    // Texts of a hostile pass with terminal escape sequences and carriage returns.
    const QString logoText = QStringLiteral("Evil\u001b]0;owned\u0007\u001b[2J");
    const QString value = QStringLiteral("first\r\nsecond\rthird\u0008\u0000end");
    QJsonObject passJson = passJsonOfStyle(
        QStringLiteral("generic"),
        {{QStringLiteral("logoText"), logoText},
         {QStringLiteral("description"), QStringLiteral("Two\nlines")},
         {QStringLiteral("generic"),
          QJsonObject{{QStringLiteral("primaryFields"),
                       QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("k")},
                                              {QStringLiteral("label"), QStringLiteral("Label\u009b")},
                                              {QStringLiteral("value"), value}}}}}}});
    const QString fileName = writeFile(m_fixtures.filePath(QStringLiteral("controls.pkpass")),
                                       PackageBuilder().addPassJson(passJson).build());
    QVERIFY(!fileName.isEmpty());

    const ToolRun show = runTool({QStringLiteral("show"), fileName});
    QCOMPARE(show.exitCode, 0);
    for (const QChar c : show.outText())
        QVERIFY2(c == QLatin1Char('\n') || c.category() != QChar::Other_Control, qPrintable(QString::number(c.unicode(), 16)));
    const QString summary = show.outText();
    QCOMPARE(summaryAttribute(summary, QStringLiteral("Description")), QStringLiteral("Two"));
    // A second line of an attribute lines up under the first.
    QVERIFY2(summary.contains(QLatin1Char('\n') + QString(22, QLatin1Char(' ')) + QLatin1String("lines\n")), qPrintable(summary));
    const QStringList field = summarySection(summary, QStringLiteral("Primary fields"));
    QCOMPARE(field.size(), 3);
    QVERIFY2(field.at(0).startsWith(QLatin1String("  Label")) && field.at(0).endsWith(QLatin1String(": first")), qPrintable(field.at(0)));
    QCOMPARE(field.at(1), QStringLiteral("    second"));
    QVERIFY2(field.at(2).startsWith(QLatin1String("    third")) && field.at(2).endsWith(QLatin1String("end")), qPrintable(field.at(2)));

    // JSON escapes them and so keeps the texts exactly.
    const ToolRun json = runTool({QStringLiteral("json"), fileName});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(object.value(QLatin1String("logoText")).toString(), logoText);
    QCOMPARE(object.value(QLatin1String("primaryFields")).toArray().at(0).toObject().value(QLatin1String("value")).toString(), value);
    QVERIFY(!json.out.contains('\x1b'));
}

void TestTool::tokenNeverPrinted_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("imageName"); // one the pass has, or empty

    // A token that is also a text the pass shows elsewhere must still not come from the token.
    const QString token = QStringLiteral("tessera-test-token-6f1c9a");
    const QByteArray package = PackageBuilder()
                                   .addPassJson(passJsonOfStyle(QStringLiteral("storeCard"),
                                                                {{QStringLiteral("authenticationToken"), token},
                                                                 {QStringLiteral("webServiceURL"), QStringLiteral("https://example.invalid/passes")},
                                                                 {QStringLiteral("serialNumber"), QStringLiteral("7")}}))
                                   .addFile(QStringLiteral("icon.png"), pngImage(QSize(3, 3)))
                                   .build();
    QTest::newRow("fixture") << writeFile(m_fixtures.filePath(QStringLiteral("token.pkpass")), package) << token
                             << QStringLiteral("icon");

    QStringList files;
    for (const QString &sample : sampleNames)
        files.append(examplesDir + QLatin1Char('/') + sample + QLatin1String(".pkpass"));
    files += packageFiles(corpusDir);
    const QDir corpus(corpusDir);
    for (const QString &fileName : files) {
        const std::unique_ptr<Pass> pass = loadPass(fileName);
        if (!pass || pass->authenticationToken().isEmpty())
            continue;
        QString imageName;
        for (const QString &name : imageNames) {
            if (imageName.isEmpty() && !pass->image(name, 1).isNull())
                imageName = name;
        }
        const QString row = fileName.startsWith(corpusDir) ? QLatin1String("corpus: ") + corpus.relativeFilePath(fileName)
                                                           : QLatin1String("sample: ") + QFileInfo(fileName).completeBaseName();
        QTest::newRow(qPrintable(row)) << fileName << pass->authenticationToken() << imageName;
    }
}

void TestTool::tokenNeverPrinted()
{
    QFETCH(QString, fileName);
    QFETCH(QString, token);
    QFETCH(QString, imageName);
    QVERIFY(!fileName.isEmpty());

    const QTemporaryDir outputDir;
    QVector<QStringList> commands = {
        {QStringLiteral("show"), fileName},
        {QStringLiteral("show"), QStringLiteral("--lang"), QStringLiteral("de"), fileName},
        {QStringLiteral("json"), fileName},
    };
    if (!imageName.isEmpty()) {
        commands.append({QStringLiteral("image"), fileName, imageName, QStringLiteral("--output"), QStringLiteral("-")});
        commands.append({QStringLiteral("image"), fileName, imageName, QStringLiteral("--output"), outputDir.filePath(QStringLiteral("out.png"))});
    }
    bool tokenSaidSet = false;
    for (const QStringList &arguments : commands) {
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.out.contains(token.toUtf8()), qPrintable(arguments.join(QLatin1Char(' '))));
        QVERIFY2(!run.err.contains(token.toUtf8()), qPrintable(arguments.join(QLatin1Char(' '))));
        if (arguments.first() == QLatin1String("show"))
            tokenSaidSet = summaryAttribute(run.outText(), QStringLiteral("Authentication token")) == QLatin1String("set (not shown)");
    }
    QVERIFY(tokenSaidSet);
    QVERIFY(!readFile(outputDir.filePath(QStringLiteral("out.png"))).contains(token.toUtf8()));
}

void TestTool::writesOnlyTheNamedOutput()
{
    // A copy of a sample in a folder of its own, the tool run there on it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray packageBytes = readFile(examplesDir + QLatin1String("/eventticket.pkpass"));
    QVERIFY(!packageBytes.isEmpty());
    const QString package = writeFile(folder.filePath(QStringLiteral("ticket.pkpass")), packageBytes);
    QVERIFY(!package.isEmpty());
    const QString output = folder.filePath(QStringLiteral("picked.png"));

    const auto runHere = [&](const QStringList &arguments) {
        return runTool(arguments, neutralEnvironment(), folder.path());
    };
    QCOMPARE(runHere({QStringLiteral("show"), QStringLiteral("ticket.pkpass")}).exitCode, 0);
    QCOMPARE(runHere({QStringLiteral("json"), QStringLiteral("ticket.pkpass")}).exitCode, 0);
    QCOMPARE(runHere({QStringLiteral("image"), QStringLiteral("ticket.pkpass"), QStringLiteral("icon"), QStringLiteral("--output"), QStringLiteral("-")}).exitCode, 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("ticket.pkpass")});

    QCOMPARE(runHere({QStringLiteral("image"), QStringLiteral("ticket.pkpass"), QStringLiteral("background"), QStringLiteral("--ratio"), QStringLiteral("2"),
                      QStringLiteral("--output"), QStringLiteral("picked.png")}).exitCode, 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{QStringLiteral("picked.png"), QStringLiteral("ticket.pkpass")}));
    const QByteArray picked = readFile(output);

    // A failing image command leaves an existing output as it was.
    const ToolRun missing = runHere({QStringLiteral("image"), QStringLiteral("ticket.pkpass"), QStringLiteral("strip"),
                                     QStringLiteral("--output"), QStringLiteral("picked.png")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.errText(), QStringLiteral("tessera: ticket.pkpass: no image named \"strip\"\n"));
    QCOMPARE(readFile(output), picked);

    // An output that cannot be written is reported under its own name.
    const ToolRun unwritable = runHere({QStringLiteral("image"), QStringLiteral("ticket.pkpass"), QStringLiteral("icon"),
                                        QStringLiteral("--output"), QStringLiteral("no/such/folder/icon.png")});
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY2(unwritable.errText().startsWith(QLatin1String("tessera: no/such/folder/icon.png: ")), qPrintable(unwritable.errText()));
    QCOMPARE(unwritable.errText().count(QLatin1Char('\n')), 1);

    QCOMPARE(readFile(package), packageBytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{QStringLiteral("picked.png"), QStringLiteral("ticket.pkpass")}));
}

// --- The samples ---------------------------------------------------------------------

void TestTool::samplesCoverTheFormat()
{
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
        const QString fileName = examplesDir + QLatin1Char('/') + sample + QLatin1String(".pkpass");
        const std::unique_ptr<Pass> pass = loadPass(fileName);
        QVERIFY2(pass, qPrintable(sample));
        styles.insert(pass->type());
        if (const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get()))
            hasTransitType = boardingPass->transitType() != BoardingPass::Generic;

        // Every sample: all five groups, icon and logo at 1x, 2x and 3x, valid colours, locations.
        QVERIFY2(!pass->headerFields().isEmpty() && !pass->primaryFields().isEmpty() && !pass->secondaryFields().isEmpty()
                     && !pass->auxiliaryFields().isEmpty() && !pass->backFields().isEmpty(),
                 qPrintable(sample));
        for (unsigned int ratio = 1; ratio <= 3; ++ratio) {
            QCOMPARE(pass->icon(ratio).devicePixelRatio(), qreal(ratio));
            QCOMPARE(pass->logo(ratio).devicePixelRatio(), qreal(ratio));
            QCOMPARE(pass->icon(ratio).width(), 29 * int(ratio));
        }
        QVERIFY(pass->backgroundColor().isValid() && pass->foregroundColor().isValid() && pass->labelColor().isValid());
        QVERIFY(!pass->locations().isEmpty());
        QVERIFY(!pass->barcodes().isEmpty());

        bool hasDate = false;
        for (const Field &field : pass->fields()) {
            alignments.insert(int(field.textAlignment()));
            if (field.value().userType() == QMetaType::QDateTime)
                hasDate = true;
            if (!field.changeMessage().isEmpty())
                ++changeMessages;
        }
        QVERIFY2(hasDate, qPrintable(sample));
        hasSeveralBarcodes = hasSeveralBarcodes || pass->barcodes().size() > 1;
        for (const Location &location : pass->locations())
            hasLocationWithAltitude = hasLocationWithAltitude || !std::isnan(location.altitude());
        hasWebService = hasWebService || pass->passUpdateUrl().isValid();

        // The sources: three catalogues per sample, both colour forms somewhere.
        const QString source = examplesSourceDir + QLatin1Char('/') + sample;
        const QJsonObject passJson = QJsonDocument::fromJson(readFile(source + QLatin1String("/pass.json"))).object();
        hasSingleBarcodeFallback = hasSingleBarcodeFallback || passJson.contains(QLatin1String("barcode"));
        for (const char *styleKey : {"boardingPass", "coupon", "eventTicket", "generic", "storeCard"}) {
            const QJsonObject groups = passJson.value(QLatin1String(styleKey)).toObject();
            for (const QJsonValue &group : groups) {
                for (const QJsonValue &field : group.toArray()) {
                    for (const char *key : {"dateStyle", "timeStyle"}) {
                        if (field.toObject().contains(QLatin1String(key)))
                            dateStyles.insert(field.toObject().value(QLatin1String(key)).toString());
                    }
                }
            }
        }
        for (const char *language : {"en", "de", "fr"})
            QVERIFY2(QFile::exists(source + QLatin1Char('/') + QLatin1String(language) + QLatin1String(".lproj/pass.strings")),
                     qPrintable(sample + QLatin1Char(' ') + QLatin1String(language)));
    }

    QCOMPARE(styles.size(), 5);
    QVERIFY(hasTransitType);
    QVERIFY(hasSeveralBarcodes);
    QVERIFY(hasSingleBarcodeFallback);
    QVERIFY(hasLocationWithAltitude);
    QVERIFY(hasWebService);
    QVERIFY(changeMessages >= 5);
    QCOMPARE(alignments, (QSet<int>{int(Qt::AlignLeft), int(Qt::AlignHCenter), int(Qt::AlignRight)}));
    for (const char *style : {"PKDateStyleShort", "PKDateStyleMedium", "PKDateStyleLong", "PKDateStyleFull", "PKDateStyleNone"})
        QVERIFY2(dateStyles.contains(QLatin1String(style)), style);

    // Colours in both forms, and catalogues in UTF-16BE beside UTF-8 ones.
    int rgbColours = 0;
    int hexColours = 0;
    int utf16Catalogues = 0;
    for (const QString &sample : sampleNames) {
        const QString source = examplesSourceDir + QLatin1Char('/') + sample;
        const QJsonObject passJson = QJsonDocument::fromJson(readFile(source + QLatin1String("/pass.json"))).object();
        for (const char *key : {"backgroundColor", "foregroundColor", "labelColor"}) {
            const QString colour = passJson.value(QLatin1String(key)).toString();
            rgbColours += colour.startsWith(QLatin1String("rgb("));
            hexColours += colour.startsWith(QLatin1Char('#'));
        }
        for (const char *language : {"en", "de", "fr"}) {
            const QByteArray catalogue = readFile(source + QLatin1Char('/') + QLatin1String(language) + QLatin1String(".lproj/pass.strings"));
            utf16Catalogues += catalogue.startsWith("\xfe\xff") || catalogue.startsWith(QByteArray("\0", 1));
        }
    }
    QVERIFY(rgbColours > 0);
    QVERIFY(hexColours > 0);
    QVERIFY(utf16Catalogues > 0);
    QVERIFY(utf16Catalogues < 3 * sampleNames.size());
}

// --- verify ---------------------------------------------------------------------------

void TestTool::verify_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a pattern the standard output (or error, for failures) must match

    const QString authentic = corpusDir + QLatin1String("/ueman__passkit/Coupon.pkpass");
    const QString changed = corpusDir + QLatin1String("/ueman__passkit/generic_with_invalid_checksum.pkpass");
    const QString unsigned_ = examplesDir + QLatin1String("/coupon.pkpass");
    const QString anchor = QStringLiteral(TESSERA_SOURCE_DIR "/src/certificates/apple-root-ca.pem");
    const QString verify = QStringLiteral("verify");

    QTest::newRow("authentic") << QStringList{verify, authentic} << 0
                               << QStringLiteral("^Verdict: +authentic\n(.|\n)*Signature: +valid \\(SHA-1\\)");
    QTest::newRow("changed file") << QStringList{verify, changed} << 3
                                  << QStringLiteral("^Verdict: +not authentic: the manifest does not match(.|\n)*Changed: +pass.json\n");
    QTest::newRow("unsigned sample") << QStringList{verify, unsigned_} << 3 << QStringLiteral("no manifest.json");
    QTest::newRow("json") << QStringList{verify, QStringLiteral("--json"), changed} << 3
                          << QStringLiteral("\"firstFailure\": \"ManifestMismatched\"(.|\n)*\"mismatchedEntries\": \\[\n +\"pass.json\"");
    QTest::newRow("extra anchor") << QStringList{verify, QStringLiteral("--trust"), anchor, authentic} << 0
                                  << QStringLiteral("Trusted: +yes");
    QTest::newRow("unreadable trust file") << QStringList{verify, QStringLiteral("--trust"), QStringLiteral("/nonexistent.pem"), authentic}
                                           << 1 << QStringLiteral("^tessera: /nonexistent.pem: cannot be read\n$");
    QTest::newRow("trust file without certificate") << QStringList{verify, QStringLiteral("--trust"), changed, authentic}
                                                    << 1 << QStringLiteral("holds no certificate");
    QTest::newRow("not a package") << QStringList{verify, anchor} << 1 << QStringLiteral("^tessera: ");
    QTest::newRow("no file") << QStringList{verify} << 2 << QStringLiteral("verify needs a file");
    QTest::newRow("--json on show") << QStringList{QStringLiteral("show"), QStringLiteral("--json"), authentic} << 2
                                    << QStringLiteral("belong to the verify command");
    QTest::newRow("show says authentic") << QStringList{QStringLiteral("show"), authentic} << 0 << QStringLiteral("\nAuthentic: +yes\n");
    QTest::newRow("show says why not") << QStringList{QStringLiteral("show"), changed} << 0
                                       << QStringLiteral("\nAuthentic: +no, the manifest does not match the files \\(changed: pass.json\\)\n");
}

void TestTool::verify()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    if (!QFileInfo(corpusDir).isDir())
        QSKIP("no corpus of real packages (set TESSERA_CORPUS_DIR)");

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QString text = exitCode == 1 || exitCode == 2 ? run.errText() : run.outText();
    QVERIFY2(QRegularExpression(output).match(text).hasMatch(), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
