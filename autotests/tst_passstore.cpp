// SPDX-License-Identifier: MIT
// The pass store on real SQLite files: adding, replacing and refusing packages, their exact
// bytes, the index's entries, and the files and folders it will not use.

#include "packagebuilder.h"
#include "sqlfile.h"
#include "testauthority.h"
#include "testfiles.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tessera;
using namespace TesseraTest;

// Runs PassStore against real files: init() opens the shared m_store on a new temporary folder,
// and a test feeds it packages and checks what comes back. The helpers build those packages so
// that the serial number decides the identity and the version text changes the bytes. Results are
// checked from three sides: the store's own answers and last error, a second PassStore on the same
// folder, and plain SQL on passes.sqlite. Tests that alter a store's database by SQL close the
// store first and open it again afterwards. The two metatype declarations let the error enums
// travel through the columns of data-driven tests.
Q_DECLARE_METATYPE(PassStore::Error)
Q_DECLARE_METATYPE(PassReader::Error)

namespace {

// identity() writes these two values into the passes, and initTestCase() issues the signing
// certificates for the same two, so a signed package and its signer agree. Change them here, not
// in one of the places.
const QString passTypeIdentifier = QStringLiteral("pass.com.example.store");
const QString teamIdentifier = QStringLiteral("TEAMSTORE1");

QJsonObject identity(const QString &serialNumber)
{
    QJsonObject members{ { QStringLiteral("passTypeIdentifier"), passTypeIdentifier },
                         { QStringLiteral("teamIdentifier"), teamIdentifier },
                         { QStringLiteral("organizationName"), QStringLiteral("Example Rail") },
                         { QStringLiteral("description"), QStringLiteral("A ticket") } };
    // A null string, as QString() gives, leaves the member out altogether; that is how the tests
    // make a pass without a serial number. An empty but non-null string would still be written.
    if (!serialNumber.isNull())
        members.insert(QStringLiteral("serialNumber"), serialNumber);
    return members;
}

// A package of the identity (serialNumber); @p version changes its bytes, not its identity.
QByteArray package(const QString &serialNumber, int version = 1,
                   const QJsonObject &members = QJsonObject())
{
    QJsonObject passJson = identity(serialNumber);
    // The visible difference between versions: package("1", 2) carries the logo text "version 2",
    // which replacements() later reads back from the entry to see which version is current.
    passJson.insert(QStringLiteral("logoText"), QStringLiteral("version %1").arg(version));
    // Inserted last, so a member given by the caller wins over the same key from identity() or the
    // version text.
    for (auto it = members.begin(); it != members.end(); ++it)
        passJson.insert(it.key(), it.value());
    return PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"), passJson)).build();
}

// The first row of @p sql on the SQLite file @p fileName, through a connection of the test's own.
QVariantList firstRow(const QString &fileName, const QString &sql)
{
    // Stays empty when the file does not open, the statement fails or no row comes back. Callers
    // therefore compare the whole list or check its size before they index into it.
    QVariantList row;
    {
        // The connection has a name of its own, apart from the default one. The inner block
        // matters: the database and query objects must be gone before removeDatabase(), or Qt
        // warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("row"));
        db.setDatabaseName(fileName);
        QSqlQuery query(db);
        // The order counts: the statement can run only on an open connection, and a query stands
        // before its first row until next() is called.
        if (db.open() && query.exec(sql) && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("row"));
    return row;
}

// Builds the expected instants with seconds at zero, whatever the time zone of the machine running
// the tests.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

// Qt Test calls the private slots by name: initTestCase() once, init() before each test function
// and again before each data row, and a slot ending in _data to supply the rows of its namesake. A
// new test therefore needs a slot here, not a call somewhere.
class TestPassStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void addAndUnchanged();
    void refused_data();
    void refused();
    void replacements();
    void bytesKept();
    void bundle();
    void remove();
    void entryFields();
    void indexColumns();
    void damagedRecord();
    void verdicts_data();
    void verdicts();
    void unusableDatabase_data();
    void unusableDatabase();
    void unusableFolder_data();
    void unusableFolder();
    void notOpen();
    void generationSeesOtherStores();

private:
    // Assigning a new folder in init() deletes the previous one with its files. Declared before
    // m_store, so that at the end the store is destroyed first and the folder after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One object serves the whole run and is reopened for each test, so what a test leaves behind
    // in it, such as its last error, meets the next open().
    PassStore m_store;
    // Root and intermediate go to the verifier in verdicts(), the signer signs the manifest there.
    // They are issued once and not changed by the tests.
    TestCertificate m_root;
    TestCertificate m_intermediate;
    TestCertificate m_signer;
};

void TestPassStore::initTestCase()
{
    const SigningChain chain =
            issueSigningChain(QStringLiteral("Store Test"), passTypeIdentifier, teamIdentifier);
    m_root = chain.root;
    m_intermediate = chain.intermediate;
    m_signer = chain.signer;
}

// Every test starts with an empty store in a folder of its own.
void TestPassStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The previous test may have left the store open on its own folder; open() has to move it to
    // the new one without a close() in between. The folder "passes" does not exist yet, so open()
    // also has to create it.
    QVERIFY2(m_store.open(m_dir->filePath(QStringLiteral("passes"))),
             qPrintable(m_store.errorString()));
    // A successful open clears the last error. notOpen(), for one, leaves NotOpenError in m_store,
    // and without the reset the next test would start with it.
    QCOMPARE(m_store.error(), PassStore::NoError);
}

