// SPDX-License-Identifier: MIT
// Keeping a store's passes current: PassStoreUpdater against the test web service, on real
// SQLite files; the back-off, the kept changes and the migration of a layout-1 store.

#include "packagebuilder.h"
#include "storeupdates_p.h"
#include "sqlfile.h"
#include "testauthority.h"
#include "testwebserver.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/passstoreupdater.h>
#include <Tessera/passwebservice.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

// Tests that run a PassStoreUpdater against a local web server and then compare three things: the
// results it reports, the rows and packages in the store, and the requests the server received.
// The server and the signing certificates are made once and shared, while init() and cleanup()
// give each test a fresh store and updater. A network test adds a package to the store, puts
// another under the same serial number on the server, starts the updater and lets the event loop
// run until it is idle. The back-off and kept-change tests call the StoreUpdates functions
// directly, and the migration test reopens the fixture's folder with a store of its own.
Q_DECLARE_METATYPE(PassWebServiceReply::Error)

namespace {

// The signing chain is issued for this identifier and team, and package() writes the same two into
// pass.json, so a signed test package agrees with its certificate.
const QString passTypeIdentifier = QStringLiteral("pass.com.example.updates");
const QString teamIdentifier = QStringLiteral("TEAMUPDATE");
// Written into pass.json and also given to putPass(), so both sides hold the same token; updated()
// expects it in the Authorization header.
const QString token = QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc");

// How long a test waits for the updater; the server answers at once unless told to wait.
constexpr int waitMilliseconds = 30000;

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot it is named after, and init() and cleanup() run around each row, not just
// around each function.
class TestStoreUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void updated();
    void notModified();
    void failures_data();
    void failures();
    void backOff_data();
    void backOff();
    void boundedConcurrency();
    void cancel();
    void registrationAndTag();
    void keptChanges();
    void migration_data();
    void migration();

private:
    // A new serial number: the server keeps what earlier tests put.
    QString newSerial();
    // A package of the pass @p serial with its gate; signed by the test issuer when @p sign.
    QByteArray package(const QString &serial, const QString &gate, bool sign = true,
                       const QString &packageSerial = QString()) const;
    // Adds @p bytes to the store, returning the pass's number.
    qint64 add(const QByteArray &bytes);
    // Waits until the updater is idle; false if it is not within the time.
    bool waitIdle();
    // The GET requests the server received for the pass @p serial.
    QVector<TestWebServer::Request> passRequests(const QString &serial) const;

    TestWebServer m_server;
    TestCertificate m_root;
    TestCertificate m_intermediate;
    TestCertificate m_signer;
    // Filled once in initTestCase() and then handed to each new store. A store without it could
    // not tell the signed packages from the unsigned one.
    PassVerifier m_verifier;
    // Members are destroyed in reverse order, so the updater goes before the store it points to,
    // and the store before the folder that holds its files. Keep these three in this order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PassStore> m_store;
    std::unique_ptr<PassStoreUpdater> m_updater;
    // Not reset between tests, since the server is shared and a reused number would find an
    // earlier test's pass there.
    int m_serials = 0;
};

void TestStoreUpdater::initTestCase()
{
    // Qt must know the type at run time before a queued connection or a QSignalSpy can copy a
    // Result argument.
    qRegisterMetaType<PassStoreUpdater::Result>();
    // A check that fails in initTestCase() keeps Qt Test from running the test functions at all,
    // so a server that cannot start is reported once with its own error text.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    const SigningChain chain =
            issueSigningChain(QStringLiteral("Updater Test"), passTypeIdentifier, teamIdentifier);
    m_root = chain.root;
    m_intermediate = chain.intermediate;
    m_signer = chain.signer;
    // Only the root is an anchor. The intermediate is given separately, to link the signer's
    // certificate to that root.
    QVERIFY(m_verifier.setTrustAnchors(m_root.pem()));
    QVERIFY(m_verifier.setIntermediates(m_intermediate.pem()));
}

// Every test starts with an empty store in a folder of its own and a server following the
// protocol.
void TestStoreUpdater::init()
{
    // The folder, the store and the updater are made in this order because each needs the one
    // before it. cleanup() has already closed the previous store when this assignment deletes the
    // previous folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<PassStore>();
    QVERIFY2(m_store->open(m_dir->filePath(QStringLiteral("passes"))),
             qPrintable(m_store->errorString()));
    // Must come before a test adds packages: updated() expects the entry to be authentic, and the
    // unsigned row of failures() expects a refusal that depends on it.
    m_store->setVerifier(m_verifier);
    m_updater = std::make_unique<PassStoreUpdater>(m_store.get());
    // The setting belongs to this updater's own service object, so it has to be repeated for every
    // new updater, as migration() does for its own.
    QVERIFY(m_updater->service()->addCaCertificates(m_server.caPem()));
    m_server.clearBehaviours();
    // Tests count requests and pick them by index, so the record has to begin empty.
    m_server.clearRequests();
}

void TestStoreUpdater::cleanup()
{
    // The updater works on a plain pointer to the store and so has to go first.
    m_updater.reset();
    m_store.reset();
}

