// SPDX-License-Identifier: MIT
// The store under real faults: a worker process (storeworker.cpp) killed with SIGKILL at
// random instants, two workers changing one store at once, and a write that really fails
// (the worker's file size limited). After each, a new store opens the folder and must find
// every pass whole, as one of the versions the workers wrote: the workload rebuilds each
// version's exact bytes from its numbers.
//
// The kills and delays follow one seed, printed with every failure; TESSERA_STORECRASH_SEED
// replays another, TESSERA_STORECRASH_KILLS changes the number of kills
// (defaultKills, fewer when they take longer than killBudgetMs).

#include "storeworkload.h"

#include <Tessera/passstore.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaEnum>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace Tessera;
using namespace TesseraTest;

namespace {

constexpr quint32 defaultSeed = 20261230;
constexpr int defaultKills = 250;
constexpr int replacePassCount = 4;
// The longest wait after a progress line before the kill: a few steps of the loop.
constexpr int maximumKillDelayMs = 40;
constexpr int workerTimeoutMs = 60000;
// A slow build (sanitizers, a loaded machine) stops killing after this long, though never
// before minimumKills: the kills follow the seed, so stopping early only shortens the run.
constexpr qint64 killBudgetMs = 40000;
constexpr int minimumKills = 100;

quint32 seed()
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("TESSERA_STORECRASH_SEED").toUInt(&ok);
    return ok ? value : defaultSeed;
}

int killCount()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("TESSERA_STORECRASH_KILLS", &ok);
    return ok && value > 0 ? value : defaultKills;
}

QString workerPath()
{
    return QStringLiteral(TESSERA_STOREWORKER_PATH);
}

QString errorName(PassStore::Error error)
{
    return QString::fromLatin1(QMetaEnum::fromType<PassStore::Error>().valueToKey(error));
}

QString describe(const QVector<ReplaceState> &passes)
{
    QStringList parts;
    for (const ReplaceState &state : passes)
        parts.append(QStringLiteral("%1/%2").arg(state.current).arg(state.previous));
    return parts.join(QLatin1Char(' '));
}

// What a store holds, read back by a new store on the folder, with each entry checked
// against the bytes it describes.
struct Contents
{
    QString failure; // empty when every check passed
    QHash<QString, QByteArray> packages; // by serial number
    QHash<QString, QByteArray> previous;
};

Contents readStore(const QString &directory)
{
    Contents contents;
    PassStore store;
    if (!store.open(directory)) {
        contents.failure = QStringLiteral("the store does not open: %1 %2")
                                   .arg(errorName(store.error()), store.errorString());
        return contents;
    }
    if (!store.checkIntegrity()) {
        contents.failure = QStringLiteral("the integrity check fails: ") + store.errorString();
        return contents;
    }
    const QVector<PassStoreEntry> entries = store.passes();
    for (const PassStoreEntry &entry : entries) {
        const QString serial = entry.serialNumber();
        if (entry.passTypeIdentifier() != workloadPassType() || contents.packages.contains(serial)) {
            contents.failure = QStringLiteral("pass %1 %2 is unknown or listed twice")
                                       .arg(entry.passTypeIdentifier(), serial);
            return contents;
        }
        const QByteArray bytes = store.packageData(entry.id());
        if (bytes.size() != entry.size()
            || QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != entry.sha256()) {
            contents.failure =
                    QStringLiteral("pass %1: its %2 bytes are not the %3 its entry describes")
                            .arg(serial)
                            .arg(bytes.size())
                            .arg(entry.size());
            return contents;
        }
        const QByteArray previous = store.previousPackageData(entry.id());
        if (previous.isEmpty() == entry.hasPreviousVersion()) {
            contents.failure = QStringLiteral("pass %1: hasPreviousVersion() is %2, its previous "
                                              "version has %3 bytes")
                                       .arg(serial)
                                       .arg(entry.hasPreviousVersion())
                                       .arg(previous.size());
            return contents;
        }
        // An update's Last-Modified and recorded change came in the transaction of its package
        // (the worker gives the package's description as both).
        if (!entry.lastModified().isEmpty()
            && (entry.lastModified() != entry.description()
                || store.recordedChanges(entry.id()).value(0).notifications
                        != QStringList{ entry.description() })) {
            contents.failure = QStringLiteral("pass %1: Last-Modified %2 and a recorded change "
                                              "of another version than its %3")
                                       .arg(serial, entry.lastModified(), entry.description());
            return contents;
        }
        contents.packages.insert(serial, bytes);
        if (!previous.isEmpty())
            contents.previous.insert(serial, previous);
    }
    return contents;
}