void TestPassStore::addAndUnchanged()
{
    const QByteArray bytes = package(QStringLiteral("1"));
    const PassStore::AddResult added = m_store.addData(bytes);
    QCOMPARE(added.outcome, PassStore::Added);
    // Numbers given to passes are positive, which leaves 0 free to mean "no pass" in a refused
    // result.
    QVERIFY(added.id > 0);
    QCOMPARE(added.error, PassStore::NoError);
    QVERIFY(added.errorString.isEmpty());
    const PassStoreEntry entry = m_store.entry(added.id);
    QVERIFY(entry.isValid());
    QCOMPARE(entry.addedAt(), entry.changedAt());
    QVERIFY(!entry.hasPreviousVersion());

    // The same bytes again write nothing: same number, same change time, same generation.
    const qint64 generation = m_store.generation();
    // Lets the clock move on by some milliseconds. Without the pause a change time wrongly written
    // again could equal the first one and go unnoticed.
    QTest::qWait(5);
    const PassStore::AddResult again = m_store.addData(bytes);
    QCOMPARE(again.outcome, PassStore::Unchanged);
    QCOMPARE(again.id, added.id);
    QCOMPARE(m_store.generation(), generation);
    // Compares the entry read before the second add with the one read now, so a rewritten field
    // would show.
    QCOMPARE(m_store.entry(added.id), entry);
    QCOMPARE(m_store.passes().size(), 1);

    // Another identity is another pass.
    const PassStore::AddResult other = m_store.addData(package(QStringLiteral("2")));
    QCOMPARE(other.outcome, PassStore::Added);
    QVERIFY(other.id != added.id);
    QCOMPARE(m_store.passes().size(), 2);
    // The lookup takes the pass type identifier and the serial number; the team identifier is not
    // asked for.
    QCOMPARE(m_store.find(passTypeIdentifier, QStringLiteral("2")).id(), other.id);
    // An identity that is not in the store gives an invalid entry instead of a neighbour's.
    QVERIFY(!m_store.find(passTypeIdentifier, QStringLiteral("3")).isValid());
    QVERIFY(m_store.checkIntegrity());
}

void TestPassStore::refused_data()
{
    // The reader error tells two kinds of refusal apart: a package the reader itself rejects, and
    // one it can read but the store will not take. A row without an error text only requires that
    // some text is given.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PassReader::Error>("readerError");
    QTest::addColumn<QString>("errorString");

    QTest::newRow("not a ZIP archive") << QByteArray("not a package") << PassReader::NotZipArchiveError
                                       << QStringLiteral("not a ZIP archive");
    QTest::newRow("no pass.json")
            << PackageBuilder().addFile(QStringLiteral("icon.png"), pngImage(QSize(4, 4))).build()
            << PassReader::MissingPassJsonError << QString();
    // The reader accepts this package, hence NoError. The store refuses it all the same, because a
    // pass without a serial number has no complete identity to be filed under.
    QTest::newRow("no serial number") << package(QString()) << PassReader::NoError
                                      << QStringLiteral("the pass has no serialNumber");
    // Built by hand, since package() always writes the pass type identifier. The serial number
    // stays, so the missing type is the one reason for the refusal.
    QJsonObject noType = identity(QStringLiteral("1"));
    noType.remove(QStringLiteral("passTypeIdentifier"));
    QTest::newRow("no pass type identifier")
            << PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("coupon"), noType)).build()
            << PassReader::NoError << QStringLiteral("the pass has no passTypeIdentifier");
    // Zero bytes are reported like any other data that is no archive, not as a special case.
    QTest::newRow("empty") << QByteArray() << PassReader::NotZipArchiveError << QString();
}

void TestPassStore::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PassReader::Error, readerError);
    QFETCH(QString, errorString);

    // Read before the attempt, so that the last line can show that a refusal commits nothing.
    const qint64 generation = m_store.generation();
    const PassStore::AddResult result = m_store.addData(bytes);
    QCOMPARE(result.outcome, PassStore::Refused);
    QCOMPARE(result.id, 0);
    QCOMPARE(result.error, PassStore::InvalidPassError);
    QCOMPARE(result.readerError, readerError);
    QVERIFY(!result.errorString.isEmpty());
    if (!errorString.isEmpty())
        QCOMPARE(result.errorString, errorString);
    // The error is told twice, in the result and as the store's last error, and the two must
    // agree: a caller may look at either.
    QCOMPARE(m_store.error(), PassStore::InvalidPassError);
    QCOMPARE(m_store.errorString(), result.errorString);
    QVERIFY(m_store.passes().isEmpty());
    QCOMPARE(m_store.generation(), generation);
}