QString TestStoreUpdater::newSerial()
{
    // Gives names such as "failures-5". Data rows of one test share the function name, so it is
    // the counter that keeps them apart.
    return QStringLiteral("%1-%2").arg(QString::fromLatin1(QTest::currentTestFunction())).arg(++m_serials);
}

// The serial inside pass.json is packageSerial when that is given, otherwise serial. This lets a
// test serve a package under one number that names another. Without sign, the package holds
// pass.json alone, with no manifest and no signature.
QByteArray TestStoreUpdater::package(const QString &serial, const QString &gate, bool sign,
                                     const QString &packageSerial) const
{
    // The %@ in changeMessage stands for the new value, so going from gate B4 to C7 yields "Gate
    // changed to C7", the text updated() looks for.
    const QJsonObject field{ { QStringLiteral("key"), QStringLiteral("gate") },
                             { QStringLiteral("label"), QStringLiteral("Gate") },
                             { QStringLiteral("value"), gate },
                             { QStringLiteral("changeMessage"), QStringLiteral("Gate changed to %@") } };
    // webServiceURL and authenticationToken are what make the pass updatable; the tests build a
    // pass without them to get one that is not.
    const QJsonObject members{
        { QStringLiteral("passTypeIdentifier"), passTypeIdentifier },
        { QStringLiteral("serialNumber"), packageSerial.isEmpty() ? serial : packageSerial },
        { QStringLiteral("teamIdentifier"), teamIdentifier },
        { QStringLiteral("organizationName"), QStringLiteral("Example Air") },
        { QStringLiteral("description"), QStringLiteral("A boarding pass") },
        { QStringLiteral("webServiceURL"), m_server.url().toString() },
        { QStringLiteral("authenticationToken"), token },
    };
    QJsonObject passJson = passJsonOfStyle(QStringLiteral("generic"), members);
    // insert() replaces a "generic" object that is already there, so the gate is the pass's only
    // primary field.
    passJson.insert(QStringLiteral("generic"),
                    QJsonObject{ { QStringLiteral("primaryFields"), QJsonArray{ field } } });
    // Serialized once and used for both the file and the manifest, because the manifest's digest
    // must match the packaged bytes exactly.
    const QByteArray json = QJsonDocument(passJson).toJson(QJsonDocument::Compact);
    PackageBuilder builder;
    builder.addFile(QStringLiteral("pass.json"), json);
    if (sign) {
        const QByteArray manifest = manifestFor({ { QStringLiteral("pass.json"), json } });
        builder.addFile(QStringLiteral("manifest.json"), manifest);
        // The signature covers the manifest's bytes, and the manifest covers pass.json, so the
        // three have to be made in this order.
        builder.addFile(QStringLiteral("signature"),
                        signManifest(manifest, m_signer, SignatureRequest()));
    }
    return builder.build();
}

qint64 TestStoreUpdater::add(const QByteArray &bytes)
{
    const PassStore::AddResult added = m_store->addData(bytes);
    // Every outcome except Added becomes 0, so a caller's check for an id above 0 also proves that
    // a new entry was made.
    return added.outcome == PassStore::Added ? added.id : 0;
}

bool TestStoreUpdater::waitIdle()
{
    // An idle updater has no finished signal left to send, so waiting for one would use up the
    // whole time limit and report a failure.
    if (!m_updater->isRunning())
        return true;
    // Creating the spy after update() is early enough, because the updater does its work from the
    // event loop, which does not run before wait().
    QSignalSpy finished(m_updater.get(), &PassStoreUpdater::finished);
    return finished.wait(waitMilliseconds) && !m_updater->isRunning();
}

QVector<TestWebServer::Request> TestStoreUpdater::passRequests(const QString &serial) const
{
    QVector<TestWebServer::Request> found;
    const QString path = TestWebServer::passPath(passTypeIdentifier, serial);
    for (const TestWebServer::Request &request : m_server.requests()) {
        // Matching both the method and the whole path leaves out registrations and the lists of
        // updated serial numbers, so only fetches of this one pass are counted.
        if (request.method == QLatin1String("GET") && request.path == path)
            found.append(request);
    }
    return found;
}

