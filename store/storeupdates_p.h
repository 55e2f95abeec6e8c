// SPDX-License-Identifier: MIT
#ifndef TESSERA_STOREUPDATES_P_H
#define TESSERA_STOREUPDATES_P_H

#include <Tessera/passstore.h>

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVector>

namespace Tessera {

// What PassStoreUpdater writes to a store, each in one transaction. Not public: only the
// updater, after its web service's checks, may replace a pass as an update, and the state of
// the updates is the updater's to keep.
class StoreUpdates
{
public:
    // An updatable pass, as updateAll() chooses among them.
    struct Candidate
    {
        qint64 id = 0;
        QString passTypeIdentifier;
        QString serialNumber;
        QString webServiceUrl;
        bool registered = false;
        int updateFailures = 0;
        QDateTime nextUpdateAllowed;
    };

    // The updatable passes, in the order of their numbers.
    static QVector<Candidate> candidates(PassStore &store);

    // Replaces the pass numbered @p id by @p package from its web service, keeping the
    // previous version, @p lastModified and the changes @p change: Replaced, Unchanged when
    // the bytes are the stored ones, or Refused (NotFoundError when the pass is gone).
    // @p verdict, when not null, is the package's verdict by the store's own verifier.
    static PassStore::AddResult replace(PassStore &store, qint64 id, const QByteArray &package,
                                        const QString &lastModified,
                                        const PassStore::RecordedChange &change,
                                        const VerificationResult *verdict = nullptr);
    // The service answered well without a new version: the back-off ends; a Last-Modified it
    // gave (@p lastModified, with the stored bytes) is kept for the next request.
    static bool recordNotModified(PassStore &store, qint64 id, const QDateTime &now,
                                  const QString &lastModified = QString());
    // The service failed: one more failure in a row, and the pass is left alone until the
    // returned time (backOff()); not valid when nothing could be recorded.
    static QDateTime recordFailure(PassStore &store, qint64 id, const QDateTime &now,
                                   const QString &errorString, const QDateTime &retryAfter);
    // When a pass that failed @p failures times in a row is asked about again: one minute
    // after the first failure, doubling with each, at most a day; or @p retryAfter if later.
    static QDateTime backOff(int failures, const QDateTime &now, const QDateTime &retryAfter);

    // Whether the device is registered for the pass's updates.
    static bool isRegistered(PassStore &store, qint64 id);
    // Records the registration, with the push token it was made with, or its end.
    static bool setRegistration(PassStore &store, qint64 id, bool registered,
                                const QString &pushToken = QString());

    // The "lastUpdated" tag the service at @p webServiceUrl gave for the passes of a type.
    static QString updateTag(PassStore &store, const QString &webServiceUrl,
                             const QString &passTypeIdentifier);
    static bool setUpdateTag(PassStore &store, const QString &webServiceUrl,
                             const QString &passTypeIdentifier, const QString &tag);
};

} // namespace Tessera

#endif