// One identity, other bytes: the version replaced is kept until the next replacement.
void TestPassStore::replacements()
{
    // Same serial number, so the same identity; the logo texts "version 1" to "version 3" make the
    // bytes differ.
    const QByteArray a = package(QStringLiteral("1"), 1);
    const QByteArray b = package(QStringLiteral("1"), 2);
    const QByteArray c = package(QStringLiteral("1"), 3);
    const qint64 id = m_store.addData(a).id;
    const QDateTime addedAt = m_store.entry(id).addedAt();

    QTest::qWait(5); // so that the change time moves
    const PassStore::AddResult replaced = m_store.addData(b);
    QCOMPARE(replaced.outcome, PassStore::Replaced);
    QCOMPARE(replaced.id, id);
    QCOMPARE(m_store.packageData(id), b);
    QCOMPARE(m_store.previousPackageData(id), a);
    PassStoreEntry entry = m_store.entry(id);
    QVERIFY(entry.hasPreviousVersion());
    // The entry describes the current version: after b replaced a, the listing fields come from b,
    // while the number and the time of adding stay those of the first add.
    QCOMPARE(entry.logoText(), QStringLiteral("version 2"));
    QCOMPARE(entry.addedAt(), addedAt);
    QVERIFY(entry.changedAt() > addedAt);
    QCOMPARE(m_store.passes().size(), 1);

    // The next replacement drops the oldest version, its row and its bytes.
    const QString fileName = m_store.directory() + QLatin1String("/passes.sqlite");
    // Two counts in one row, so that firstRow() can fetch both. The store holds a single pass
    // here, and the totals are therefore the totals of that pass.
    const QString countVersions = QStringLiteral(
            "SELECT (SELECT count(*) FROM versions), (SELECT count(*) FROM packages)");
    QCOMPARE(m_store.addData(c).outcome, PassStore::Replaced);
    QCOMPARE(m_store.packageData(id), c);
    QCOMPARE(m_store.previousPackageData(id), b);
    // Three versions were added and two remain, c as the current one and b as the previous one. A
    // count of 3 would mean that a was left behind in a table.
    QCOMPARE(firstRow(fileName, countVersions), (QVariantList{ 2, 2 }));

    // Restoring undoes the last replacement, once.
    QVERIFY2(m_store.restorePrevious(id), qPrintable(m_store.errorString()));
    QCOMPARE(m_store.packageData(id), b);
    // Asking for a previous version that is not there gives empty bytes and, for a pass that
    // exists, no error. restorePrevious() is stricter and reports NotFoundError in the same
    // situation.
    QVERIFY(m_store.previousPackageData(id).isEmpty());
    QCOMPARE(m_store.error(), PassStore::NoError);
    entry = m_store.entry(id);
    QVERIFY(!entry.hasPreviousVersion());
    QCOMPARE(entry.logoText(), QStringLiteral("version 2"));
    // The digest must follow the restored bytes. If it still belonged to c, adding b again could
    // not be recognised as unchanged by it.
    QCOMPARE(entry.sha256(), QCryptographicHash::hash(b, QCryptographicHash::Sha256));
    // Restoring does not swap the two versions: c is deleted and b alone remains, so the counts
    // drop from 2 and 2 to 1 and 1.
    QCOMPARE(firstRow(fileName, countVersions), (QVariantList{ 1, 1 }));
    QVERIFY(!m_store.restorePrevious(id));
    QCOMPARE(m_store.error(), PassStore::NotFoundError);
    // A pass without a previous version and a number that was never given out end in the same
    // error.
    QVERIFY(!m_store.restorePrevious(id + 100));
    QCOMPARE(m_store.error(), PassStore::NotFoundError);

    // The version dropped by restoring is a new version when it comes again.
    QCOMPARE(m_store.addData(c).outcome, PassStore::Replaced);
    // The restored b was the current version, so it moves to the previous place when c is added
    // once more.
    QCOMPARE(m_store.previousPackageData(id), b);
    QVERIFY(m_store.checkIntegrity());
}

void TestPassStore::bytesKept()
{
    // Stored, not deflated, with noise: any change to the bytes would show.
    const QByteArray bytes = PackageBuilder()
                                     .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"),
                                                                  identity(QStringLiteral("7"))))
                                     .addFile(QStringLiteral("strip.png"), randomBytes(300000, 7),
                                              PackageBuilder::Stored)
                                     .build();
    const QString source = m_dir->filePath(QStringLiteral("source.pkpass"));
    QVERIFY(writeFile(source, bytes));
    const PassStore::AddResult added = m_store.addFile(source);
    QCOMPARE(added.outcome, PassStore::Added);
    QCOMPARE(m_store.packageData(added.id), bytes);
    // The cast is needed because QCOMPARE wants the same type on both sides, and size() of a byte
    // array is not a qint64 on every platform and Qt version.
    QCOMPARE(m_store.entry(added.id).size(), qint64(bytes.size()));
    QCOMPARE(m_store.entry(added.id).sha256(),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));

    // An existing file is replaced whole.
    const QString target = m_dir->filePath(QStringLiteral("exported.pkpass"));
    // The old content is 1,000,000 bytes, well above the roughly 300,000 of the package. An export
    // that wrote over the start without cutting the rest would leave a tail of x and fail the
    // comparison.
    QVERIFY(writeFile(target, QByteArray(1000000, 'x')));
    QVERIFY2(m_store.exportTo(added.id, target), qPrintable(m_store.errorString()));
    QCOMPARE(readFile(target), bytes);

    // The caller owns the Pass that pass() returns, hence the unique_ptr.
    const std::unique_ptr<Pass> pass(m_store.pass(added.id));
    QVERIFY(pass);
    QCOMPARE(pass->serialNumber(), QStringLiteral("7"));
    QCOMPARE(pass->rawData(), bytes);

    // The number is unknown, and the target already exists. The export must fail before it touches
    // the file, which the comparison after it confirms.
    QVERIFY(!m_store.exportTo(added.id + 1, target));
    QCOMPARE(m_store.error(), PassStore::NotFoundError);
    QCOMPARE(readFile(target), bytes);
    // Exporting does not create missing folders; it reports FileError.
    QVERIFY(!m_store.exportTo(added.id, m_dir->filePath(QStringLiteral("no/such/folder/x.pkpass"))));
    QCOMPARE(m_store.error(), PassStore::FileError);
    QVERIFY(!m_store.pass(added.id + 1));
    QCOMPARE(m_store.error(), PassStore::NotFoundError);

    // A path that cannot be read as a file, whether missing or a folder, is a FileError.
    // InvalidPassError is kept for content that was judged and refused.
    QCOMPARE(m_store.addFile(m_dir->filePath(QStringLiteral("missing.pkpass"))).error,
             PassStore::FileError);
    QCOMPARE(m_store.addFile(m_dir->path()).error, PassStore::FileError);

    // Larger than a package may be: refused before it is read (a sparse file, quick to make).
    const QString huge = m_dir->filePath(QStringLiteral("huge.pkpass"));
    QFile hugeFile(huge);
    // One byte over the limit: 64 * 1024 * 1024 + 1 = 67,108,865. resize() sets the length without
    // writing the content.
    QVERIFY(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(64 * 1024 * 1024 + 1));
    hugeFile.close();
    const PassStore::AddResult tooLarge = m_store.addFile(huge);
    // The size is a fault of the package and not of the file access, so the error is
    // InvalidPassError.
    QCOMPARE(tooLarge.error, PassStore::InvalidPassError);
    QCOMPARE(tooLarge.errorString, QStringLiteral("the package is larger than 64 MiB"));
}