// A new version replaces the stored one, keeping the old one, its Last-Modified (sent as
// If-Modified-Since next time) and the changes, whose notification is emitted.
void TestStoreUpdater::updated()
{
    const QString serial = newSerial();
    const QByteArray first = package(serial, QStringLiteral("B4"));
    const QByteArray second = package(serial, QStringLiteral("C7"));
    const qint64 id = add(first);
    QVERIFY(id > 0);
    QVERIFY(m_store->entry(id).isUpdatable());
    // The current time has milliseconds but an HTTP date has whole seconds, so the checks below
    // compare httpDate() strings instead of QDateTime values.
    const QDateTime lastModified = QDateTime::currentDateTimeUtc().addSecs(-60);
    m_server.putPass(passTypeIdentifier, serial, second, token, lastModified);

    // Both spies have to exist before the update starts, or they would miss its signals.
    QSignalSpy notifications(m_updater.get(), &PassStoreUpdater::notification);
    QSignalSpy started(m_updater.get(), &PassStoreUpdater::passUpdateStarted);
    QVERIFY(m_updater->update(id));
    // True as soon as the pass is queued, even though passUpdateStarted has not been emitted yet.
    QVERIFY(m_updater->isUpdating(id));
    QCOMPARE(started.count(), 0); // from the event loop, not within update()
    QVERIFY(waitIdle());
    QCOMPARE(started.count(), 1);

    const QVector<PassStoreUpdater::Result> results = m_updater->results();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).outcome, PassStoreUpdater::Updated);
    QCOMPARE(results.at(0).changes.notifications(), QStringList{ QStringLiteral("Gate changed to C7") });
    QCOMPARE(m_store->packageData(id), second);
    // The replaced package stays readable byte for byte beside the new one.
    QCOMPARE(m_store->previousPackageData(id), first);
    QCOMPARE(notifications.count(), 1);
    QCOMPARE(notifications.at(0).at(0).toLongLong(), id);
    QCOMPARE(notifications.at(0).at(1).toString(), QStringLiteral("Gate changed to C7"));

    const PassStoreEntry entry = m_store->entry(id);
    QCOMPARE(entry.lastModified(), TestWebServer::httpDate(lastModified));
    QVERIFY(entry.lastUpdateCheck().isValid());
    QCOMPARE(entry.updateFailures(), 0);
    QVERIFY(entry.isAuthentic());
    const QVector<PassStore::RecordedChange> changes = m_store->recordedChanges(id);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).notifications, QStringList{ QStringLiteral("Gate changed to C7") });
    QCOMPARE(changes.at(0).descriptions, QStringList{ QStringLiteral("Gate: B4 -> C7") });
    // The two times may come from slightly different moments, so a difference of one second is
    // accepted.
    QVERIFY(qAbs(changes.at(0).at.secsTo(entry.changedAt())) <= 1);

    // The next request says what it holds; the server has nothing newer.
    QVERIFY(m_updater->update(id));
    QVERIFY(waitIdle());
    const QVector<TestWebServer::Request> requests = passRequests(serial);
    QCOMPARE(requests.size(), 2);
    // Adding a package by hand brings no Last-Modified, so the first request cannot be
    // conditional.
    QVERIFY(requests.at(0).header("If-Modified-Since").isEmpty());
    QCOMPARE(requests.at(1).header("If-Modified-Since"), TestWebServer::httpDate(lastModified));
    QCOMPARE(requests.at(1).header("Authorization"), QLatin1String("ApplePass ") + token);
    QCOMPARE(m_updater->results().size(), 1); // since the updater was last idle
    QCOMPARE(m_updater->results().at(0).outcome, PassStoreUpdater::NotModified);
    // Still the one from the first update: an unchanged pass notifies nobody.
    QCOMPARE(notifications.count(), 1);
}

// An answer without a new version writes no package: the bytes and the change time stay.
void TestStoreUpdater::notModified()
{
    const QString serial = newSerial();
    const QByteArray bytes = package(serial, QStringLiteral("A1"));
    const qint64 id = add(bytes);
    const QDateTime lastModified = QDateTime::currentDateTimeUtc().addSecs(-3600);
    m_server.putPass(passTypeIdentifier, serial, bytes, token, lastModified);
    // Taken before any request, to show that neither round moves the change time.
    const PassStoreEntry before = m_store->entry(id);

    // First the same bytes with a 200, then a 304 to the If-Modified-Since they brought.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m_updater->update(id));
        QVERIFY(waitIdle());
        QCOMPARE(m_updater->results().size(), 1);
        QCOMPARE(m_updater->results().at(0).outcome, PassStoreUpdater::NotModified);
        const PassStoreEntry after = m_store->entry(id);
        QCOMPARE(m_store->packageData(id), bytes);
        QCOMPARE(after.changedAt(), before.changedAt());
        QVERIFY(!after.hasPreviousVersion());
        // Holds after the first round already. A 200 with the same bytes still stores its
        // Last-Modified, and that is what lets the second round send a condition.
        QCOMPARE(after.lastModified(), TestWebServer::httpDate(lastModified));
        QVERIFY(after.lastUpdateCheck().isValid());
        QVERIFY(m_store->recordedChanges(id).isEmpty());
    }
    QCOMPARE(passRequests(serial).at(1).header("If-Modified-Since"),
             TestWebServer::httpDate(lastModified));

    // A pass without a web service is not asked about.
    QJsonObject plain{ { QStringLiteral("passTypeIdentifier"), passTypeIdentifier },
                       { QStringLiteral("serialNumber"), newSerial() },
                       { QStringLiteral("teamIdentifier"), teamIdentifier } };
    // This pass has neither a web service address nor a token, so update() returns false and
    // queues nothing.
    const qint64 local = add(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"), plain)).build());
    QVERIFY(!m_store->entry(local).isUpdatable());
    QVERIFY(!m_updater->update(local));
    QCOMPARE(m_updater->updateAll(), 1); // the updatable one only
    QVERIFY(waitIdle());
}

