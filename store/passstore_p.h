// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTORE_P_H
#define TESSERA_PASSSTORE_P_H

#include "storeconnection_p.h"

#include <Tessera/passstore.h>

#include <QStringBuilder>
#include <QVariant>

namespace Tessera {

// What an update from a pass's web service brings to PassStorePrivate::add() besides the
// package: the pass it must replace, the service's "Last-Modified" and the changes to record
// (their time is the replacement's).
struct UpdateFromService
{
    qint64 id = 0;
    QString lastModified;
    PassStore::RecordedChange change;
    // The service's verdict when it judged with the store's own verifier: not made again.
    const VerificationResult *verdict = nullptr;
};

// The recorded changes kept per pass: the latest ones.
constexpr int maxRecordedChanges = 20;

class PassStorePrivate
{
public:
    bool fail(PassStore::Error code, const QString &text)
    {
        error = code;
        errorString = text;
        return false;
    }
    // Takes the connection's reason for its last failure.
    bool failFromConnection() { return fail(connection.error(), connection.errorString()); }
    bool succeed()
    {
        error = PassStore::NoError;
        errorString.clear();
        return true;
    }
    bool requireOpen()
    {
        return isOpen || fail(PassStore::NotOpenError, QStringLiteral("the pass store is not open"));
    }
    bool notFound(qint64 id)
    {
        return fail(PassStore::NotFoundError,
                    QLatin1String("no stored pass has the number ") % QString::number(id));
    }
    // A change failed: undoes it and keeps the reason.
    bool abandon()
    {
        failFromConnection();
        connection.rollback();
        return false;
    }
    // A change was committed: listings read again.
    bool committed()
    {
        ++generation;
        return succeed();
    }

    // Runs the kept statement @p sql that changes rows, with @p values bound in order.
    bool change(const QString &sql, const QVariantList &values);
    // In a change: the current and previous version of the pass numbered @p id; rolls back
    // and fails when there is no such pass.
    bool readVersions(qint64 id, qint64 &current, QVariant &previous);

    bool openDatabase(const QString &folder);
    bool prepareSchema();
    // Adds or replaces @p package; for an update from its web service, @p update names the pass
    // it must replace (it never adds one) and what to record with it.
    PassStore::AddResult add(const QByteArray &package, const QString &memberName,
                             const UpdateFromService *update = nullptr);
    // In a change: records @p change of the pass numbered @p id, made at @p at, and drops
    // the oldest beyond maxRecordedChanges.
    bool recordChange(qint64 id, const QDateTime &at, const PassStore::RecordedChange &change);
    // In the migration to layout 2: fills the update columns of the versions stored already.
    bool describeUpdatesOfStoredVersions();
    PassStoreEntry readEntry(const QString &where, const QVariantList &values);
    QByteArray readPackage(const QString &versionColumn, qint64 id, bool missingIsError);
    void refreshGeneration();

    StoreConnection connection;
    PassVerifier verifier;
    QString directory;
    bool isOpen = false;
    PassStore::Error error = PassStore::NoError;
    QString errorString;

    // Changes seen: this store's own commits, and those of other connections, which SQLite's
    // data_version tells.
    qint64 generation = 0;
    qint64 dataVersion = -1;
    // The entries as last read, and the generation they were read at.
    QVector<PassStoreEntry> entries;
    qint64 entriesGeneration = -1;
};

} // namespace Tessera

#endif