// Each member its own transaction: a broken member is refused, the others are added.
void TestPassStore::bundle()
{
    const QByteArray first = package(QStringLiteral("1"));
    const QByteArray second = package(QStringLiteral("2"));
    // The good members stand first and last, with two differently broken ones between them. If a
    // refusal stopped the run or undid earlier work, one of the good ones would be missing.
    const QByteArray bundle = PackageBuilder()
                                      .addFile(QStringLiteral("first.pkpass"), first)
                                      .addFile(QStringLiteral("broken.pkpass"), "no package")
                                      .addFile(QStringLiteral("noserial.pkpass"), package(QString()))
                                      .addFile(QStringLiteral("second.pkpass"), second)
                                      .build();
    const QVector<PassStore::AddResult> results = m_store.addBundleData(bundle);
    // One result for each member, refused ones included, in the order of the archive. The member
    // name ties a result to its file.
    QCOMPARE(results.size(), 4);
    QCOMPARE(results.at(0).outcome, PassStore::Added);
    QCOMPARE(results.at(0).memberName, QStringLiteral("first.pkpass"));
    QCOMPARE(results.at(1).outcome, PassStore::Refused);
    QCOMPARE(results.at(1).memberName, QStringLiteral("broken.pkpass"));
    QCOMPARE(results.at(1).error, PassStore::InvalidPassError);
    QCOMPARE(results.at(1).readerError, PassReader::NotZipArchiveError);
    QCOMPARE(results.at(2).outcome, PassStore::Refused);
    QCOMPARE(results.at(2).memberName, QStringLiteral("noserial.pkpass"));
    QCOMPARE(results.at(2).errorString, QStringLiteral("the pass has no serialNumber"));
    QCOMPARE(results.at(3).outcome, PassStore::Added);
    QCOMPARE(results.at(3).memberName, QStringLiteral("second.pkpass"));
    QCOMPARE(m_store.packageData(results.at(0).id), first);
    QCOMPARE(m_store.packageData(results.at(3).id), second);
    QCOMPARE(m_store.passes().size(), 2);

    // Again: the members are there already.
    const QString fileName = m_dir->filePath(QStringLiteral("trip.pkpasses"));
    QVERIFY(writeFile(fileName, bundle));
    // The same bundle, this time read from a file: a member whose bytes are already stored counts
    // as Unchanged, just as with addData().
    const QVector<PassStore::AddResult> again = m_store.addBundleFile(fileName);
    QCOMPARE(again.size(), 4);
    QCOMPARE(again.at(0).outcome, PassStore::Unchanged);
    QCOMPARE(again.at(3).outcome, PassStore::Unchanged);

    // Data that is no bundle has no members to report on, yet the list is not empty: it holds one
    // refused result that carries the error. Callers, like the check of the missing file below,
    // can rely on first().
    const QVector<PassStore::AddResult> notBundle = m_store.addBundleData("not a bundle");
    QCOMPARE(notBundle.size(), 1);
    QCOMPARE(notBundle.first().outcome, PassStore::Refused);
    QCOMPARE(notBundle.first().error, PassStore::InvalidBundleError);
    QCOMPARE(m_store.error(), PassStore::InvalidBundleError);
    QCOMPARE(m_store.addBundleFile(m_dir->filePath(QStringLiteral("missing.pkpasses"))).first().error,
             PassStore::FileError);
}