// Each row names a kind of bad answer, which failures() turns into server behaviour or a bad
// package, then the expected error and the two expected delays.
void TestStoreUpdater::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PassWebServiceReply::Error>("error");
    // The back-off after the first and the second failure in a row, in seconds.
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("secondDelay");

    // The first failure waits 60 seconds and the second twice that, 120.
    QTest::newRow("server error") << QStringLiteral("500") << PassWebServiceReply::ServerError << 60
                                  << 120;
    // 7200 seconds is later than both 60 and 120, so Retry-After decides the delay both times and
    // no doubling shows.
    QTest::newRow("unavailable, Retry-After")
            << QStringLiteral("503") << PassWebServiceReply::RateLimitedError << 7200 << 7200;
    QTest::newRow("another serial number")
            << QStringLiteral("serial") << PassWebServiceReply::IdentityMismatchError << 60 << 120;
    QTest::newRow("unsigned replacement of an authentic pass")
            << QStringLiteral("unsigned") << PassWebServiceReply::NotAuthenticError << 60 << 120;
    QTest::newRow("truncated") << QStringLiteral("cut") << PassWebServiceReply::InvalidPassError
                               << 60 << 120;
}

// A failed or refused answer leaves the stored pass byte for byte, and the pass alone for a
// while that doubles, or until Retry-After; a good answer ends it.
void TestStoreUpdater::failures()
{
    QFETCH(QString, kind);
    QFETCH(PassWebServiceReply::Error, error);
    QFETCH(int, firstDelay);
    QFETCH(int, secondDelay);

    const QString serial = newSerial();
    const QByteArray stored = package(serial, QStringLiteral("B4"));
    const qint64 id = add(stored);
    // The reference for the loop below: a failure may change the update bookkeeping but not the
    // change time or the hash.
    const PassStoreEntry before = m_store->entry(id);
    TestWebServer::Behaviour behaviour;
    QByteArray served = package(serial, QStringLiteral("C7"));
    if (kind == QLatin1String("500")) {
        behaviour.status = 500;
    } else if (kind == QLatin1String("503")) {
        behaviour.status = 503;
        behaviour.retryAfter = QString::number(firstDelay);
    } else if (kind == QLatin1String("serial")) {
        // Served at the address of the requested serial number while its pass.json names another.
        served = package(serial, QStringLiteral("C7"), true, QStringLiteral("someone-else"));
    } else if (kind == QLatin1String("unsigned")) {
        served = package(serial, QStringLiteral("C7"), false);
    } else if (kind == QLatin1String("cut")) {
        behaviour.cut = 200;
    }
    m_server.putPass(passTypeIdentifier, serial, served, token);
    // For the kinds that only change the package, this sets a default behaviour.
    m_server.setPassBehaviour(passTypeIdentifier, serial, behaviour);

    for (int failures = 1; failures <= 2; ++failures) {
        // The back-off is counted from some moment between asked and answered, so the two bracket
        // the expected end.
        const QDateTime asked = QDateTime::currentDateTimeUtc();
        QVERIFY(m_updater->update(id)); // asked even while left alone
        QVERIFY(waitIdle());
        const QDateTime answered = QDateTime::currentDateTimeUtc();
        // value(0) returns a default Result when the list is empty, where at(0) would stop the
        // whole run with an assertion.
        const PassStoreUpdater::Result result = m_updater->results().value(0);
        QCOMPARE(result.outcome, PassStoreUpdater::Failed);
        QCOMPARE(result.serviceError, error);
        QVERIFY(!result.errorString.isEmpty());

        QCOMPARE(m_store->packageData(id), stored);
        QVERIFY(m_store->previousPackageData(id).isEmpty());
        const PassStoreEntry entry = m_store->entry(id);
        QCOMPARE(entry.changedAt(), before.changedAt());
        QCOMPARE(entry.sha256(), before.sha256());
        QCOMPARE(entry.updateFailures(), failures);
        QCOMPARE(entry.updateErrorString(), result.errorString);
        // The time reported in the result and the time stored for later runs must be the same,
        // since updateAll() goes by the stored one.
        QCOMPARE(entry.nextUpdateAllowed(), result.nextAttempt);
        const int delay = failures == 1 ? firstDelay : secondDelay;
        // With a delay of 60, the end must lie from 59 seconds after asked to 61 seconds after
        // answered. The extra second on each side allows for rounding.
        QVERIFY2(entry.nextUpdateAllowed() >= asked.addSecs(delay - 1)
                         && entry.nextUpdateAllowed() <= answered.addSecs(delay + 1),
                 qPrintable(entry.nextUpdateAllowed().toString(Qt::ISODate)));
    }

    // Left alone until the back-off ends.
    const QDateTime next = m_store->entry(id).nextUpdateAllowed();
    // updateAll() takes the time to judge by, so the end of the back-off is tested without waiting
    // for it. One second early queues nothing; the exact moment, used below, already counts as
    // allowed.
    QCOMPARE(m_updater->updateAll(next.addSecs(-1)), 0);
    QVERIFY(!m_updater->isRunning());

    // The service answers well again: the back-off ends.
    m_server.clearBehaviours();
    // Serving the stored bytes makes the good answer a NotModified, which shows that the failure
    // count is cleared even when no new version arrives.
    m_server.putPass(passTypeIdentifier, serial, stored, token);
    QCOMPARE(m_updater->updateAll(next), 1);
    QVERIFY(waitIdle());
    QCOMPARE(m_updater->results().value(0).outcome, PassStoreUpdater::NotModified);
    const PassStoreEntry recovered = m_store->entry(id);
    QCOMPARE(recovered.updateFailures(), 0);
    QVERIFY(recovered.updateErrorString().isEmpty());
    QVERIFY(!recovered.nextUpdateAllowed().isValid());
}