// The output of a worker, line by line, read while it runs and after it ended.
class Worker
{
public:
    void start(const QStringList &arguments) { m_process.start(workerPath(), arguments); }
    bool waitForStarted() { return m_process.waitForStarted(workerTimeoutMs); }
    // Waits until the worker has printed @p count lines in all, or has ended.
    void waitForLines(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_output.count('\n') < count && m_process.state() == QProcess::Running
               && timer.elapsed() < workerTimeoutMs) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(workerTimeoutMs);
        m_output += m_process.readAllStandardOutput();
    }
    bool finish()
    {
        const bool finished = m_process.waitForFinished(workerTimeoutMs);
        m_output += m_process.readAllStandardOutput();
        return finished;
    }
    bool endedNormally() const
    {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    bool endedByItself() const { return m_process.exitStatus() == QProcess::NormalExit; }
    QStringList lines() const
    {
        return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString report()
    {
        return QStringLiteral("exit status %1, code %2; output:\n%3\nerrors:\n%4")
                .arg(int(m_process.exitStatus()))
                .arg(m_process.exitCode())
                .arg(QString::fromUtf8(m_output.right(2000)),
                     QString::fromUtf8(m_process.readAllStandardError().right(2000)));
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class tst_StoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWhileReplacing();
    void twoProcessesAddAndRemove();
    void failingWriteDuringReplacement_data();
    void failingWriteDuringReplacement();
};

void tst_StoreCrash::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("The workers need Linux: SIGKILL, setrlimit and SIGXFSZ.");
#endif
    QVERIFY2(QFile::exists(workerPath()), qPrintable(workerPath()));
}

// Kills the replacement loop at random instants, many times over one folder. Each kill must
// leave the store as it was after the last step the worker reported, or after the step it
// was in; a new worker then goes on from there.
void tst_StoreCrash::killedWhileReplacing()
{
    const quint32 runSeed = seed();
    const int kills = killCount();
    const QString seedText = QStringLiteral("seed %1 (TESSERA_STORECRASH_SEED)").arg(runSeed);
    QRandomGenerator random(runSeed);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());

    QVector<QVector<QByteArray>> versions(replacePassCount);
    QHash<QString, int> passOfSerial;
    for (int pass = 0; pass < replacePassCount; ++pass) {
        passOfSerial.insert(replaceSerial(pass), pass);
        for (int version = 0; version < 3; ++version)
            versions[pass].append(replacePackage(runSeed, pass, version));
    }
    const auto versionOf = [&](int pass, const QByteArray &bytes) {
        const QVector<QByteArray> &known = versions.at(pass);
        return int(std::find(known.cbegin(), known.cend(), bytes) - known.cbegin());
    };

    QVector<ReplaceState> reported(replacePassCount); // after the last step reported done
    qint64 nextStep = 0;
    int insideCall = 0; // killed between "begin" and "done"
    int committedUnreported = 0; // the store had the step the worker was killed in
    int beforeOpen = 0; // killed before the store reported it was open
    QElapsedTimer elapsed;
    elapsed.start();

    int kill = 0;
    for (; kill < kills && (kill < minimumKills || elapsed.elapsed() < killBudgetMs); ++kill) {
        const QString where = QStringLiteral("kill %1 of %2 at step %3, %4")
                                      .arg(kill + 1)
                                      .arg(kills)
                                      .arg(nextStep)
                                      .arg(seedText);
        Worker worker;
        worker.start({ QStringLiteral("replace-loop"), directory.path(),
                       QString::number(replacePassCount), QString::number(runSeed),
                       QString::number(nextStep) });
        QVERIFY2(worker.waitForStarted(), qPrintable(where));
        // Now and then right after the start (while the store opens, or creates its tables
        // the first time); otherwise a while after the worker reported progress.
        if (random.bounded(8u) == 0) {
            QThread::msleep(random.bounded(30u));
        } else {
            worker.waitForLines(1 + int(random.bounded(4u)));
            QThread::msleep(random.bounded(quint32(maximumKillDelayMs + 1)));
        }
        worker.kill();
        QVERIFY2(!worker.endedByItself(), qPrintable(where + QLatin1String(": ") + worker.report()));

        const QStringList lines = worker.lines();
        qint64 lastDone = nextStep - 1;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("done ")))
                lastDone = line.mid(5).toLongLong();
        }
        if (lines.isEmpty())
            ++beforeOpen;
        else if (lines.last().startsWith(QLatin1String("begin ")))
            ++insideCall;
        for (qint64 step = nextStep; step <= lastDone; ++step)
            applyReplaceStep(reported, replaceStep(runSeed, replacePassCount, step));
        QVector<ReplaceState> afterNext = reported;
        applyReplaceStep(afterNext, replaceStep(runSeed, replacePassCount, lastDone + 1));

        const Contents contents = readStore(directory.path());
        QVERIFY2(contents.failure.isEmpty(), qPrintable(where + QLatin1String(": ") + contents.failure));
        QVector<ReplaceState> found(replacePassCount);
        for (auto it = contents.packages.cbegin(); it != contents.packages.cend(); ++it) {
            const int pass = passOfSerial.value(it.key(), -1);
            QVERIFY2(pass >= 0, qPrintable(where + QLatin1String(": unknown pass ") + it.key()));
            found[pass].current = versionOf(pass, it.value());
            QVERIFY2(found[pass].current < 3,
                     qPrintable(where + QLatin1String(": the bytes of no version in ") + it.key()));
            if (contents.previous.contains(it.key())) {
                found[pass].previous = versionOf(pass, contents.previous.value(it.key()));
                QVERIFY2(found[pass].previous < 3,
                         qPrintable(where + QLatin1String(": a previous version of unknown bytes in ")
                                    + it.key()));
            }
        }
        if (found == afterNext && found != reported) {
            ++committedUnreported;
            reported = afterNext;
            nextStep = lastDone + 2;
        } else {
            QVERIFY2(found == reported,
                     qPrintable(
                             QStringLiteral("%1: the store holds %2, not %3 (after step %4) nor %5")
                                     .arg(where, describe(found), describe(reported))
                                     .arg(lastDone)
                                     .arg(describe(afterNext))));
            nextStep = lastDone + 1;
        }
    }
    qInfo("%d kills in %.1f s over %lld steps: %d inside a store call, %d of them after its "
          "commit, %d before the store opened",
          kill, double(elapsed.elapsed()) / 1000.0, nextStep, insideCall, committedUnreported,
          beforeOpen);
}