void TestPassStore::remove()
{
    const QByteArray a = package(QStringLiteral("1"), 1);
    const qint64 id = m_store.addData(a).id;
    // Gives the pass a previous version, so that removing it has two versions and two packages to
    // clear away.
    QCOMPARE(m_store.addData(package(QStringLiteral("1"), 2)).outcome, PassStore::Replaced);
    const qint64 kept = m_store.addData(package(QStringLiteral("2"))).id;

    QVERIFY2(m_store.remove(id), qPrintable(m_store.errorString()));
    QVERIFY(!m_store.entry(id).isValid());
    // entry() itself sets this error for a number that is not there, in addition to returning an
    // invalid entry.
    QCOMPARE(m_store.error(), PassStore::NotFoundError);
    QVERIFY(m_store.packageData(id).isEmpty());
    QVERIFY(m_store.previousPackageData(id).isEmpty());
    QVERIFY(!m_store.find(passTypeIdentifier, QStringLiteral("1")).isValid());
    QCOMPARE(m_store.passes().size(), 1);
    QCOMPARE(m_store.passes().first().id(), kept);
    QVERIFY(!m_store.remove(id));
    QCOMPARE(m_store.error(), PassStore::NotFoundError);

    // Added again, it is a new pass: numbers are not reused.
    const PassStore::AddResult again = m_store.addData(a);
    QCOMPARE(again.outcome, PassStore::Added);
    // The new number is above the highest one given so far, so a number still held by a caller
    // cannot come to mean another pass.
    QVERIFY(again.id > kept);
    QVERIFY(!m_store.entry(again.id).hasPreviousVersion());

    // No version or package of the removed pass stays behind.
    m_store.close();
    const QString fileName = m_dir->filePath(QStringLiteral("passes/passes.sqlite"));
    {
        QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(fileName);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT (SELECT count(*) FROM versions), "
                                          "(SELECT count(*) FROM packages)")));
        QVERIFY(query.next());
        // Two passes are left, "2" and the one added again, with one version each. Had the two
        // versions of the removed pass stayed behind, the count would be 4.
        QCOMPARE(query.value(0).toInt(), 2);
        QCOMPARE(query.value(1).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
}

// What the index keeps of a pass reads back the same from another store on the folder.
void TestPassStore::entryFields()
{
    // Some values carry time zone offsets and some list items are incomplete on purpose: one
    // relevant date is no date, and one location has no longitude. Both must be left out without
    // costing the pass or the items beside them.
    const QJsonObject members{
        { QStringLiteral("relevantDate"), QStringLiteral("2025-03-01T10:00+01:00") },
        { QStringLiteral("expirationDate"), QStringLiteral("2025-03-02T00:00:00Z") },
        { QStringLiteral("relevantDates"),
          QJsonArray{ QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-03-01T08:30Z") } },
                      QJsonObject{
                              { QStringLiteral("startDate"), QStringLiteral("2025-03-01T12:00+02:00") },
                              { QStringLiteral("endDate"), QStringLiteral("2025-03-01T14:00+02:00") } },
                      QJsonObject{ { QStringLiteral("date"), QStringLiteral("tomorrow") } } } },
        { QStringLiteral("locations"),
          QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 52.525 },
                                   { QStringLiteral("longitude"), 13.369 },
                                   { QStringLiteral("altitude"), 34.5 },
                                   { QStringLiteral("relevantText"), QStringLiteral("Platform 4") } },
                      QJsonObject{ { QStringLiteral("latitude"), 1.0 } }, // no longitude: left out
                      QJsonObject{ { QStringLiteral("latitude"), -33.9 },
                                   { QStringLiteral("longitude"), 151.2 } } } },
        { QStringLiteral("maxDistance"), 250 },
        { QStringLiteral("voided"), true },
        { QStringLiteral("groupingIdentifier"), QStringLiteral("trip-42") },
        { QStringLiteral("logoText"), QStringLiteral("Rail") },
    };
    QJsonObject passJson = identity(QStringLiteral("E1"));
    for (auto it = members.begin(); it != members.end(); ++it)
        passJson.insert(it.key(), it.value());
    const QByteArray bytes =
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("boardingPass"), passJson)).build();
    const qint64 id = m_store.addData(bytes).id;
    // A second pass without any of the optional dates, places or flags, to see what the entry says
    // when they are absent.
    const qint64 plain = m_store.addData(package(QStringLiteral("E2"))).id;

    PassStore other;
    QVERIFY(other.open(m_store.directory()));
    const PassStoreEntry entry = other.entry(id);
    // The other store has only the files to go by, so a value that lived just in the memory of
    // m_store would differ here.
    QCOMPARE(entry, m_store.entry(id));
    QCOMPARE(entry.id(), id);
    QCOMPARE(entry.passTypeIdentifier(), passTypeIdentifier);
    QCOMPARE(entry.serialNumber(), QStringLiteral("E1"));
    QCOMPARE(entry.teamIdentifier(), teamIdentifier);
    QCOMPARE(entry.type(), Pass::BoardingPass);
    QCOMPARE(entry.organizationName(), QStringLiteral("Example Rail"));
    QCOMPARE(entry.description(), QStringLiteral("A ticket"));
    QCOMPARE(entry.logoText(), QStringLiteral("Rail"));
    // 10:00 at +01:00 is 09:00 UTC.
    QCOMPARE(entry.relevantDate(), utc(2025, 3, 1, 9, 0));
    // Checked apart, because QDateTime compares instants: a local time for the same moment would
    // pass the comparison above.
    QCOMPARE(entry.relevantDate().timeSpec(), Qt::UTC);
    QCOMPARE(entry.expirationDate(), utc(2025, 3, 2, 0, 0));
    // The expiry moment itself already counts as expired: at 00:00 on 2 March the pass is expired,
    // at 23:59 the day before it is not.
    QVERIFY(entry.isExpired(utc(2025, 3, 2, 0, 0)));
    QVERIFY(!entry.isExpired(utc(2025, 3, 1, 23, 59)));
    // Two of the three items remain, in their order. 08:30Z is kept as it is, the interval 12:00
    // to 14:00 at +02:00 becomes 10:00 to 12:00 UTC, and "tomorrow" is dropped.
    QCOMPARE(entry.relevantDates(),
             (QVector<RelevantDate>{ RelevantDate(utc(2025, 3, 1, 8, 30)),
                                     RelevantDate(utc(2025, 3, 1, 10, 0), utc(2025, 3, 1, 12, 0)) }));
    const std::unique_ptr<Pass> pass(m_store.pass(id));
    QVERIFY(pass);
    // The index and the pass parsed from the package must give equal values, so that a listing and
    // an opened pass do not contradict each other.
    QCOMPARE(entry.relevantDates().first(), pass->relevantDates().first());
    // The second location has neither altitude nor text and must equal one made from the two
    // coordinates alone; absent values may not come back as zero or as an empty text that counts
    // as set.
    QCOMPARE(entry.locations(),
             (QVector<Location>{ Location(52.525, 13.369, 34.5, QStringLiteral("Platform 4")),
                                 Location(-33.9, 151.2) }));
    QCOMPARE(entry.locations().first(), pass->locations().first());
    QCOMPARE(entry.maximumDistance(), 250);
    QVERIFY(entry.isVoided());
    QCOMPARE(entry.groupingIdentifier(), QStringLiteral("trip-42"));
    QCOMPARE(entry.size(), qint64(bytes.size()));
    QVERIFY(entry.addedAt().isValid());
    QCOMPARE(entry.addedAt().timeSpec(), Qt::UTC);
    // A minute of tolerance in either direction leaves room for a slow machine and still catches a
    // time stored with the wrong zone offset or unit.
    QVERIFY(qAbs(entry.addedAt().secsTo(QDateTime::currentDateTimeUtc())) < 60);

    const PassStoreEntry bare = other.entry(plain);
    QVERIFY(!bare.relevantDate().isValid());
    QVERIFY(!bare.expirationDate().isValid());
    // Without an expiration date a pass does not expire, whatever the current time.
    QVERIFY(!bare.isExpired());
    QVERIFY(bare.relevantDates().isEmpty());
    QVERIFY(bare.locations().isEmpty());
    QCOMPARE(bare.maximumDistance(), 0); // absent, not the reader's default
    QVERIFY(!bare.isVoided());
    QCOMPARE(bare.type(), Pass::Generic);
}