void TestStoreUpdater::backOff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("retryAfter"); // seconds from now; 0: none
    QTest::addColumn<int>("delay");

    QTest::newRow("first failure") << 1 << 0 << 60;
    // The delay is 60 seconds doubled for each failure after the first: 60 * 2 * 2 = 240.
    QTest::newRow("third") << 3 << 0 << 240;
    // 60 * 2^10 = 61440, the last step that is still below a day.
    QTest::newRow("eleventh") << 11 << 0 << 61440;
    // 60 * 2^11 would be 122880, more than the 86400 seconds of a day, so the cap applies.
    QTest::newRow("twelfth: a day at most") << 12 << 0 << 86400;
    // Doubling 99 times would overflow a 64-bit integer, so the delay has to be limited before it
    // is computed that far.
    QTest::newRow("a hundredth") << 100 << 0 << 86400;
    // The later of the two times wins: 600 seconds against a computed 60.
    QTest::newRow("a later Retry-After") << 1 << 600 << 600;
    // Four failures give 60 * 8 = 480, and a Retry-After of 30 seconds does not shorten that.
    QTest::newRow("an earlier Retry-After") << 4 << 30 << 480;
}

void TestStoreUpdater::backOff()
{
    QFETCH(int, failures);
    QFETCH(int, retryAfter);
    QFETCH(int, delay);
    // backOff() is handed the current time, so a fixed moment allows an exact comparison where
    // failures() needs a tolerance.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // An invalid QDateTime stands for an answer without Retry-After.
    const QDateTime retry = retryAfter > 0 ? now.addSecs(retryAfter) : QDateTime();
    QCOMPARE(StoreUpdates::backOff(failures, now, retry), now.addSecs(delay));
}

// No more than maximumConcurrentRequests() requests are on their way at once: when the first
// slow answer comes, the server has received exactly that many.
void TestStoreUpdater::boundedConcurrency()
{
    // More passes than the limit, so places have to be refilled from the queue several times
    // before the run ends.
    constexpr int passes = 7;
    constexpr int limit = 2;
    QStringList serials;
    for (int i = 0; i < passes; ++i) {
        const QString serial = newSerial();
        serials.append(serial);
        QVERIFY(add(package(serial, QStringLiteral("A1"))) > 0);
        m_server.putPass(passTypeIdentifier, serial, package(serial, QStringLiteral("A2")), token);
        TestWebServer::Behaviour slow;
        // Long enough for requests to overlap: an updater that ignored the limit would have sent
        // the others before the first answer came.
        slow.delayMs = 300;
        m_server.setPassBehaviour(passTypeIdentifier, serial, slow);
    }
    m_updater->setMaximumConcurrentRequests(limit);
    QCOMPARE(m_updater->maximumConcurrentRequests(), limit);

    // The lambdas below hold references to these locals, so the updates have to end before the
    // function returns; waitIdle() waits for that.
    int inFlight = 0;
    int mostInFlight = 0;
    int receivedAtFirstAnswer = -1;
    connect(m_updater.get(), &PassStoreUpdater::passUpdateStarted, this,
            [&] { mostInFlight = qMax(mostInFlight, ++inFlight); });
    // The first finished pass triggers a single count of the requests received so far, with -1
    // meaning not yet counted. It runs inside the signal, when the freed place has not yet led to
    // another request at the server.
    connect(m_updater.get(), &PassStoreUpdater::passUpdateFinished, this, [&] {
        --inFlight;
        if (receivedAtFirstAnswer < 0) {
            receivedAtFirstAnswer = 0;
            for (const QString &serial : qAsConst(serials))
                receivedAtFirstAnswer += passRequests(serial).size();
        }
    });
    QCOMPARE(m_updater->updateAll(), passes);
    QCOMPARE(m_updater->updateAll(), 0); // queued already
    QVERIFY(waitIdle());
    // Exactly the limit: a smaller number would mean that places went unused, a larger one that
    // the limit was passed.
    QCOMPARE(receivedAtFirstAnswer, limit);
    QCOMPARE(mostInFlight, limit);
    QCOMPARE(m_updater->results().size(), passes);
    for (const PassStoreUpdater::Result &result : m_updater->results())
        QCOMPARE(result.outcome, PassStoreUpdater::Updated);
}

