// SPDX-License-Identifier: MIT
#include <Tessera/passstoreupdater.h>

#include "changelines_p.h"
#include "storetexts_p.h"
#include "storeupdates_p.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>
#include <Tessera/passwebservice.h>

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace Tessera {

namespace {

using Result = PassStoreUpdater::Result;

// Brings stored passes up to date from their web services through a queue of jobs. update() and
// updateAll() queue work, which starts from the event loop and runs up to a limit of concurrent
// requests. A list job asks a service which of its registered passes changed and queues a fetch
// for those; a fetch job gets one pass, replaces the stored version and records the outcome. Each
// finished reply frees its slot, reports its results and starts the next jobs, until queue and
// running requests are both empty and finished() is emitted. Registrations bypass the queue and
// write to the store when the service confirms them.
Result resultOf(qint64 id, PassStoreUpdater::Outcome outcome, const QString &errorString = QString())
{
    Result result;
    result.id = id;
    result.outcome = outcome;
    result.errorString = errorString;
    return result;
}

// Used for jobs that end without an answer about the pass itself. Nothing is recorded in the
// store, so a cancellation does not delay the next attempt.
Result canceled(qint64 id)
{
    Result result =
            resultOf(id, PassStoreUpdater::Failed,
                     StoreTexts::translate("Tessera::PassStoreUpdater", "the update was canceled"));
    result.serviceError = PassWebServiceReply::CanceledError;
    return result;
}

} // namespace

// A pass's id enters pending when its job is queued and leaves it in finish(), even if a list job
// turns into a fetch in between. Jobs move from queue to running in startNext() and leave running
// in done().
class PassStoreUpdaterPrivate
{
public:
    // One request to make: the latest version of one pass, or the serial numbers of the
    // registered passes of one service and type that were updated.
    struct Job
    {
        qint64 id = 0; // Fetch
        QString webServiceUrl; // List: the group's service and type, and its members
        QString passTypeIdentifier;
        QVector<StoreUpdates::Candidate> members;
        // The members decide the kind of job, so a list must have at least one: without members it
        // would be taken for a fetch of id 0.
        bool isList() const { return !members.isEmpty(); }
    };
    // A job whose request is on its way.
    struct Running
    {
        Job job;
        // Turns null by itself when the reply is deleted, so it has to be checked before use
        // outside the reply's own handlers.
        QPointer<PassWebServiceReply> reply;
        std::unique_ptr<Pass> held; // Fetch: the stored version, for the changes
    };

    PassStoreUpdaterPrivate(PassStoreUpdater *updater, PassStore *passStore, PassWebService *webService)
        : q(updater)
        , store(passStore)
        , service(webService)
    {
    }

    void enqueue(Job job);
    // The target and the device of a registration of the pass numbered @p id; false when
    // there is no such updatable pass.
    bool registrationTarget(qint64 id, PassWebServiceTarget *target, QString *device) const;
    void scheduleStart();
    void startNext();
    void start(Job job);
    void startFetch(qint64 id);
    void startList(Job job);
    void fetchFinished(Running *running);
    void listFinished(Running *running);
    void done(Running *running);
    void finish(const Result &result);
    void checkIdle();

    PassStoreUpdater *q;
    PassStore *store;
    PassWebService *service;
    // A service of the updater's own judges with the store's verifier, whose verdict the
    // store then keeps instead of verifying the package a second time.
    bool ownsService = false;
    int maximumConcurrentRequests = 6;
    std::deque<Job> queue;
    // Held by pointer because the finished handlers keep the address of their Running: growing or
    // erasing from the vector moves the pointers, not the objects.
    std::vector<std::unique_ptr<Running>> running;
    // The passes queued, waiting for a list or being asked about.
    QSet<qint64> pending;
    // Kept after finished() until the next batch begins, so that callers can still read them.
    QVector<Result> results;
    // True from the first enqueue() of a batch until checkIdle() ends it.
    bool busy = false;
    bool startScheduled = false;
};

// Reads the stored pass itself, since the target is built from its content. On false the out
// parameters must not be used: the device may have been written already.
bool PassStoreUpdaterPrivate::registrationTarget(qint64 id, PassWebServiceTarget *target,
                                                 QString *device) const
{
    const PassStoreEntry entry = store->entry(id);
    if (!entry.isValid() || !entry.isUpdatable())
        return false;
    const std::unique_ptr<Pass> pass(store->pass(id));
    *device = store->deviceLibraryIdentifier();
    if (!pass || device->isEmpty())
        return false;
    *target = PassWebServiceTarget::fromPass(*pass, entry.isAuthentic());
    return true;
}

void PassStoreUpdaterPrivate::enqueue(Job job)
{
    // The first job after an idle time opens a new batch and drops the results of the last one.
    if (!busy) {
        busy = true;
        results.clear();
    }
    // The ids become pending at once, before any request starts, so that a second update() for the
    // same pass does not queue it twice. This must come before the job is moved into the queue.
    if (job.isList()) {
        for (const StoreUpdates::Candidate &member : qAsConst(job.members))
            pending.insert(member.id);
    } else {
        pending.insert(job.id);
    }
    queue.push_back(std::move(job));
    scheduleStart();
}

// Starting is left to the event loop: update() returns before signals about its pass are emitted,
// and many jobs queued in a row share one start. With q as the context, the call is dropped if the
// updater is destroyed first.
void PassStoreUpdaterPrivate::scheduleStart()
{
    if (startScheduled)
        return;
    startScheduled = true;
    QMetaObject::invokeMethod(
            q,
            [this] {
                // Reset before starting, so that a slot that queues a job during startNext() can
                // schedule another round.
                startScheduled = false;
                startNext();
                // Jobs may end without a request, for example when the passes are not updatable.
                // No reply would then come to notice that the batch is over.
                checkIdle();
            },
            Qt::QueuedConnection);
}

// Fills the free slots: with a limit of 6 and 4 requests running, two more start. A job that ends
// without a request takes no slot, so the loop goes on to the next one.
void PassStoreUpdaterPrivate::startNext()
{
    while (!queue.empty() && int(running.size()) < maximumConcurrentRequests) {
        // Taken out of the queue before it starts, because starting can append jobs and its
        // signals can lead to cancel(), which swaps the queue.
        Job job = std::move(queue.front());
        queue.pop_front();
        start(std::move(job));
    }
}

void PassStoreUpdaterPrivate::start(Job job)
{
    if (job.isList())
        startList(std::move(job));
    else
        startFetch(job.id);
}

// The entry is read again, as the pass may have been removed or replaced while the job waited.
// Every early return goes through finish(), which takes the id out of pending and reports it.
void PassStoreUpdaterPrivate::startFetch(qint64 id)
{
    const PassStoreEntry entry = store->entry(id);
    if (!entry.isValid()) {
        Result result = resultOf(id, PassStoreUpdater::Failed, store->errorString());
        result.storeError = store->error();
        finish(result);
        return;
    }
    if (!entry.isUpdatable()) {
        finish(resultOf(id, PassStoreUpdater::Skipped,
                        StoreTexts::translate("Tessera::PassStoreUpdater", "the pass is not updatable")));
        return;
    }
    std::unique_ptr<Pass> held(store->pass(id));
    if (!held) {
        Result result = resultOf(id, PassStoreUpdater::Failed, store->errorString());
        result.storeError = store->error();
        finish(result);
        return;
    }
    PassWebServiceTarget target = PassWebServiceTarget::fromPass(*held, entry.isAuthentic());
    // The value the service sent with the stored version comes from the store's entry and lets the
    // service answer that nothing is newer.
    target.lastModified = entry.lastModified();
    // The entry's flag is not enough: the target built from the pass has to agree before a request
    // is made.
    if (!target.isUpdatable()) {
        finish(resultOf(id, PassStoreUpdater::Skipped,
                        StoreTexts::translate("Tessera::PassStoreUpdater", "the pass is not updatable")));
        return;
    }
    auto job = std::make_unique<Running>();
    job->job.id = id;
    // The version held now is kept until the answer comes, since replacing it in the store would
    // leave nothing to compare the new one with.
    job->held = std::move(held);
    Running *runningJob = job.get();
    // Counted as running before the signal, so that a slot asking isRunning() gets true.
    running.push_back(std::move(job));
    Q_EMIT q->passUpdateStarted(id);
    // Handed over before each fetch, so that the package is judged by the verifier the store has
    // at this time. fetchFinished() relies on this when it passes the verdict on.
    if (ownsService)
        service->setVerifier(store->verifier());
    PassWebServiceReply *reply = service->fetchLatestPass(target, q);
    runningJob->reply = reply;
    QObject::connect(reply, &PassWebServiceReply::finished, q,
                     [this, runningJob] { fetchFinished(runningJob); });
}

// The members share one service and type, so the first member's pass can stand for the group when
// the target is built.
void PassStoreUpdaterPrivate::startList(Job job)
{
    // The request carries no token, but the service's address is built like the others'.
    std::unique_ptr<Pass> first(store->pass(job.members.constFirst().id));
    const QString device = store->deviceLibraryIdentifier();
    if (!first || device.isEmpty()) {
        // Cannot ask for the list: each is asked about on its own.
        for (const StoreUpdates::Candidate &member : qAsConst(job.members)) {
            // Goes straight into the queue rather than through enqueue(), as the ids are pending
            // already. The loop in startNext() that called this picks the fetches up.
            Job fetch;
            fetch.id = member.id;
            queue.push_back(fetch);
        }
        return;
    }
    const PassWebServiceTarget target = PassWebServiceTarget::fromPass(*first, false);
    // The tag saved from this group's last list narrows the answer to later changes. It is read
    // here because job is moved from just below.
    const QString tag = StoreUpdates::updateTag(*store, job.webServiceUrl, job.passTypeIdentifier);
    auto runningJob = std::make_unique<Running>();
    runningJob->job = std::move(job);
    Running *pointer = runningJob.get();
    running.push_back(std::move(runningJob));
    for (const StoreUpdates::Candidate &member : qAsConst(pointer->job.members))
        Q_EMIT q->passUpdateStarted(member.id);
    PassWebServiceReply *reply = service->updatedSerialNumbers(target, device, tag, q);
    pointer->reply = reply;
    QObject::connect(reply, &PassWebServiceReply::finished, q,
                     [this, pointer] { listFinished(pointer); });
}

// Works in a fixed order: the reply and the held pass are read first, then done() destroys the
// Running, and the signals follow. A slot thus finds the slot of this request free already.
void PassStoreUpdaterPrivate::fetchFinished(Running *running)
{
    PassWebServiceReply *reply = running->reply;
    const qint64 id = running->job.id;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Starts as failed, which the branch for the store's own errors below relies on.
    Result result = resultOf(id, PassStoreUpdater::Failed);
    QStringList notifications;
    // Records the failure in the store and passes on the time from which the next attempt is
    // allowed. A service's wish to wait is handed over as retryAfter; an invalid date means there
    // was none.
    const auto failed = [&](PassWebServiceReply::Error error, const QString &text,
                            const QDateTime &retryAfter) {
        result.outcome = PassStoreUpdater::Failed;
        result.serviceError = error;
        result.errorString = text;
        // A canceled request is no answer of the service's: nothing is held against it.
        if (error != PassWebServiceReply::CanceledError)
            result.nextAttempt = StoreUpdates::recordFailure(*store, id, now, text, retryAfter);
    };

    switch (reply->outcome()) {
    case PassWebServiceReply::Updated: {
        PassReader reader;
        const std::unique_ptr<Pass> latest(reader.readData(reply->packageData()));
        if (!latest) {
            failed(PassWebServiceReply::InvalidPassError, reader.errorString(), QDateTime());
            break;
        }
        // Both versions are needed here, so this has to happen before done() frees the held one.
        const PassChanges changes = PassChanges::between(*running->held, *latest);
        PassStore::RecordedChange change;
        change.notifications = changes.notifications();
        change.descriptions = ChangeLines::describe(changes);
        const VerificationResult verdict = reply->verification();
        // The verdict is passed on only if the service is the updater's own. Another service may
        // judge with a different verifier, so the store then verifies the package itself.
        const PassStore::AddResult stored =
                StoreUpdates::replace(*store, id, reply->packageData(), reply->lastModified(),
                                      change, ownsService ? &verdict : nullptr);
        if (stored.outcome == PassStore::Replaced) {
            result.outcome = PassStoreUpdater::Updated;
            result.changes = changes;
            // Set for a real replacement alone, so a package that was refused or unchanged
            // notifies nobody.
            notifications = change.notifications;
        } else if (stored.outcome == PassStore::Unchanged) {
            // The service sent the bytes stored already.
            result.outcome = PassStoreUpdater::NotModified;
            StoreUpdates::recordNotModified(*store, id, now, reply->lastModified());
        } else if (stored.error == PassStore::InvalidPassError) {
            // The store's own checks refused what the service sent: the service's failure.
            failed(PassWebServiceReply::NotAuthenticError, stored.errorString, QDateTime());
            // Set besides the service error, so that callers can see that it was the store that
            // refused the package.
            result.storeError = stored.error;
        } else {
            // The store failed for a reason of its own, which says nothing about the service: no
            // failure is recorded and no next attempt is set.
            result.storeError = stored.error;
            result.errorString = stored.errorString;
        }
        break;
    }
    case PassWebServiceReply::NotModified:
        result.outcome = PassStoreUpdater::NotModified;
        StoreUpdates::recordNotModified(*store, id, now);
        break;
    default:
        // An outcome that does not fit a fetch can come without an error. It is reported as an
        // unexpected status, so that a failed result does not carry NoError.
        failed(reply->error() == PassWebServiceReply::NoError ? PassWebServiceReply::UnexpectedStatusError
                                                              : reply->error(),
               reply->errorString(), reply->retryAfter());
        break;
    }
    // From here on running points to a destroyed object, which is why id was copied at the start.
    done(running);
    for (const QString &text : qAsConst(notifications))
        Q_EMIT q->notification(id, text);
    finish(result);
    // Runs after the signals, so a job queued by a slot is considered as well when the free slot
    // is filled.
    startNext();
    checkIdle();
}

void PassStoreUpdaterPrivate::listFinished(Running *running)
{
    PassWebServiceReply *reply = running->reply;
    // Copied, because done() destroys the Running. The reply can still be read afterwards:
    // deleteLater() takes effect once control is back in the event loop.
    const Job job = running->job;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    done(running);
    // The members stay pending while they change from the list to fetches of their own, so they
    // bypass enqueue() and do not finish here.
    const auto fetchEach = [this](const QVector<StoreUpdates::Candidate> &members) {
        for (const StoreUpdates::Candidate &member : members) {
            Job fetch;
            fetch.id = member.id;
            queue.push_back(fetch);
        }
    };
    switch (reply->outcome()) {
    case PassWebServiceReply::SerialNumbersListed:
    case PassWebServiceReply::NoneUpdated: {
        // An answer without a tag leaves the saved one in place. The tag moves on before the
        // fetches are made, so a later list may not name a pass whose fetch failed; updateAll()
        // asks about passes with recorded failures on their own.
        if (!reply->lastUpdated().isEmpty())
            StoreUpdates::setUpdateTag(*store, job.webServiceUrl, job.passTypeIdentifier,
                                       reply->lastUpdated());
        const QStringList listed = reply->outcome() == PassWebServiceReply::SerialNumbersListed
                ? reply->serialNumbers()
                : QStringList();
        // With members A, B and C and an answer naming B and X, B is fetched, A and C are recorded
        // as not modified, and X is ignored because it is no member.
        const QSet<QString> updated(listed.cbegin(), listed.cend());
        QVector<StoreUpdates::Candidate> toFetch;
        for (const StoreUpdates::Candidate &member : job.members) {
            if (updated.contains(member.serialNumber)) {
                toFetch.append(member);
            } else {
                StoreUpdates::recordNotModified(*store, member.id, now);
                finish(resultOf(member.id, PassStoreUpdater::NotModified));
            }
        }
        fetchEach(toFetch);
        break;
    }
    default:
        // A canceled list ends all its members. After any other error each member is fetched on
        // its own, and the list's failure is not recorded against them.
        if (reply->error() == PassWebServiceReply::CanceledError) {
            for (const StoreUpdates::Candidate &member : job.members)
                finish(canceled(member.id));
        } else {
            fetchEach(job.members);
        }
        break;
    }
    startNext();
    checkIdle();
}

// The job's request is over: it no longer counts among the running ones.
void PassStoreUpdaterPrivate::done(Running *job)
{
    // Deleted later, not now, because this runs inside the reply's own finished signal.
    if (job->reply)
        job->reply->deleteLater();
    const auto found =
            std::find_if(running.begin(), running.end(),
                         [job](const std::unique_ptr<Running> &r) { return r.get() == job; });
    // Destroys the Running together with its held pass, so callers must not use the pointer
    // afterwards.
    if (found != running.end())
        running.erase(found);
}

// The bookkeeping comes before the signal: a slot can find the result in results() and can call
// update() for the same pass again.
void PassStoreUpdaterPrivate::finish(const Result &result)
{
    pending.remove(result.id);
    results.append(result);
    Q_EMIT q->passUpdateFinished(result);
}

// May be called at any time: busy makes sure that finished() is emitted once per batch. It is
// cleared before the signal, so a slot that queues new work opens a new batch, which empties
// results().
void PassStoreUpdaterPrivate::checkIdle()
{
    if (busy && queue.empty() && running.empty()) {
        busy = false;
        pending.clear();
        Q_EMIT q->finished();
    }
}

// The web service is created as a child of the updater and goes with it. The store is not owned
// and must outlive the updater.
PassStoreUpdater::PassStoreUpdater(PassStore *store, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassStoreUpdaterPrivate>(this, store, new PassWebService(this)))
{
    d->ownsService = true;
}

// Here ownsService stays false: the given service keeps its own verifier, and it must outlive the
// updater just as the store must.
PassStoreUpdater::PassStoreUpdater(PassStore *store, PassWebService *service, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassStoreUpdaterPrivate>(this, store, service))
{
}

PassStoreUpdater::~PassStoreUpdater()
{
    // The requests go before the state their answers would be written into.
    for (const auto &job : d->running) {
        if (job->reply) {
            // Disconnected first, so that a reply ending during its deletion cannot call back into
            // the updater. No results are reported for these requests.
            job->reply->disconnect(this);
            delete job->reply;
        }
    }
}

PassWebService *PassStoreUpdater::service() const
{
    return d->service;
}

// Values below 1 become 1, since with 0 the queue would never drain. A higher limit takes effect
// from the event loop; a lower one lets the running requests end.
void PassStoreUpdater::setMaximumConcurrentRequests(int count)
{
    d->maximumConcurrentRequests = std::max(count, 1);
    d->scheduleStart();
}

int PassStoreUpdater::maximumConcurrentRequests() const
{
    return d->maximumConcurrentRequests;
}

// True means that the pass is being updated, also when it was pending already and nothing new is
// queued. Unlike updateAll(), this does not look at the time of the next allowed attempt.
bool PassStoreUpdater::update(qint64 id)
{
    const PassStoreEntry entry = d->store->entry(id);
    if (!entry.isValid() || !entry.isUpdatable())
        return false;
    if (!d->pending.contains(id)) {
        PassStoreUpdaterPrivate::Job job;
        job.id = id;
        d->enqueue(job);
    }
    return true;
}

// Returns the number of passes, not of requests: three registered passes of one service and type
// plus two unregistered ones give 5, but begin with one list and two fetches.
int PassStoreUpdater::updateAll(const QDateTime &now)
{
    const QVector<StoreUpdates::Candidate> candidates = StoreUpdates::candidates(*d->store);
    // The registered passes by service and type, in the order of their first member.
    QVector<PassStoreUpdaterPrivate::Job> lists;
    QHash<QPair<QString, QString>, int> listOf;
    int queued = 0;
    for (const StoreUpdates::Candidate &candidate : candidates) {
        if (d->pending.contains(candidate.id))
            continue;
        // A pass whose waiting time ends exactly at now is taken.
        if (candidate.nextUpdateAllowed.isValid() && candidate.nextUpdateAllowed > now)
            continue;
        ++queued;
        // A registered pass in back-off had its last request fail: it is asked on its own.
        if (candidate.registered && candidate.updateFailures == 0) {
            const QPair<QString, QString> key(candidate.webServiceUrl, candidate.passTypeIdentifier);
            const auto found = listOf.constFind(key);
            if (found == listOf.constEnd()) {
                PassStoreUpdaterPrivate::Job list;
                list.webServiceUrl = candidate.webServiceUrl;
                list.passTypeIdentifier = candidate.passTypeIdentifier;
                list.members.append(candidate);
                // The size before the append is the index the new list will get: 0 for the first
                // one. Indexes stay valid while lists grows, unlike references to its elements.
                listOf.insert(key, lists.size());
                lists.append(list);
            } else {
                lists[found.value()].members.append(candidate);
            }
        } else {
            PassStoreUpdaterPrivate::Job job;
            job.id = candidate.id;
            d->enqueue(job);
        }
    }
    // Enqueued when complete, as a queued job is a copy that would miss later members.
    for (const PassStoreUpdaterPrivate::Job &list : qAsConst(lists))
        d->enqueue(list);
    return queued;
}

void PassStoreUpdater::cancel()
{
    std::deque<PassStoreUpdaterPrivate::Job> queued;
    // The queue is emptied before any result is reported, so jobs that slots add meanwhile go into
    // the new queue and are not canceled with the old ones.
    queued.swap(d->queue);
    for (const PassStoreUpdaterPrivate::Job &job : queued) {
        if (job.isList()) {
            for (const StoreUpdates::Candidate &member : job.members)
                d->finish(canceled(member.id));
        } else {
            d->finish(canceled(job.id));
        }
    }
    // Each running reply finishes as canceled, now or from the event loop.
    QVector<QPointer<PassWebServiceReply>> replies;
    // A reply may finish inside cancel() and be erased from running, so the loop goes over a copy.
    // The guarded pointers cover replies deleted along the way.
    for (const auto &job : d->running)
        replies.append(job->reply);
    for (const QPointer<PassWebServiceReply> &reply : qAsConst(replies)) {
        if (reply)
            reply->cancel();
    }
    // If nothing was running, no reply will end the batch, so it is ended here.
    d->checkIdle();
}

// Also true for jobs that are queued but have not started yet.
bool PassStoreUpdater::isRunning() const
{
    return !d->queue.empty() || !d->running.empty();
}

bool PassStoreUpdater::isUpdating(qint64 id) const
{
    return d->pending.contains(id);
}

QVector<PassStoreUpdater::Result> PassStoreUpdater::results() const
{
    return d->results;
}

// Independent of the queue: the request does not count towards the limit, does not appear in
// results() and is not stopped by cancel(). Returns null if the pass is not updatable, cannot be
// read or there is no device identifier, so check before connecting.
PassWebServiceReply *PassStoreUpdater::registerPass(qint64 id, const QString &pushToken, QObject *parent)
{
    PassWebServiceTarget target;
    QString device;
    if (!d->registrationTarget(id, &target, &device))
        return nullptr;
    PassWebServiceReply *reply = d->service->registerDevice(target, device, pushToken, parent);
    PassStore *store = d->store;
    // The registration is stored once the service confirms it, and an existing one counts as well.
    // Connected before the reply is returned, so a caller's slots run after the store was written.
    // If the updater is destroyed first, the answer is not recorded.
    connect(reply, &PassWebServiceReply::finished, this, [store, reply, id, pushToken] {
        if (reply->outcome() == PassWebServiceReply::Registered
            || reply->outcome() == PassWebServiceReply::AlreadyRegistered)
            StoreUpdates::setRegistration(*store, id, true, pushToken);
    });
    return reply;
}

PassWebServiceReply *PassStoreUpdater::unregisterPass(qint64 id, QObject *parent)
{
    PassWebServiceTarget target;
    QString device;
    if (!d->registrationTarget(id, &target, &device))
        return nullptr;
    PassWebServiceReply *reply = d->service->unregisterDevice(target, device, parent);
    PassStore *store = d->store;
    // The stored registration stays until the service confirms its end, so after a failed request
    // the pass still counts as registered.
    connect(reply, &PassWebServiceReply::finished, this, [store, reply, id] {
        if (reply->outcome() == PassWebServiceReply::Unregistered)
            StoreUpdates::setRegistration(*store, id, false);
    });
    return reply;
}

// Answers from the store's record, without asking the service.
bool PassStoreUpdater::isRegistered(qint64 id) const
{
    return StoreUpdates::isRegistered(*d->store, id);
}

} // namespace Tessera