// Two processes add and remove passes of the same identities at once. Every identity must
// end as the last change one of them made to it left it, and a worker's own identities as
// its last change left them, byte for byte; the busy timeout absorbs the contention.
void tst_StoreCrash::twoProcessesAddAndRemove()
{
    constexpr int operations = 400;
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    Worker workers[2];
    QElapsedTimer elapsed;
    elapsed.start();
    for (int w = 0; w < 2; ++w) {
        workers[w].start({ QStringLiteral("add-remove"), directory.path(), QString::number(w + 1),
                           QString::number(operations) });
    }
    // The last change each worker made to each identity: the bytes it added, or empty for
    // a removal.
    QHash<QString, QByteArray> lastChange[2];
    int missed = 0; // removals the other worker overtook between find() and remove()
    for (int w = 0; w < 2; ++w) {
        QVERIFY(workers[w].waitForStarted());
        QVERIFY2(workers[w].finish(), "the worker did not end in time");
        QVERIFY2(workers[w].endedNormally(), qPrintable(workers[w].report()));
        const QStringList lines = workers[w].lines();
        QCOMPARE(lines.size(), operations + 1); // "open" first
        for (const QString &line : lines) {
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.first() == QLatin1String("added"))
                lastChange[w].insert(words.at(1),
                                     addRemovePackage(w + 1, words.at(2).toInt(), words.at(1)));
            else if (words.first() == QLatin1String("removed"))
                lastChange[w].insert(words.at(1), QByteArray());
            else if (words.first() == QLatin1String("missed"))
                ++missed;
        }
    }
    qInfo("2 workers, %d operations each, in %.1f s; %d removals overtaken by the other worker",
          operations, double(elapsed.elapsed()) / 1000.0, missed);

    const Contents contents = readStore(directory.path());
    QVERIFY2(contents.failure.isEmpty(), qPrintable(contents.failure));
    QStringList serials;
    for (int i = 0; i < sharedSerialCount; ++i)
        serials.append(sharedSerial(i));
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < ownSerialCount; ++i)
            serials.append(ownSerial(w + 1, i));
    }
    for (const QString &serial : std::as_const(serials)) {
        const QByteArray stored = contents.packages.value(serial);
        QVector<QByteArray> possible;
        for (int w = 0; w < 2; ++w) {
            if (lastChange[w].contains(serial))
                possible.append(lastChange[w].value(serial));
        }
        if (possible.isEmpty())
            possible.append(QByteArray());
        QVERIFY2(possible.contains(stored),
                 qPrintable(QStringLiteral("%1 holds %2 bytes, none of its last changes")
                                    .arg(serial)
                                    .arg(stored.size())));
    }
    QCOMPARE(contents.packages.size(),
             int(std::count_if(serials.cbegin(), serials.cend(), [&](const QString &serial) {
                 return contents.packages.contains(serial);
             })));
}