// Canceling ends the queued and the running requests; nothing is held against the service.
void TestStoreUpdater::cancel()
{
    QVector<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        const QString serial = newSerial();
        const QByteArray bytes = package(serial, QStringLiteral("A1"));
        ids.append(add(bytes));
        m_server.putPass(passTypeIdentifier, serial, package(serial, QStringLiteral("A2")), token);
        TestWebServer::Behaviour slow;
        // Far longer than the test needs to reach cancel(), so no pass gets its answer first.
        slow.delayMs = 5000;
        m_server.setPassBehaviour(passTypeIdentifier, serial, slow);
    }
    // With one place, one request is running and two passes are still queued when cancel() is
    // called, so both cases are covered.
    m_updater->setMaximumConcurrentRequests(1);
    QSignalSpy started(m_updater.get(), &PassStoreUpdater::passUpdateStarted);
    QSignalSpy finished(m_updater.get(), &PassStoreUpdater::finished);
    QCOMPARE(m_updater->updateAll(), 3);
    QVERIFY(started.wait(waitMilliseconds));
    m_updater->cancel();
    // The signal may come from within cancel() or later from the event loop. wait() only notices
    // new emissions, so the count is looked at first.
    QVERIFY(finished.count() == 1 || finished.wait(waitMilliseconds));
    QVERIFY(!m_updater->isRunning());
    // Passes that never left the queue get a result too, so each queued pass is accounted for.
    QCOMPARE(m_updater->results().size(), 3);
    for (const PassStoreUpdater::Result &result : m_updater->results()) {
        QCOMPARE(result.outcome, PassStoreUpdater::Failed);
        QCOMPARE(result.serviceError, PassWebServiceReply::CanceledError);
    }
    for (const qint64 id : qAsConst(ids)) {
        const PassStoreEntry entry = m_store->entry(id);
        QVERIFY(!entry.hasPreviousVersion());
        QCOMPARE(entry.updateFailures(), 0);
        QVERIFY(!entry.nextUpdateAllowed().isValid());
        QVERIFY(!m_updater->isUpdating(id));
    }
}

// Registered passes are asked about by their type's list of updated serial numbers since
// the tag; only those listed are fetched.
void TestStoreUpdater::registrationAndTag()
{
    const QString a = newSerial();
    const QString b = newSerial();
    // A fixed time makes the tag predictable: it is the newest change in seconds since 1970, here
    // 1767254400.
    const QDateTime first = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    const qint64 idA = add(package(a, QStringLiteral("A1")));
    const qint64 idB = add(package(b, QStringLiteral("B1")));
    // The server gets the very bytes the store holds, so the first fetch changes nothing and only
    // brings the tag.
    m_server.putPass(passTypeIdentifier, a, m_store->packageData(idA), token, first);
    m_server.putPass(passTypeIdentifier, b, m_store->packageData(idB), token, first);

    const QString device = m_store->deviceLibraryIdentifier();
    QCOMPARE(device.size(), 32);
    for (const qint64 id : { idA, idB }) {
        QVERIFY(!m_updater->isRegistered(id));
        // The caller owns the reply, and unique_ptr deletes it at the end of each turn.
        std::unique_ptr<PassWebServiceReply> reply(
                m_updater->registerPass(id, QStringLiteral("push-token")));
        QVERIFY(reply);
        QSignalSpy done(reply.get(), &PassWebServiceReply::finished);
        QVERIFY(done.wait(waitMilliseconds));
        QCOMPARE(reply->outcome(), PassWebServiceReply::Registered);
        // The pass counts as registered once the server has answered, which is why the loop waits
        // for the reply first.
        QVERIFY(m_updater->isRegistered(id));
    }
    int registered = 0;
    for (const TestWebServer::Registration &registration : m_server.registrations()) {
        if (registration.device == device && registration.pushToken == QLatin1String("push-token"))
            ++registered;
    }
    QCOMPARE(registered, 2);

    // The first list has no tag: both are listed, fetched, and found as stored.
    QCOMPARE(m_updater->updateAll(), 2);
    QVERIFY(waitIdle());
    QCOMPARE(passRequests(a).size(), 1);
    QCOMPARE(passRequests(b).size(), 1);
    // The tag is kept for a service address together with a pass type, so passes that share both
    // share one tag.
    QCOMPARE(StoreUpdates::updateTag(*m_store, m_server.url().toString(), passTypeIdentifier),
             QString::number(first.toSecsSinceEpoch()));

    // One of them changes: the list since the tag names it alone.
    m_server.clearRequests();
    const QByteArray newer = package(a, QStringLiteral("A9"));
    // Ten minutes after the stored tag, so the server's next list contains this pass and not the
    // other.
    const QDateTime second = first.addSecs(600);
    m_server.putPass(passTypeIdentifier, a, newer, token, second);
    QSignalSpy notifications(m_updater.get(), &PassStoreUpdater::notification);
    // Still 2, because the updater learns only from the list that the second pass has nothing new.
    // That pass ends with a result of its own but without a fetch.
    QCOMPARE(m_updater->updateAll(), 2);
    QVERIFY(waitIdle());
    int lists = 0;
    for (const TestWebServer::Request &request : m_server.requests()) {
        if (request.path.contains(QLatin1String("/registrations/"))) {
            ++lists;
            QVERIFY2(request.target.endsWith(QLatin1String("passesUpdatedSince=")
                                             + QString::number(first.toSecsSinceEpoch())),
                     qPrintable(request.target));
            // The list is about a device and not about one pass, so no pass's token is sent with
            // it.
            QVERIFY(request.header("Authorization").isEmpty());
        }
    }
    // One list serves both passes, since they have the same service and type.
    QCOMPARE(lists, 1);
    QCOMPARE(passRequests(a).size(), 1);
    QCOMPARE(passRequests(b).size(), 0);
    QCOMPARE(m_store->packageData(idA), newer);
    QCOMPARE(notifications.count(), 1);
    QCOMPARE(m_updater->results().size(), 2);
    QCOMPARE(StoreUpdates::updateTag(*m_store, m_server.url().toString(), passTypeIdentifier),
             QString::number(second.toSecsSinceEpoch()));

    // Unregistered, it is polled one by one again.
    std::unique_ptr<PassWebServiceReply> reply(m_updater->unregisterPass(idB));
    QVERIFY(reply);
    QSignalSpy done(reply.get(), &PassWebServiceReply::finished);
    QVERIFY(done.wait(waitMilliseconds));
    QCOMPARE(reply->outcome(), PassWebServiceReply::Unregistered);
    QVERIFY(!m_updater->isRegistered(idB));
    m_server.clearRequests();
    QCOMPARE(m_updater->updateAll(), 2);
    QVERIFY(waitIdle());
    // The unregistered pass is fetched directly, while the registered one still goes by the list.
    QCOMPARE(passRequests(b).size(), 1);
    QCOMPARE(passRequests(a).size(), 0); // nothing new since the tag
}