// The columns hold the entry's values for queries and tools: UTC milliseconds, NULL when
// absent, compact JSON.
void TestPassStore::indexColumns()
{
    const QByteArray bytes =
            package(QStringLiteral("1"), 1,
                    { { QStringLiteral("relevantDate"), QStringLiteral("2025-03-01T10:00+01:00") },
                      { QStringLiteral("locations"),
                        QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 52.5 },
                                                 { QStringLiteral("longitude"), 13.25 } } } } });
    const qint64 id = m_store.addData(bytes).id;
    // The join goes through current_version, the column that says which row of versions is in
    // force for a pass.
    const QVariantList row = firstRow(
            m_store.directory() + QLatin1String("/passes.sqlite"),
            QStringLiteral(
                    "SELECT v.relevant_date, v.expiration_date, v.locations, v.relevant_dates, "
                    "v.size, v.sha256, p.serial_number FROM passes p JOIN versions v ON "
                    "v.id = p.current_version WHERE p.id = %1")
                    .arg(id));
    // firstRow() returns an empty list on failure; this check stops the test before at() would go
    // out of range.
    QCOMPARE(row.size(), 7);
    QCOMPARE(row.at(0).toLongLong(), utc(2025, 3, 1, 9, 0).toMSecsSinceEpoch());
    QVERIFY(row.at(1).isNull());
    // Latitude is stored under "a" and longitude under "o"; an altitude or text that the pass does
    // not have is not written. 52.5 and 13.25 are exact in binary, so their text form is certain.
    QCOMPARE(row.at(2).toString(), QStringLiteral("[{\"a\":52.5,\"o\":13.25}]"));
    // The single relevantDate has its own column and does not spill into this one. A missing list
    // is NULL, not an empty JSON array.
    QVERIFY(row.at(3).isNull());
    QCOMPARE(row.at(4).toLongLong(), qint64(bytes.size()));
    // The column holds the raw digest bytes, not their hexadecimal text.
    QCOMPARE(row.at(5).toByteArray(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    QCOMPARE(row.at(6).toString(), QStringLiteral("1"));
}

// A damaged listing record is read within its bounds; the pass keeps its number and bytes.
void TestPassStore::damagedRecord()
{
    const QByteArray bytes = package(QStringLiteral("1"));
    const qint64 id = m_store.addData(bytes).id;
    QCOMPARE(m_store.addData(package(QStringLiteral("2"))).outcome, PassStore::Added);
    // The record is changed through another connection, so the store is closed and opened again;
    // what it reads afterwards comes from the file.
    m_store.close();
    // A text that claims more bytes than the record has.
    QVERIFY(runSql(m_dir->filePath(QStringLiteral("passes/passes.sqlite")),
                   { QStringLiteral("UPDATE versions SET listing = x'01ffffff7f41' WHERE id = "
                                    "(SELECT current_version FROM passes WHERE id = %1)")
                             .arg(id) }));
    // One damaged record does not keep the store from opening.
    QVERIFY(m_store.open(m_dir->filePath(QStringLiteral("passes"))));
    const PassStoreEntry damaged = m_store.entry(id);
    // The entry stays valid because the pass is still there under its number; just the fields that
    // the record held are empty.
    QVERIFY(damaged.isValid());
    QVERIFY(damaged.passTypeIdentifier().isEmpty());
    QCOMPARE(m_store.passes().size(), 2);
    QCOMPARE(m_store.packageData(id), bytes);
    // The damaged pass can still be removed by its number, which leaves the user a way to get rid
    // of it.
    QVERIFY(m_store.remove(id));
}

void TestPassStore::verdicts_data()
{
    QTest::addColumn<bool>("signedPackage");
    QTest::addColumn<bool>("trusted"); // the store's verifier knows the test authority
    QTest::addColumn<bool>("authentic");
    QTest::addColumn<VerificationResult::Failure>("failure");

    // The first two rows use the same kind of signed package and differ only in what the verifier
    // knows, so the second isolates the unknown authority. The third has a verifier that knows the
    // authority and fails for want of a manifest.
    QTest::newRow("signed, trusted") << true << true << true << VerificationResult::NoFailure;
    QTest::newRow("signed, unknown authority")
            << true << false << false << VerificationResult::UntrustedSigner;
    QTest::newRow("unsigned") << false << true << false << VerificationResult::ManifestMissing;
}

// Judged once when added, with the store's verifier; the verdict stays in the index.
void TestPassStore::verdicts()
{
    QFETCH(bool, signedPackage);
    QFETCH(bool, trusted);
    QFETCH(bool, authentic);
    QFETCH(VerificationResult::Failure, failure);

    // Serialised once and used for both the archive and the manifest. The manifest lists digests
    // of the exact bytes, so a second, differently formatted copy would not match.
    const QByteArray passJson =
            QJsonDocument(passJsonOfStyle(QStringLiteral("storeCard"), identity(QStringLiteral("V"))))
                    .toJson(QJsonDocument::Compact);
    const QVector<QPair<QString, QByteArray>> files{ { QStringLiteral("pass.json"), passJson } };
    PackageBuilder builder;
    builder.addFile(QStringLiteral("pass.json"), passJson);
    if (signedPackage) {
        const QByteArray manifest = manifestFor(files);
        builder.addFile(QStringLiteral("manifest.json"), manifest);
        // The signature covers the manifest bytes, and through the digests in them the other
        // files. The same byte array must therefore be added and signed.
        builder.addFile(QStringLiteral("signature"),
                        signManifest(manifest, m_signer, SignatureRequest()));
    }
    // Left as constructed, the verifier does not know the test root; that is the case of the
    // unknown authority.
    PassVerifier verifier;
    if (trusted) {
        QVERIFY(verifier.setTrustAnchors(m_root.pem()));
        QVERIFY(verifier.setIntermediates(m_intermediate.pem()));
    }
    // Has to come before addData(), since the verdict is formed while adding. A verifier set later
    // would not be the one that judged this package.
    m_store.setVerifier(verifier);
    QCOMPARE(m_store.verifier().trustAnchorCount(), verifier.trustAnchorCount());

    const qint64 id = m_store.addData(builder.build()).id;
    PassStore other; // with the built-in anchors: what it reads is the verdict kept
    QVERIFY(other.open(m_store.directory()));
    const PassStoreEntry entry = other.entry(id);
    QCOMPARE(entry.isAuthentic(), authentic);
    QCOMPARE(entry.verificationFailure(), failure);
    // An explanation is there exactly when the pass is not authentic: both sides are true or both
    // are false.
    QCOMPARE(entry.verificationText().isEmpty(), authentic);
}

void TestPassStore::unusableDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PassStore::Error>("error");
    QTest::addColumn<QString>("errorString");

    QTest::newRow("not a database") << QStringLiteral("noise") << PassStore::DamagedError << QString();
    QTest::newRow("another program's database")
            << QStringLiteral("foreign") << PassStore::DamagedError
            << QStringLiteral(
                       "the file passes.sqlite is another program's database, not a pass store");
    // The 99 is the user_version that unusableDatabase() writes into the file; the message has to
    // name it next to the highest schema the library reads.
    QTest::newRow("a newer version")
            << QStringLiteral("future") << PassStore::FutureVersionError
            << QStringLiteral("the pass store was written by a newer version "
                              "(schema 99; this library reads up to 2)");
}