void tst_StoreCrash::failingWriteDuringReplacement_data()
{
    QTest::addColumn<qint64>("headroom"); // bytes any file may still grow by
    QTest::addColumn<int>("size"); // of the replacing version

    QTest::newRow("the first page fails") << qint64(4096) << 2 * 1024 * 1024;
    QTest::newRow("a page midway fails") << qint64(1024 * 1024) << 3 * 1024 * 1024;
}

// A replacement that cannot be written, as on a full disk: the worker's files may not grow
// past a limit. The store must say so, and keep the version it was replacing.
void tst_StoreCrash::failingWriteDuringReplacement()
{
    QFETCH(qint64, headroom);
    QFETCH(int, size);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QByteArray old = limitedPackage(0, 20 * 1024);
    qint64 largestFile = 0;
    {
        PassStore store;
        QVERIFY2(store.open(directory.path()), qPrintable(store.errorString()));
        QCOMPARE(store.addData(old).outcome, PassStore::Added);
    }
    const QFileInfoList files = QDir(directory.path()).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files)
        largestFile = std::max(largestFile, file.size());

    Worker worker;
    worker.start({ QStringLiteral("replace-limited"), directory.path(),
                   QString::number(largestFile + headroom), QString::number(size) });
    QVERIFY(worker.waitForStarted());
    QVERIFY2(worker.finish(), "the worker did not end in time");
    QVERIFY2(worker.endedNormally(), qPrintable(worker.report()));
    const QStringList lines = worker.lines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(1).startsWith(QLatin1String("Refused DatabaseError ")), qPrintable(lines.at(1)));

    const Contents contents = readStore(directory.path());
    QVERIFY2(contents.failure.isEmpty(), qPrintable(contents.failure));
    QCOMPARE(contents.packages.size(), 1);
    QVERIFY(contents.packages.value(limitedSerial()) == old);
    QVERIFY(contents.previous.isEmpty());

    // Nothing is left half done: without the limit, the same replacement succeeds.
    PassStore store;
    QVERIFY(store.open(directory.path()));
    const PassStore::AddResult replaced = store.addData(limitedPackage(1, size));
    QCOMPARE(replaced.outcome, PassStore::Replaced);
    QVERIFY(store.previousPackageData(replaced.id) == old);
}

QTEST_GUILESS_MAIN(tst_StoreCrash)
#include "tst_storecrash.moc"