// The latest changes are kept, at most 20 a pass, and go with the pass.
void TestStoreUpdater::keptChanges()
{
    const QString serial = newSerial();
    const qint64 id = add(package(serial, QStringLiteral("G0")));
    // Two more than the limit, to see the oldest ones dropped. Calling StoreUpdates::replace()
    // directly needs no server and lets the test choose the recorded texts.
    for (int i = 1; i <= 22; ++i) {
        PassStore::RecordedChange change;
        change.notifications = QStringList{ QStringLiteral("Gate changed to G%1").arg(i) };
        change.descriptions = QStringList{ QStringLiteral("line %1").arg(i) };
        const PassStore::AddResult replaced = StoreUpdates::replace(
                *m_store, id, package(serial, QStringLiteral("G%1").arg(i)), QString(), change);
        QCOMPARE(replaced.outcome, PassStore::Replaced);
    }
    const QVector<PassStore::RecordedChange> changes = m_store->recordedChanges(id);
    QCOMPARE(changes.size(), 20);
    // The newest change comes first. Of 22 changes, numbers 1 and 2 are gone, so the list runs
    // from 22 down to 3.
    QCOMPARE(changes.first().notifications, QStringList{ QStringLiteral("Gate changed to G22") });
    QCOMPARE(changes.last().descriptions, QStringList{ QStringLiteral("line 3") });

    // An update never brings back a pass removed meanwhile.
    QVERIFY(m_store->remove(id));
    QVERIFY(m_store->recordedChanges(id).isEmpty());
    const PassStore::AddResult lost =
            StoreUpdates::replace(*m_store, id, package(serial, QStringLiteral("G23")), QString(),
                                  PassStore::RecordedChange());
    // replace() works on an existing entry only; it must not fall back to adding the package as a
    // new pass.
    QCOMPARE(lost.outcome, PassStore::Refused);
    QCOMPARE(lost.error, PassStore::NotFoundError);
    QVERIFY(!m_store->find(passTypeIdentifier, serial).isValid());
    QVariant rows;
    m_store->close();
    // Counts the rows in the table itself, since recordedChanges() for a removed pass could come
    // back empty even with rows left behind. The store held only this pass, so the count must be
    // zero.
    QVERIFY(runSql(m_dir->filePath(QStringLiteral("passes/passes.sqlite")),
                   { QStringLiteral("SELECT count(*) FROM recorded_changes") }, &rows));
    QCOMPARE(rows.toInt(), 0);
}

void TestStoreUpdater::migration_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::newRow("brought up to date") << false;
    QTest::newRow("a step fails: left at layout 1") << true;
}

