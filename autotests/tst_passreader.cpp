// SPDX-License-Identifier: MIT
// PassReader: why a package did not open, as an error value and a sentence.

#include "messagecapture.h"
#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace Tessera;
using namespace TesseraTest;

// QTest stores column values in QVariants, and Qt 5 accepts an enum there only after this
// declaration. It has to stand outside any namespace and give the type's full name.
Q_DECLARE_METATYPE(Tessera::PassReader::Error)

namespace {

// The JSON goes in byte for byte and is not checked, so rows can pass malformed text as easily as
// sound text.
QByteArray packageWith(const QByteArray &passJson)
{
    return PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
}

} // namespace

// errors() takes its rows from errors_data() and loads each package twice, from memory and from
// disk. The other slots hold what a table row cannot: failures of the file itself, the repair
// flag, and one reader used several times over.
class TestPassReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void errors_data();
    void errors();
    void fileErrors();
    void repairedPassJson();
    void readerIsReusable();

private:
    // Holds the files that errors() and fileErrors() write, and removes them when the test object
    // goes.
    QTemporaryDir m_dir;
};

void TestPassReader::initTestCase()
{
    // A failure in initTestCase() keeps QTest from running the other slots, which would have
    // nowhere to write.
    QVERIFY(m_dir.isValid());
}

// Every cause of a failed load is its own value, read from bytes and from a file alike.
void TestPassReader::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PassReader::Error>("error");
    QTest::addColumn<QString>("errorString");

    // The damaged rows below are cut or patched from this archive, so each differs from the row
    // that loads by its one defect.
    const QByteArray sound = packageWith(R"({"generic":{}})");
    QTest::newRow("loads") << sound << PassReader::NoError << QString();
    QTest::newRow("not a ZIP archive: text")
            << QByteArray("hello, this is not a package at all") << PassReader::NotZipArchiveError
            << QStringLiteral("not a ZIP archive");
    QTest::newRow("not a ZIP archive: empty") << QByteArray() << PassReader::NotZipArchiveError
                                              << QStringLiteral("not a ZIP archive");
    QTest::newRow("damaged archive: truncated")
            << sound.left(sound.size() / 2) << PassReader::DamagedArchiveError
            << QStringLiteral("damaged ZIP archive");
    // The end record of a ZIP without a comment takes 22 bytes. With 10 gone its signature still
    // stands, but the record is too short to read.
    QTest::newRow("damaged archive: directory record cut off")
            << sound.chopped(10) << PassReader::DamagedArchiveError
            << QStringLiteral("damaged ZIP archive");
    QTest::newRow("damaged archive: pass.json fails its CRC")
            << patchEntry(sound, QStringLiteral("pass.json"), ZipField::Crc, 0x12345678)
            << PassReader::DamagedArchiveError
            << QStringLiteral("damaged ZIP archive: pass.json fails its checks");
    QTest::newRow("no pass.json") << PackageBuilder().addFile(QStringLiteral("icon.png"), "x").build()
                                  << PassReader::MissingPassJsonError
                                  << QStringLiteral("no pass.json in the package");
    QTest::newRow("no pass.json: only a directory of that name")
            << PackageBuilder().addDirectory(QStringLiteral("pass.json")).build()
            << PassReader::MissingPassJsonError << QStringLiteral("no pass.json in the package");
    // The entry really holds 14 bytes; only its stated size becomes 16777217, one above the bound.
    // The expected error shows that the bound is reported, not the mismatch between the sizes.
    const QByteArray stored =
            PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), R"({"generic":{}})", PackageBuilder::Stored)
                    .build();
    QTest::newRow("pass.json over the size bound")
            << patchEntry(stored, QStringLiteral("pass.json"), ZipField::UncompressedSize,
                          16 * 1024 * 1024 + 1)
            << PassReader::PassJsonTooLargeError << QStringLiteral("pass.json is larger than 16 MiB");
    // The string opens at byte 16 and the text ends after 29 bytes. The expected 30 is where
    // parsing gave up, not where the mistake begins.
    QTest::newRow("pass.json does not parse")
            << packageWith(R"({"generic":{"x":"unterminated)") << PassReader::InvalidJsonError
            << QStringLiteral("pass.json is not valid JSON: unterminated string at byte 30");
    // Bytes 13 and 14 are both commas, more than the repair tested in repairedPassJson() can mend.
    QTest::newRow("pass.json does not parse, even repaired")
            << packageWith(R"({"generic":{},,})") << PassReader::InvalidJsonError
            << QStringLiteral("pass.json is not valid JSON: unterminated object at byte 15");
    // An entry of zero bytes counts as present, so the error is about its JSON and not about a
    // missing pass.json.
    QTest::newRow("pass.json is empty")
            << packageWith("") << PassReader::InvalidJsonError
            << QStringLiteral("pass.json is not valid JSON: illegal value at byte 0");
    QTest::newRow("format version 2") << packageWith(R"({"formatVersion":2,"generic":{}})")
                                      << PassReader::UnsupportedVersionError
                                      << QStringLiteral("unsupported format version 2");
    // The largest signed 32-bit integer has to come back in the sentence unchanged, neither
    // wrapped nor rounded.
    QTest::newRow("format version 2147483647")
            << packageWith(R"({"formatVersion":2147483647,"coupon":{}})")
            << PassReader::UnsupportedVersionError
            << QStringLiteral("unsupported format version 2147483647");
    // The capital G is the point: style keys are matched by case, so "Generic" does not count as
    // "generic".
    QTest::newRow("no style key") << packageWith(R"({"formatVersion":1,"Generic":{}})")
                                  << PassReader::MissingStyleError
                                  << QStringLiteral(
                                             "pass.json names no pass style (boardingPass, coupon, "
                                             "eventTicket, generic or storeCard)");
}

