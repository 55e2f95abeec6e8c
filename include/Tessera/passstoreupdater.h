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
 * Retry-After when that is later; a good answer ends it. There is no push transport on the
 * desktop: the store polls when asked.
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

    /** An updater of @p store, which must outlive it, with a web service client of its own. */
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
    std::unique_ptr<PassStoreUpdaterPrivate> d;
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::PassStoreUpdater::Result)

#endif