// A file the store does not read is an error, and is left byte for byte as it was.
void TestPassStore::unusableDatabase()
{
    QFETCH(QString, kind);
    QFETCH(PassStore::Error, error);
    QFETCH(QString, errorString);

    // A folder beside the one m_store has open, so that the two stores do not meet.
    const QString folder = m_dir->filePath(QStringLiteral("other"));
    const QString fileName = folder + QLatin1String("/passes.sqlite");
    QVERIFY(QDir().mkpath(folder));
    if (kind == QLatin1String("noise")) {
        QVERIFY(writeFile(fileName, randomBytes(8192, 3)));
    } else if (kind == QLatin1String("foreign")) {
        // A sound SQLite file with a foreign table: it opens as a database, and the store has to
        // recognise from its contents that it is not its own.
        QVERIFY(runSql(fileName,
                       { QStringLiteral("CREATE TABLE notes (text TEXT)"),
                         QStringLiteral("INSERT INTO notes VALUES ('mine')") }));
    } else {
        // A genuine store with one pass, in which just the version number is raised afterwards.
        // The refusal can then have no other cause than the version.
        PassStore store;
        QVERIFY(store.open(folder));
        QCOMPARE(store.addData(package(QStringLiteral("1"))).outcome, PassStore::Added);
        store.close();
        QVERIFY(runSql(fileName, { QStringLiteral("PRAGMA user_version = 99") }));
    }
    const QByteArray before = readFile(fileName);
    // Guards the comparison at the end: if the file had not been made, or could not be read, two
    // empty arrays would be equal and prove nothing.
    QVERIFY(!before.isEmpty());

    PassStore store;
    QVERIFY(!store.open(folder));
    QCOMPARE(store.error(), error);
    QVERIFY(!store.errorString().isEmpty());
    if (!errorString.isEmpty())
        QCOMPARE(store.errorString(), errorString);
    // A failed open leaves the store closed and without a directory, and a later add is answered
    // with NotOpenError instead of reaching the file.
    QVERIFY(!store.isOpen());
    QVERIFY(store.directory().isEmpty());
    QCOMPARE(store.addData(package(QStringLiteral("2"))).error, PassStore::NotOpenError);
    // Closing a store that did not open is allowed. The file is read after it, so a write made on
    // closing would show as well.
    store.close();
    QCOMPARE(readFile(fileName), before);
}