// A layout-1 store is brought up in one transaction: its packages read for whether they can
// be updated, the device's identity made once.
void TestStoreUpdater::migration()
{
    QFETCH(bool, blocked);
    const QString updatableSerial = newSerial();
    const QByteArray updatable = package(updatableSerial, QStringLiteral("M1"));
    QJsonObject plain{ { QStringLiteral("passTypeIdentifier"), passTypeIdentifier },
                       { QStringLiteral("serialNumber"), newSerial() },
                       { QStringLiteral("teamIdentifier"), teamIdentifier } };
    const QByteArray local =
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"), plain)).build();
    const qint64 updatableId = add(updatable);
    const qint64 localId = add(local);
    QVERIFY(updatableId > 0 && localId > 0);
    // Kept from before the downgrade, to show that the migration does not pass for a change of the
    // package.
    const PassStoreEntry before = m_store->entry(updatableId);
    const QString folder = m_store->directory();
    const QString fileName = folder + QLatin1String("/passes.sqlite");
    // The updater points to the store, so it goes before the store closes and the file is altered
    // from outside.
    m_updater.reset();
    m_store->close();

    // Layout 1 as it was written: without the columns and tables layout 2 added.
    QStringList downgrade{
        QStringLiteral("DROP TABLE recorded_changes"),
        QStringLiteral("DROP TABLE update_tags"),
        QStringLiteral("DROP TABLE meta"),
    };
    // The migration has to work these two out again from the stored packages, as nothing else in
    // the file holds them any longer.
    for (const char *column : { "updatable", "web_service_url" })
        downgrade.append(
                QStringLiteral("ALTER TABLE versions DROP COLUMN %1").arg(QLatin1String(column)));
    // These hold the state of earlier updates, which a layout-1 store never had, so they start out
    // empty after the migration.
    for (const char *column : { "last_modified", "last_update_check", "update_failures",
                                "update_error", "next_update_allowed", "push_token" })
        downgrade.append(QStringLiteral("ALTER TABLE passes DROP COLUMN %1").arg(QLatin1String(column)));
    // Appended after the DROP of the real table, so the statement succeeds here and the
    // migration's own CREATE is the one that fails.
    if (blocked) // a table in the way of the migration's
        downgrade.append(QStringLiteral("CREATE TABLE update_tags (x)"));
    // SQLite keeps this number in the file for the application's use; the store reads its layout
    // from it when opening.
    downgrade.append(QStringLiteral("PRAGMA user_version = 1"));
    QVERIFY(runSql(fileName, downgrade));

    PassStore store;
    QVariant version;
    if (blocked) {
        QVERIFY(!store.open(folder));
        QCOMPARE(store.error(), PassStore::DatabaseError);
        // Still 1, so a later attempt to open the store will try the whole migration again.
        QVERIFY(runSql(fileName, { QStringLiteral("PRAGMA user_version") }, &version));
        QCOMPARE(version.toInt(), 1);
        QVariant columns;
        QVERIFY(runSql(fileName,
                       { QStringLiteral("SELECT count(*) FROM pragma_table_info('passes') "
                                        "WHERE name = 'last_modified'") },
                       &columns));
        QCOMPARE(columns.toInt(), 0); // the steps before the failing one were undone
        return;
    }
    QVERIFY2(store.open(folder), qPrintable(store.errorString()));
    QVERIFY(runSql(fileName, { QStringLiteral("PRAGMA user_version") }, &version));
    QCOMPARE(version.toInt(), PassStore::schemaVersion());
    // Pins the number on purpose: the downgrade above undoes layout 2 only, so a new layout needs
    // its own steps added there.
    QCOMPARE(PassStore::schemaVersion(), 2);

    const PassStoreEntry entry = store.entry(updatableId);
    QVERIFY(entry.isUpdatable());
    QVERIFY(!store.entry(localId).isUpdatable());
    QCOMPARE(entry.updateFailures(), 0);
    // Layout 1 recorded no Last-Modified, so the first request after the migration is
    // unconditional.
    QVERIFY(entry.lastModified().isEmpty());
    QVERIFY(!entry.nextUpdateAllowed().isValid());
    QCOMPARE(entry.changedAt(), before.changedAt());
    QCOMPARE(store.packageData(updatableId), updatable);
    QCOMPARE(store.packageData(localId), local);
    QVERIFY(store.checkIntegrity());

    const QString device = store.deviceLibraryIdentifier();
    // 32 lowercase hexadecimal digits, that is 128 bits.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(device).hasMatch());
    store.close();
    QVERIFY(store.open(folder));
    // Reopening must read the saved identity and not make a new one, because services know the
    // registrations by it.
    QCOMPARE(store.deviceLibraryIdentifier(), device);

    // Its passes update as any other.
    store.setVerifier(m_verifier);
    // Declared after the store, so it is destroyed before it.
    PassStoreUpdater updater(&store);
    QVERIFY(updater.service()->addCaCertificates(m_server.caPem()));
    m_server.putPass(passTypeIdentifier, updatableSerial,
                     package(updatableSerial, QStringLiteral("M2")), token);
    // Of the two migrated passes, only the one with a web service is queued.
    QCOMPARE(updater.updateAll(), 1);
    // waitIdle() watches the fixture's updater, which is gone by now, so this updater gets its own
    // spy.
    QSignalSpy finished(&updater, &PassStoreUpdater::finished);
    QVERIFY(finished.wait(waitMilliseconds));
    QCOMPARE(updater.results().value(0).outcome, PassStoreUpdater::Updated);
}

// Makes a main() with a QCoreApplication, which provides the event loop that the updater and the
// waits need, without a display.
QTEST_GUILESS_MAIN(TestStoreUpdater)
#include "tst_storeupdater.moc"
