// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTOREUPDATER_H
#define TESSERA_PASSSTOREUPDATER_H

#include <Tessera/passchanges.h>
#include <Tessera/passstore.h>
#include <Tessera/passwebservicereply.h>
#include <Tessera/tesserastore_export.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Tessera {

class PassWebService;
class PassStoreUpdaterPrivate;

/**
 * Keeps the passes of a store current from their issuers' web services: asks each
 * updatable pass's service for its latest version, a bounded number at once, and stores
 * what passed every check.
 *
 * @code
 * auto *updater = new Tessera::PassStoreUpdater(&store, this);
 * connect(updater, &Tessera::PassStoreUpdater::notification, this,
 *         [](qint64 id, const QString &text) { showNotification(id, text); });
 * updater->updateAll();
 * @endcode
 *
 * A new version replaces the stored one in one transaction, only after the service's checks
 * (the same identity and team; authentic when the stored one is), keeping the previous
 * version; the changes between the two are recorded with their notification texts
 * (PassStore::recordedChanges()). Each pass's "Last-Modified" is kept for the next request's
 * If-Modified-Since. A pass whose service fails is left alone for a while that doubles with
 * each failure in a row (one minute, then two, ..., at most a day), or until the server's
 * Retry-After when that is later; a good answer ends it (a canceled request, or a store that
 * could not write, counts as no answer). There is no push transport on the desktop: the
 * store polls when asked.
 *
 * updateAll() asks about a pass one by one, unless the device is registered for it
 * (registerPass()): the registered passes of one service and "passTypeIdentifier" are asked
 * about with one request for the serial numbers updated since the tag the service gave last
 * ("lastUpdated", kept in the store; all of them the first time), and only those listed are
 * fetched; the others count as not modified. When that request fails, each of them is asked
 * about one by one; a registered pass whose last request failed is asked about one by one
 * until a good answer, so that a tag that moved on past it does not hide its update.
 * Requests, these included, run at most maximumConcurrentRequests() at once, in the order
 * they were queued; queued passes start being asked about from the event loop, never within
 * the call that queued them.
 */
class TESSERA_STORE_EXPORT PassStoreUpdater : public QObject
{
    Q_OBJECT

public:
    /** What updating one pass did. */
    enum Outcome {
        Updated, ///< A new version was stored.
        NotModified, ///< The service said the pass has not changed.
        Failed, ///< The service failed or its reply was refused; the stored pass is kept.
        Skipped, ///< Not asked: the pass is not updatable, or its service is being left alone.
    };
    Q_ENUM(Outcome)

    /** The result of updating one pass. */
    struct Result
    {
        /** The stored pass's number. */
        qint64 id = 0;
        /** What was done. */
        Outcome outcome = Skipped;
        /** The web service reply's error for Failed; NoError otherwise. */
        PassWebServiceReply::Error serviceError = PassWebServiceReply::NoError;
        /** The store's error when storing failed; NoError otherwise. */
        PassStore::Error storeError = PassStore::NoError;
        /** Why it failed or was skipped, one lower-case English sentence; empty otherwise. */
        QString errorString;
        /** For Updated: what changed between the stored version and the new one. */
        PassChanges changes;
        /** When the pass will be asked about again at the earliest; not valid when at once. */
        QDateTime nextAttempt;
    };

    /**
     * An updater of @p store, which must outlive it, with a web service client of its own
     * that judges new versions with the store's verifier (PassStore::verifier()), so that
     * each new package is verified once.
     */
    explicit PassStoreUpdater(PassStore *store, QObject *parent = nullptr);
    /** An updater of @p store asking through @p service; both must outlive it. */
    PassStoreUpdater(PassStore *store, PassWebService *service, QObject *parent = nullptr);
    ~PassStoreUpdater() override;

    /** The web service client requests go through (its trust settings apply). */
    PassWebService *service() const;

    /** Sets the number of passes asked about at once, at least 1. */
    void setMaximumConcurrentRequests(int count);
    /** The number of passes asked about at once; 6 by default. */
    int maximumConcurrentRequests() const;

    /**
     * Asks about the pass numbered @p id now, even while its service is left alone; false
     * when there is no such pass or it is not updatable (no request is made then).
     */
    bool update(qint64 id);
    /**
     * Asks about every updatable pass that is not left alone at @p now; returns how many
     * were queued. Passes already queued are not queued twice.
     */
    int updateAll(const QDateTime &now = QDateTime::currentDateTimeUtc());
    /**
     * Registers this store's device (PassStore::deviceLibraryIdentifier()) with the web
     * service of the pass numbered @p id for its updates, sending @p pushToken; the store
     * records the registration once the service answers Registered or AlreadyRegistered.
     * The reply is owned by @p parent, or by the caller; null when there is no such pass or
     * it is not updatable.
     */
    PassWebServiceReply *registerPass(qint64 id, const QString &pushToken, QObject *parent = nullptr);
    /**
     * Unregisters the device from updates of the pass numbered @p id; the store forgets the
     * registration once the service answers Unregistered. Null as registerPass().
     */
    PassWebServiceReply *unregisterPass(qint64 id, QObject *parent = nullptr);
    /** Whether the store records the device as registered for the pass numbered @p id. */
    bool isRegistered(qint64 id) const;

    /** Cancels every queued and running request; each finishes as Failed with CanceledError. */
    void cancel();
    /** Whether a request is queued or running. */
    bool isRunning() const;
    /** Whether the pass numbered @p id is queued or being asked about. */
    bool isUpdating(qint64 id) const;
    /** The results since the last time the updater was idle, in the order they finished. */
    QVector<Result> results() const;

Q_SIGNALS:
    /** Emitted when the pass numbered @p id starts being asked about. */
    void passUpdateStarted(qint64 id);
    /** Emitted when the pass numbered @p result.id is done. */
    void passUpdateFinished(const Tessera::PassStoreUpdater::Result &result);
    /** Emitted for each notification text of a stored new version ("Gate changed to C7"). */
    void notification(qint64 id, const QString &text);
    /** Emitted when nothing is queued or running any more. */
    void finished();

private:
    friend class PassStoreUpdaterPrivate;
    std::unique_ptr<PassStoreUpdaterPrivate> d;
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::PassStoreUpdater::Result)

#endif