void TestPassStore::unusableFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("under a regular file") << QStringLiteral("file");
    QTest::newRow("read-only folder") << QStringLiteral("readOnly");
}

void TestPassStore::unusableFolder()
{
    QFETCH(QString, kind);
    QString folder;
    // A path below a regular file cannot be created as a folder, whatever the permissions.
    if (kind == QLatin1String("file")) {
        const QString file = m_dir->filePath(QStringLiteral("plain"));
        QVERIFY(writeFile(file, "x"));
        folder = file + QLatin1String("/passes");
    } else {
        // Permission bits do not hold root back, so the read-only case would open normally and
        // fail the test.
        if (geteuid() == 0)
            QSKIP("root writes to any folder, whatever its permissions");
        folder = m_dir->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // 0500 lets the owner list and enter the folder but not create files in it, so the folder
        // exists and the database still cannot be made.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }
    PassStore store;
    QVERIFY(!store.open(folder));
    QCOMPARE(store.error(), PassStore::DirectoryError);
    // The message must name the folder as the user would write it, with the separators of the
    // platform.
    QVERIFY(store.errorString().contains(QDir::toNativeSeparators(folder)));
    QVERIFY(!QFile::exists(folder + QLatin1String("/passes.sqlite")));
    // Gives the owner write access back before QTemporaryDir removes the tree.
    if (kind == QLatin1String("readOnly"))
        ::chmod(QFile::encodeName(folder).constData(), 0700);
}

void TestPassStore::notOpen()
{
    // Constructed and not opened: calls must answer with NotOpenError and empty values, and the
    // generation is 0.
    PassStore store;
    QVERIFY(!store.isOpen());
    QCOMPARE(store.addData(package(QStringLiteral("1"))).error, PassStore::NotOpenError);
    QCOMPARE(store.error(), PassStore::NotOpenError);
    QVERIFY(store.passes().isEmpty());
    QVERIFY(!store.remove(1));
    QCOMPARE(store.error(), PassStore::NotOpenError);
    QCOMPARE(store.generation(), 0);

    // Closing keeps the entries read.
    QCOMPARE(m_store.addData(package(QStringLiteral("1"))).outcome, PassStore::Added);
    // The entries are kept past close() on purpose. They must hold their own data, without
    // reaching back into the closed store.
    const QVector<PassStoreEntry> entries = m_store.passes();
    m_store.close();
    QVERIFY(!m_store.isOpen());
    QCOMPARE(entries.first().serialNumber(), QStringLiteral("1"));
    // An empty listing alone would look like an empty store; the error after it tells the two
    // apart.
    QVERIFY(m_store.passes().isEmpty());
    QCOMPARE(m_store.error(), PassStore::NotOpenError);
}

// Two stores on one folder, as two processes would have: each sees the other's commits.
void TestPassStore::generationSeesOtherStores()
{
    PassStore other;
    QVERIFY(other.open(m_store.directory()));
    // Read before the other store writes, so that m_store has an empty listing it could wrongly
    // hand out again later.
    QCOMPARE(m_store.passes().size(), 0);
    const qint64 before = m_store.generation();
    QCOMPARE(m_store.generation(), before); // asking changes nothing

    const qint64 id = other.addData(package(QStringLiteral("1"))).id;
    const qint64 afterAdd = m_store.generation();
    // Compared for difference only, since a changed value is all a caller needs to know that the
    // listing must be read again.
    QVERIFY(afterAdd != before);
    QCOMPARE(m_store.passes().size(), 1); // not the listing read before

    QVERIFY(other.remove(id));
    // A removal counts as a change too, even though the folder is back to no passes as at the
    // start.
    QVERIFY(m_store.generation() != afterAdd);
    QVERIFY(m_store.passes().isEmpty());

    // The store's own commits move its generation as well, so one comparison covers changes from
    // either side.
    const qint64 own = m_store.generation();
    QCOMPARE(m_store.addData(package(QStringLiteral("2"))).outcome, PassStore::Added);
    QVERIFY(m_store.generation() != own);
    // The other store added and removed a pass itself; now it must see the one that m_store
    // committed, and no trace of its own.
    QCOMPARE(other.passes().size(), 1);
}

// Starts the tests with a QCoreApplication, so they run without a display. The class with Q_OBJECT
// is defined in a .cpp file, which is why the generated moc code is included below it.
QTEST_GUILESS_MAIN(TestPassStore)
#include "tst_passstore.moc"
