// SPDX-License-Identifier: MIT
// Updates from a pass web service, against the tests' server (autotests/passwebserver.py run
// by python3 on 127.0.0.1, TLS with a certificate of its own test authority): the times
// include that server's, a Python program answering on the same machine.
//
// Checking 100 stored passes that the server answers 304 Not Modified, with
// PassStoreUpdater's default concurrency: with a new updater each time (a network access
// manager of its own: its TLS handshakes are timed, as at a program's start) and with the same
// one (its connections kept alive). One 200 reply: updating one stored pass to a new version
// against the floor of what any update does on those bytes once they have come: load them
// (Pass::fromData), verify them (PassVerifier::verifyData) and store them (PassStore::addData,
// which replaces the stored version). The packages are signed by the run's own authority,
// which the store and the updater trust, and two versions of the pass (another gate) take
// turns, so that every iteration really replaces. Beside them, the web service client's share
// of that update: the reply fetched and its package loaded and verified, without the store.
// All rows in real time.
#include "benchdata.h"
#include "benchmarks.h"
#include "packagebuilder.h"
#include "testwebserver.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/passstoreupdater.h>
#include <Tessera/passwebservice.h>
#include <Tessera/verification.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace TesseraBench;

namespace {

constexpr int checkedPassCount = 100;
constexpr int runTimeoutMs = 60000; // a run of the updater that takes longer has failed
const QString passType = QStringLiteral("pass.com.example.bench");
const QString token = QStringLiteral("bench-authentication-token-0123456789");
const QDateTime firstModified(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);

// The server, the authority that signs the packages and the folder of the stores, for the
// whole run; the server stops before the application goes.
struct UpdateData
{
    TestSigner signer;
    TesseraTest::TestWebServer server;
    QTemporaryDir directory{ QDir::tempPath() + QLatin1String("/tessera-bench-update-XXXXXX") };
    Tessera::PassVerifier verifier;
    // checkedStore(), made at its first use.
    std::unique_ptr<Tessera::PassStore> checked;
    QString checkedFailure;
};

std::unique_ptr<UpdateData> updateData;

UpdateData *data()
{
    if (updateData)
        return updateData.get();
    auto made = std::make_unique<UpdateData>();
    if (!made->server.start()) {
        std::fprintf(stderr, "update rows: %s\n", qPrintable(made->server.errorString()));
        return nullptr;
    }
    made->verifier.setTrustAnchors(made->signer.root.pem());
    made->verifier.setIntermediates(made->signer.intermediate.pem());
    updateData = std::move(made);
    qAddPostRoutine([] { updateData.reset(); });
    return updateData.get();
}

// A boarding pass served by the server, signed: version @p version has gate "B12" when even,
// "C7" when odd (its change message makes a notification).
QByteArray updatablePackage(const UpdateData &data, const QString &serialNumber, int version)
{
    const QJsonObject gate{ { QStringLiteral("key"), QStringLiteral("gate") },
                            { QStringLiteral("label"), QStringLiteral("Gate") },
                            { QStringLiteral("value"),
                              version % 2 ? QStringLiteral("C7") : QStringLiteral("B12") },
                            { QStringLiteral("changeMessage"), QStringLiteral("Gate changed to %@") } };
    QJsonObject passJson = TesseraTest::passJsonOfStyle(
            QStringLiteral("boardingPass"),
            QJsonObject{
                    { QStringLiteral("passTypeIdentifier"), passType },
                    { QStringLiteral("serialNumber"), serialNumber },
                    { QStringLiteral("teamIdentifier"), QStringLiteral("BENCH12345") },
                    { QStringLiteral("organizationName"), QStringLiteral("Benchmark Air") },
                    { QStringLiteral("description"),
                      QString(QStringLiteral("Boarding pass ") + serialNumber) },
                    { QStringLiteral("webServiceURL"), data.server.url().toString() },
                    { QStringLiteral("authenticationToken"), token },
            });
    passJson.insert(
            QStringLiteral("boardingPass"),
            QJsonObject{
                    { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
                    { QStringLiteral("primaryFields"),
                      QJsonArray{ QJsonObject{ { QStringLiteral("key"), QStringLiteral("from") },
                                               { QStringLiteral("value"), QStringLiteral("MUC") } },
                                  QJsonObject{ { QStringLiteral("key"), QStringLiteral("to") },
                                               { QStringLiteral("value"), QStringLiteral("LIS") } } } },
                    { QStringLiteral("auxiliaryFields"), QJsonArray{ gate } } });
    passJson.insert(QStringLiteral("barcodes"),
                    QJsonArray{ QJsonObject{
                            { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                            { QStringLiteral("message"), serialNumber },
                            { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } } });
    // Images of the sizes real passes carry, as incompressible bytes (loading does not decode them).
    return data.signer.sign({
            { QStringLiteral("pass.json"), QJsonDocument(passJson).toJson(QJsonDocument::Compact) },
            { QStringLiteral("icon.png"), TesseraTest::randomBytes(4 * 1024, 1) },
            { QStringLiteral("icon@2x.png"), TesseraTest::randomBytes(8 * 1024, 2) },
            { QStringLiteral("logo.png"), TesseraTest::randomBytes(8 * 1024, 3) },
            { QStringLiteral("logo@2x.png"), TesseraTest::randomBytes(16 * 1024, 4) },
    });
}

// Runs the updater from @p start until it is idle; false, saying @p why, if it queued nothing or
// never ended.
template<typename Start>
bool runUpdater(Tessera::PassStoreUpdater &updater, Start start, QString *why)
{
    QEventLoop loop;
    QObject::connect(&updater, &Tessera::PassStoreUpdater::finished, &loop, &QEventLoop::quit);
    if (!start()) {
        *why = QStringLiteral("nothing to update");
        return false;
    }
    QTimer::singleShot(runTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (updater.isRunning()) {
        *why = QStringLiteral("the updater did not finish within %1 ms").arg(runTimeoutMs);
        updater.cancel();
        return false;
    }
    return true;
}

// Whether every result of the updater's last run is @p outcome, for @p count passes.
bool allResults(const Tessera::PassStoreUpdater &updater,
                Tessera::PassStoreUpdater::Outcome outcome, int count, QString *why)
{
    const QVector<Tessera::PassStoreUpdater::Result> results = updater.results();
    for (const Tessera::PassStoreUpdater::Result &result : results) {
        if (result.outcome != outcome) {
            *why = QStringLiteral("pass %1: outcome %2, %3")
                           .arg(result.id)
                           .arg(int(result.outcome))
                           .arg(result.errorString);
            return false;
        }
    }
    if (results.size() != count) {
        *why = QStringLiteral("%1 results, not %2").arg(results.size()).arg(count);
        return false;
    }
    return true;
}

std::unique_ptr<Tessera::PassStoreUpdater> newUpdater(UpdateData &data, Tessera::PassStore &store)
{
    auto updater = std::make_unique<Tessera::PassStoreUpdater>(&store);
    updater->service()->addCaCertificates(data.server.caPem());
    return updater;
}

// The store of checkedPassCount passes the server has unchanged since the Last-Modified that
// each holds from a first update: every later check is a 304.
std::unique_ptr<Tessera::PassStore> fillCheckedStore(UpdateData &d, QString *why)
{
    auto store = std::make_unique<Tessera::PassStore>();
    if (!store->open(d.directory.path() + QLatin1String("/checked"))) {
        *why = store->errorString();
        return nullptr;
    }
    store->setVerifier(d.verifier);
    for (int i = 0; i < checkedPassCount; ++i) {
        const QString serial = QStringLiteral("checked-%1").arg(i);
        const QByteArray package = updatablePackage(d, serial, 0);
        const Tessera::PassStore::AddResult added = store->addData(package);
        if (added.outcome != Tessera::PassStore::Added) {
            *why = QStringLiteral("pass %1 not added: %2").arg(i).arg(added.errorString);
            return nullptr;
        }
        d.server.putPass(passType, serial, package, token, firstModified);
    }
    // The first check brings each pass's Last-Modified (the same bytes: nothing is replaced).
    const auto updater = newUpdater(d, *store);
    if (!runUpdater(
                *updater, [&] { return updater->updateAll() > 0; }, why)
        || !allResults(*updater, Tessera::PassStoreUpdater::NotModified, checkedPassCount, why))
        return nullptr;
    return store;
}

// The checked store, filled at its first use in the run.
Tessera::PassStore *checkedStore(QString *why)
{
    UpdateData *d = data();
    if (!d) {
        *why = QStringLiteral("the server did not start");
        return nullptr;
    }
    if (!d->checked && d->checkedFailure.isEmpty())
        d->checked = fillCheckedStore(*d, &d->checkedFailure);
    *why = d->checkedFailure;
    return d->checked.get();
}

void checkAll(benchmark::State &state, bool newUpdaterEachTime)
{
    QString why;
    Tessera::PassStore *store = checkedStore(&why);
    if (!store) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    UpdateData &d = *data();
    const std::unique_ptr<Tessera::PassStoreUpdater> kept =
            newUpdaterEachTime ? nullptr : newUpdater(d, *store);
    for (auto _ : state) {
        std::unique_ptr<Tessera::PassStoreUpdater> made;
        if (newUpdaterEachTime)
            made = newUpdater(d, *store);
        Tessera::PassStoreUpdater &updater = newUpdaterEachTime ? *made : *kept;
        if (!runUpdater(
                    updater, [&] { return updater.updateAll() > 0; }, &why)
            || !allResults(updater, Tessera::PassStoreUpdater::NotModified, checkedPassCount, &why)) {
            state.SkipWithError(
                    qPrintable(why.isEmpty() ? QStringLiteral("the check did not end") : why));
            break;
        }
    }
}

// A new store holding version 0 of one pass; its number in @p id. Google Benchmark runs a row's
// function more than once: each run has a store of its own.
std::unique_ptr<Tessera::PassStore> storeOfOne(UpdateData &d, const QString &name,
                                               const QString &serialNumber, qint64 *id, QString *why)
{
    static int made = 0;
    auto store = std::make_unique<Tessera::PassStore>();
    if (!store->open(d.directory.path() + QLatin1Char('/') + name + QString::number(++made))) {
        *why = store->errorString();
        return nullptr;
    }
    store->setVerifier(d.verifier);
    const Tessera::PassStore::AddResult added = store->addData(updatablePackage(d, serialNumber, 0));
    if (added.outcome != Tessera::PassStore::Added) {
        *why = added.errorString;
        return nullptr;
    }
    *id = added.id;
    return store;
}

void updateOne(benchmark::State &state)
{
    UpdateData *d = data();
    if (!d) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString serial = QStringLiteral("updated");
    qint64 id = 0;
    QString why;
    const std::unique_ptr<Tessera::PassStore> store =
            storeOfOne(*d, QStringLiteral("update"), serial, &id, &why);
    if (!store) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    const QByteArray versions[2] = { updatablePackage(*d, serial, 0), updatablePackage(*d, serial, 1) };
    const std::unique_ptr<Tessera::PassStoreUpdater> updater = newUpdater(*d, *store);
    // The first update opens the connection; the rows time one reply, not a handshake.
    int version = 1;
    static QDateTime modified = firstModified; // later at each version, over all runs
    const auto serveNext = [&] {
        modified = modified.addSecs(1);
        d->server.putPass(passType, serial, versions[version % 2], token, modified);
        ++version;
    };
    serveNext();
    if (!runUpdater(
                *updater, [&] { return updater->update(id); }, &why)
        || !allResults(*updater, Tessera::PassStoreUpdater::Updated, 1, &why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        serveNext();
        state.ResumeTiming();
        if (!runUpdater(
                    *updater, [&] { return updater->update(id); }, &why)
            || !allResults(*updater, Tessera::PassStoreUpdater::Updated, 1, &why)) {
            state.SkipWithError(qPrintable(why));
            break;
        }
    }
}

void updateFloor(benchmark::State &state)
{
    UpdateData *d = data();
    if (!d) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString serial = QStringLiteral("floor");
    qint64 id = 0;
    QString why;
    const std::unique_ptr<Tessera::PassStore> store =
            storeOfOne(*d, QStringLiteral("floor"), serial, &id, &why);
    if (!store) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    const QByteArray versions[2] = { updatablePackage(*d, serial, 0), updatablePackage(*d, serial, 1) };
    int version = 1;
    for (auto _ : state) {
        const QByteArray &bytes = versions[version++ % 2];
        const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        const Tessera::VerificationResult verified = d->verifier.verifyData(bytes);
        benchmark::DoNotOptimize(&verified);
        const Tessera::PassStore::AddResult added = store->addData(bytes);
        if (!pass || added.outcome != Tessera::PassStore::Replaced) {
            state.SkipWithError(qPrintable(QStringLiteral("not replaced: ") + added.errorString));
            break;
        }
    }
}

// The web service client's share of an update: the 200 reply fetched, its package loaded
// and verified (the client's checks), without the store.
void fetchOne(benchmark::State &state)
{
    UpdateData *d = data();
    if (!d) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString serial = QStringLiteral("fetched");
    const QByteArray package = updatablePackage(*d, serial, 1);
    d->server.putPass(passType, serial, package, token, firstModified);
    const std::unique_ptr<Tessera::Pass> held(Tessera::Pass::fromData(updatablePackage(*d, serial, 0)));
    if (!held) {
        state.SkipWithError("the held version does not load");
        return;
    }
    const Tessera::PassWebServiceTarget target = Tessera::PassWebServiceTarget::fromPass(*held, true);
    Tessera::PassWebService service;
    service.addCaCertificates(d->server.caPem());
    service.setVerifier(d->verifier);
    const auto fetch = [&](QString *why) {
        std::unique_ptr<Tessera::PassWebServiceReply> reply(service.fetchLatestPass(target));
        QEventLoop loop;
        QObject::connect(reply.get(), &Tessera::PassWebServiceReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(runTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->outcome() == Tessera::PassWebServiceReply::Updated)
            return true;
        *why = QStringLiteral("outcome %1: %2").arg(int(reply->outcome())).arg(reply->errorString());
        return false;
    };
    QString why;
    if (!fetch(&why)) { // the connection is opened here, untimed
        state.SkipWithError(qPrintable(why));
        return;
    }
    for (auto _ : state) {
        if (!fetch(&why)) {
            state.SkipWithError(qPrintable(why));
            break;
        }
    }
}

} // namespace

void registerUpdateBenchmarks()
{
    benchmark::RegisterBenchmark("UpdateCheck/100 passes, 304, new updater",
                                 [](benchmark::State &state) { checkAll(state, true); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UpdateCheck/100 passes, 304, same updater",
                                 [](benchmark::State &state) { checkAll(state, false); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Update/boarding pass, 200", updateOne)->UseRealTime();
    benchmark::RegisterBenchmark("UpdateFloor/boarding pass, 200", updateFloor)->UseRealTime();
    benchmark::RegisterBenchmark("UpdateFetch/boarding pass, 200", fetchOne)->UseRealTime();
}