void TestPassReader::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PassReader::Error, error);
    QFETCH(QString, errorString);

    // Each row writes a file named after itself, so "not a ZIP archive: text" becomes "not a ZIP
    // archive_ text". A row name must not contain a slash.
    const QString fileName = m_dir.filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(':'), QLatin1Char('_')));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    // Closing flushes the bytes to disk before readFile() opens the same path.
    file.close();

    MessageCapture capture;
    for (const bool fromFile : { false, true }) {
        // A new reader for each round, so that the second cannot pass on an error left by the
        // first.
        PassReader reader;
        QObject parent;
        // The pass has two owners here, the parent and the unique_ptr. Being declared after the
        // parent it is destroyed first, also when a check fails and returns early.
        const std::unique_ptr<Pass> pass(fromFile ? reader.readFile(fileName, &parent)
                                                  : reader.readData(bytes, &parent));
        QCOMPARE(bool(pass), error == PassReader::NoError);
        QCOMPARE(reader.error(), error);
        QCOMPARE(reader.errorString(), errorString);
        // A failed read must not leave a half-made child on the parent.
        QCOMPARE(parent.children().size(), pass ? 1 : 0);
        // Taken from the parent, the pass is left to the unique_ptr alone.
        if (pass)
            pass->setParent(nullptr);
    }
    // A reader of its own writes nothing to the log.
    QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
}

void TestPassReader::fileErrors()
{
    // One reader serves all four reads, so each failure has to replace the one before.
    PassReader reader;
    QVERIFY(!reader.readFile(m_dir.filePath(QStringLiteral("missing.pkpass"))));
    QCOMPARE(reader.error(), PassReader::FileError);
    QCOMPARE(reader.errorString(), QStringLiteral("no such file"));

    QVERIFY(!reader.readFile(m_dir.path()));
    QCOMPARE(reader.error(), PassReader::FileError);
    QCOMPARE(reader.errorString(), QStringLiteral("is a directory, not a pass package"));

    QVERIFY(!reader.readFile(QString()));
    QCOMPARE(reader.error(), PassReader::FileError);

    const QString locked = m_dir.filePath(QStringLiteral("locked.pkpass"));
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packageWith(R"({"generic":{}})"));
    file.close();
    // With write permission alone, opening the file for reading is refused.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    // QSKIP leaves the function, so this case stands last, after the checks that hold for root
    // too.
    if (geteuid() == 0)
        QSKIP("root reads files whatever their permissions");
    QVERIFY(!reader.readFile(locked));
    QCOMPARE(reader.error(), PassReader::FileError);
    QCOMPARE(reader.errorString(), QStringLiteral("permission denied"));
}

// A pass.json that parses only after its trailing commas go still opens, and says so.
void TestPassReader::repairedPassJson()
{
    PassReader reader;
    // Two trailing commas, one inside the inner object and one after it, so the repair has to work
    // at both depths.
    std::unique_ptr<Pass> pass(reader.readData(packageWith(R"({"generic":{"x":"7/22",},})")));
    QVERIFY(pass);
    QCOMPARE(reader.error(), PassReader::NoError);
    QVERIFY(reader.passJsonRepaired());

    // The same reader gets sound JSON next: the flag has to fall back to false.
    pass.reset(reader.readData(packageWith(R"({"generic":{}})")));
    QVERIFY(pass);
    QVERIFY(!reader.passJsonRepaired());
}

// error() and errorString() always describe the last read.
void TestPassReader::readerIsReusable()
{
    // Before its first read a reader already reports no error and an empty sentence.
    PassReader reader;
    QCOMPARE(reader.error(), PassReader::NoError);
    QVERIFY(reader.errorString().isEmpty());
    QVERIFY(!reader.readData(QByteArray("nothing")));
    QCOMPARE(reader.error(), PassReader::NotZipArchiveError);
    const std::unique_ptr<Pass> pass(reader.readData(packageWith(R"({"coupon":{}})")));
    QVERIFY(pass);
    QCOMPARE(pass->type(), Pass::Coupon);
    QCOMPARE(reader.error(), PassReader::NoError);
    QVERIFY(reader.errorString().isEmpty());
}

// Reading needs no window system, so the guiless main, with its QCoreApplication, is enough.
QTEST_GUILESS_MAIN(TestPassReader)

#include "tst_passreader.moc"
