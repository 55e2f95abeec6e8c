// SPDX-License-Identifier: MIT
// A process that changes a pass store until it is killed, or alongside another one, or with
// its file size limited so that the store's writes fail; tst_storecrash drives it.
//
//   storeworker replace-loop DIR PASSES SEED [FIRST-STEP]
//       runs the steps of the replacement loop from FIRST-STEP on, for ever; prints
//       "begin STEP" as it hands the step to the store (its package built) and "done STEP"
//       once the store returned. Every other replacement is made as an update from a web
//       service would make it, with its description as the Last-Modified and the notification
//   storeworker add-remove DIR WORKER COUNT
//       COUNT additions and removals over identities shared with the other worker and its
//       own; prints "added SERIAL OPERATION", "removed SERIAL", "missed SERIAL" (it went
//       between finding and removing it) or "absent SERIAL" for each
//   storeworker replace-limited DIR LIMIT-BYTES SIZE
//       with no file allowed past LIMIT-BYTES, replaces the limited pass by a version of
//       SIZE bytes; prints "OUTCOME ERROR error string"
//
// Each line is written with one write(2), so that a kill never leaves half of one; "open"
// comes first, once the store is open. A store error prints "error ERROR error string" and
// ends the process with status 3.

#include "storeupdates_p.h"
#include "storeworkload.h"

#include <Tessera/passstore.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QStringList>

#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

using namespace Tessera;
using namespace TesseraTest;

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
                ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            return;
        written += n;
    }
}

QString errorName(PassStore::Error error)
{
    return QString::fromLatin1(QMetaEnum::fromType<PassStore::Error>().valueToKey(error));
}

QString outcomeName(PassStore::AddOutcome outcome)
{
    return QString::fromLatin1(QMetaEnum::fromType<PassStore::AddOutcome>().valueToKey(outcome));
}

int fail(PassStore::Error error, const QString &errorString)
{
    say(QStringLiteral("error %1 %2").arg(errorName(error), errorString));
    return 3;
}

int fail(const PassStore &store)
{
    return fail(store.error(), store.errorString());
}

int replaceLoop(const QString &directory, int passCount, quint32 seed, qint64 firstStep)
{
    PassStore store;
    if (!store.open(directory))
        return fail(store);
    say(QStringLiteral("open"));
    for (qint64 step = firstStep;; ++step) {
        const ReplaceStep change = replaceStep(seed, passCount, step);
        if (change.kind == ReplaceStep::Add) {
            const QByteArray package = replacePackage(seed, change.pass, change.version);
            const PassStoreEntry stored = step % 2
                    ? store.find(workloadPassType(), replaceSerial(change.pass))
                    : PassStoreEntry();
            say(QStringLiteral("begin %1").arg(step));
            PassStore::AddResult result;
            if (stored.isValid()) {
                const QString version = QStringLiteral("version %1").arg(change.version);
                PassStore::RecordedChange recorded;
                recorded.notifications = QStringList{ version };
                result = StoreUpdates::replace(store, stored.id(), package, version, recorded);
            } else {
                result = store.addData(package);
            }
            if (result.outcome == PassStore::Refused)
                return fail(result.error, result.errorString);
        } else {
            say(QStringLiteral("begin %1").arg(step));
            const PassStoreEntry entry = store.find(workloadPassType(), replaceSerial(change.pass));
            if (change.kind == ReplaceStep::Remove && entry.isValid()) {
                if (!store.remove(entry.id()))
                    return fail(store);
            } else if (change.kind == ReplaceStep::RestorePrevious && entry.hasPreviousVersion()) {
                if (!store.restorePrevious(entry.id()))
                    return fail(store);
            }
        }
        say(QStringLiteral("done %1").arg(step));
    }
}

int addRemove(const QString &directory, int worker, int count)
{
    PassStore store;
    if (!store.open(directory))
        return fail(store);
    say(QStringLiteral("open"));
    QRandomGenerator generator(quint32(worker) * 7919u + 17u);
    for (int operation = 0; operation < count; ++operation) {
        const int pick = int(generator.bounded(quint32(sharedSerialCount + ownSerialCount)));
        const QString serial = pick < sharedSerialCount ? sharedSerial(pick)
                                                        : ownSerial(worker, pick - sharedSerialCount);
        if (generator.bounded(10u) < 7) {
            const PassStore::AddResult result =
                    store.addData(addRemovePackage(worker, operation, serial));
            if (result.outcome == PassStore::Refused)
                return fail(result.error, result.errorString);
            say(QStringLiteral("added %1 %2").arg(serial).arg(operation));
            continue;
        }
        const PassStoreEntry entry = store.find(workloadPassType(), serial);
        if (!entry.isValid()) {
            say(QStringLiteral("absent %1").arg(serial));
        } else if (store.remove(entry.id())) {
            say(QStringLiteral("removed %1").arg(serial));
        } else if (store.error() == PassStore::NotFoundError) {
            say(QStringLiteral("missed %1").arg(serial));
        } else {
            return fail(store);
        }
    }
    return 0;
}

int replaceLimited(const QString &directory, qint64 limit, int size)
{
    // The write past the limit then fails with EFBIG instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit fileSize;
    fileSize.rlim_cur = rlim_t(limit);
    fileSize.rlim_max = rlim_t(limit);
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
        say(QStringLiteral("setrlimit failed"));
        return 2;
    }
    PassStore store;
    if (!store.open(directory))
        return fail(store);
    say(QStringLiteral("open"));
    const PassStore::AddResult result = store.addData(limitedPackage(1, size));
    say(QStringLiteral("%1 %2 %3").arg(outcomeName(result.outcome), errorName(result.error), result.errorString));
    return 0;
}

int usage()
{
    say(QStringLiteral("usage: storeworker replace-loop DIR PASSES SEED [FIRST-STEP] | "
                       "add-remove DIR WORKER COUNT | replace-limited DIR LIMIT-BYTES SIZE"));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 5)
        return usage();
    const QString &command = arguments.at(1);
    const QString &directory = arguments.at(2);
    if (command == QLatin1String("replace-loop")) {
        const qint64 first = arguments.size() > 5 ? arguments.at(5).toLongLong() : 0;
        return replaceLoop(directory, arguments.at(3).toInt(), arguments.at(4).toUInt(), first);
    }
    if (command == QLatin1String("add-remove"))
        return addRemove(directory, arguments.at(3).toInt(), arguments.at(4).toInt());
    if (command == QLatin1String("replace-limited"))
        return replaceLimited(directory, arguments.at(3).toLongLong(), arguments.at(4).toInt());
    return usage();
}
