// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTORE_H
#define TESSERA_PASSSTORE_H

#include <Tessera/passreader.h>
#include <Tessera/passstoreentry.h>
#include <Tessera/tesserastore_export.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace Tessera {

class Pass;
class PassStorePrivate;
class StoreUpdates;

/**
 * The passes a user keeps, in a folder: each package's exact bytes, verified once when it
 * was added, with an index that lists them without opening a package.
 *
 * @code
 * Tessera::PassStore store;
 * if (!store.open()) // PassStore::defaultDirectory()
 *     qWarning() << store.errorString();
 * const Tessera::PassStore::AddResult added = store.addFile(fileName);
 * if (added.outcome == Tessera::PassStore::Refused)
 *     qWarning() << fileName << added.errorString;
 * for (const Tessera::PassStoreEntry &entry : store.passes())
 *     qDebug() << entry.organizationName() << entry.description();
 * @endcode
 *
 * A pass is identified as the format identifies it, by "passTypeIdentifier" and
 * "serialNumber": the store holds at most one pass of each identity, and adding the same
 * identity again replaces it, keeping the version it replaced until the next replacement.
 * Every change is one transaction: a process killed at any instant leaves the store as it
 * was before the change or as it is after it. Several stores, in one process or in several,
 * may use one folder at once. A store is used from one thread at a time.
 *
 * The folder holds one SQLite database, "passes.sqlite", with the index and the packages'
 * exact bytes (at most 64 MiB each), in write-ahead-log mode with every commit synchronised
 * to the disk: readers never hold up a change, which the viewer and the tool sharing one
 * store rely on (the rollback journal would write a large package once instead of twice,
 * but makes every small change wait on three syncs, and a change wait for readers). A change
 * waits up to 10 seconds for another process's change, then fails with BusyError; any other
 * failure of the database is a DatabaseError with SQLite's reason, and leaves the store as
 * it was. Listing reads the index only, never a package, and keeps the entries it read until
 * generation() changes. docs/store.md describes the storage.
 */
class TESSERA_STORE_EXPORT PassStore
{
    Q_GADGET

public:
    /** Why the last operation failed. */
    enum Error {
        NoError, ///< It succeeded.
        NotOpenError, ///< The store is not open.
        DirectoryError, ///< The folder cannot be created, or cannot be written to.
        DamagedError, ///< The database is damaged or is no pass store; it is left as it is.
        FutureVersionError, ///< The database was written by a newer version; it is left as it is.
        DatabaseError, ///< The database reported an error, such as a full disk or a failed write.
        BusyError, ///< Another process held the store for longer than the store waits.
        NotFoundError, ///< No stored pass has that number.
        FileError, ///< A file to add cannot be read, or a file to export to cannot be written.
        InvalidPassError, ///< A package to add does not open (AddResult::readerError says why).
        InvalidBundleError, ///< A bundle to add does not open.
    };
    Q_ENUM(Error)

    /** What adding one package did. */
    enum AddOutcome {
        Added, ///< A pass of a new identity was stored.
        Replaced, ///< A pass of the same identity with other bytes was replaced; its old version is kept.
        Unchanged, ///< A pass of the same identity with the same bytes was stored already.
        Refused, ///< Nothing was stored; error and errorString say why.
    };
    Q_ENUM(AddOutcome)

    /** The result of adding one package, or one member of a bundle. */
    struct AddResult
    {
        /** What was done. */
        AddOutcome outcome = Refused;
        /** The stored pass's number; 0 when refused. */
        qint64 id = 0;
        /** The member's file name when the package came from a bundle; empty otherwise. */
        QString memberName;
        /** Why it was refused; NoError otherwise. */
        Error error = NoError;
        /** PassReader's reason when the package did not open; NoError otherwise. */
        PassReader::Error readerError = PassReader::NoError;
        /** The reason as one lower-case English sentence; empty when not refused. */
        QString errorString;
    };

    /** What an update from a web service changed in a stored pass, as it was recorded. */
    struct RecordedChange
    {
        /** When the new version was stored, in UTC. */
        QDateTime at;
        /** The notification texts of the change (PassChanges::notifications()). */
        QStringList notifications;
        /** Every change as one line of text each (fields, dates, voided, ...). */
        QStringList descriptions;
    };

    /** A store that is not open. */
    PassStore();
    /** Closes the store. */
    ~PassStore();
    PassStore(const PassStore &) = delete;
    PassStore &operator=(const PassStore &) = delete;

    /**
     * The folder an application keeps its passes in when it names none: "passes" in the
     * application's data location (QStandardPaths::AppDataLocation).
     */
    static QString defaultDirectory();
    /**
     * The version of the database layout this library writes (PRAGMA user_version). Opening
     * an older layout brings it up to date, in one transaction; a newer one is refused.
     */
    static int schemaVersion();

    /**
     * Opens the store in @p directory, creating the folder and an empty store in it when
     * there is none. False, with error() set, when the folder cannot be used
     * (DirectoryError), the file is not a pass store (damaged, or another program's database:
     * DamagedError) or was written by a newer version (FutureVersionError); such a file is
     * left byte for byte as it was. An open store is closed first.
     */
    bool open(const QString &directory = defaultDirectory());
    /** Whether open() succeeded and close() was not called since. */
    bool isOpen() const;
    /** Closes the store and its database connection; entries read from it stay valid. */
    void close();
    /** The folder of the open store; empty when not open. */
    QString directory() const;

    /** Why the last operation failed; NoError after one that succeeded. */
    Error error() const;
    /** The reason of error() as one lower-case English sentence; empty for NoError. */
    QString errorString() const;

    /**
     * Replaces the verifier that judges packages as they are added (trust anchors, for tests).
     * Packages stored already keep the verdict they were given: none is verified again.
     */
    void setVerifier(const PassVerifier &verifier);
    /** The verifier that judges packages as they are added. */
    PassVerifier verifier() const;

    /** Adds the package file @p fileName, as addData() adds its bytes; FileError if it cannot be read. */
    AddResult addFile(const QString &fileName);
    /**
     * Adds a package held in memory, in one transaction. A package that does not open, is
     * larger than 64 MiB, or has no "passTypeIdentifier" or "serialNumber" is refused
     * (InvalidPassError). The same bytes as the stored pass of that identity (the same
     * SHA-256) are Unchanged: nothing is written. Other bytes of a stored identity replace
     * it, keeping the number. A new or changed package is verified once, with verifier(), and
     * the verdict kept in the index.
     */
    AddResult addData(const QByteArray &package);
    /**
     * Adds each member of the bundle file @p fileName, in the bundle's order, each in its own
     * transaction. A bundle that does not open gives one refused result (InvalidBundleError,
     * or FileError); a member that does not open, a refused one for it, the others being
     * added. error() tells the last member refused, if any was.
     */
    QVector<AddResult> addBundleFile(const QString &fileName);
    /** Adds each member of a bundle held in memory, as addBundleFile() does a file. */
    QVector<AddResult> addBundleData(const QByteArray &bundle);

    /**
     * The stored passes in a wallet's order at @p now, in four parts: passes relevant at
     * @p now by their dates (Relevance's rules; a list has no position), the one whose
     * counting date is nearest to @p now first; then passes with a date or an interval's
     * start to come, the soonest first; then the others, the last changed
     * (PassStoreEntry::changedAt()) first; expired and voided passes last, the last changed
     * first.
     *
     * Passes of one style and "passTypeIdentifier" that share a "groupingIdentifier" (the
     * legs of a trip) stand together where the first of them stands, in the order of their
     * earliest dates, those without a date last; an expired or voided one leaves its group
     * for the last part, where it stands with the group's other ended ones. Ties go to the
     * pass with the higher PassStoreEntry::id(), the one stored later. No package is opened.
     */
    QVector<PassStoreEntry> passes(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    /** The entry of the stored pass numbered @p id; not valid, with NotFoundError, if there is none. */
    PassStoreEntry entry(qint64 id) const;
    /** The entry of the stored pass of that identity; not valid if there is none. */
    PassStoreEntry find(const QString &passTypeIdentifier, const QString &serialNumber) const;
    /**
     * The passes to suggest at @p time near @p position (by dates only when the position is
     * not valid; see Relevance for the rules), the most pressing first: those relevant by a
     * date or an interval, the one whose date or start is nearest to @p time first; then
     * those relevant by a location, the nearest first. Ties go to the pass with the higher
     * PassStoreEntry::id(). No package is opened.
     */
    QVector<Relevance> relevantAt(const QDateTime &time,
                                  const GeoPosition &position = GeoPosition()) const;

    /**
     * Opens the stored package numbered @p id, owned by @p parent or by the caller; null, with
     * NotFoundError, if there is none, or with InvalidPassError if it does not open.
     */
    Pass *pass(qint64 id, QObject *parent = nullptr) const;
    /** The exact bytes of the stored package numbered @p id; empty if there is none. */
    QByteArray packageData(qint64 id) const;
    /** The bytes of the version that the last replacement replaced; empty if none is kept. */
    QByteArray previousPackageData(qint64 id) const;
    /**
     * Undoes the last replacement of the pass numbered @p id: the previous version becomes
     * the stored one again, changed now, with the verdict it was given; the replacing one is
     * dropped. False, with NotFoundError, when there is no such pass or it has no previous
     * version.
     */
    bool restorePrevious(qint64 id);
    /** Removes the pass numbered @p id, with its previous version; false, with NotFoundError, if there is none. */
    bool remove(qint64 id);
    /**
     * Writes the stored package numbered @p id to @p fileName, whole or not at all (a file
     * there is replaced only once the new one is written completely).
     */
    bool exportTo(qint64 id, const QString &fileName) const;

    /**
     * This store's identity as a device towards pass web services: 128 random bits as 32
     * lower-case hexadecimal digits, made once with the store's layout and kept in it; empty,
     * with error() set, when it cannot be read.
     */
    QString deviceLibraryIdentifier() const;
    /**
     * The changes recorded when the pass numbered @p id was replaced by an update from its
     * web service, the latest first, with their notification texts; empty if none.
     */
    QVector<RecordedChange> recordedChanges(qint64 id) const;

    /**
     * Runs the database's full integrity check; false, with DamagedError, when it finds
     * damage. Reads the whole database: meant for tests and repair tools, not for every open.
     */
    bool checkIntegrity() const;
    /**
     * A number that changes whenever the store's contents change, by this store or by
     * another process; cheap to ask, for a view that refreshes when it changes. It counts
     * this store's commits and those of other connections (SQLite's data_version); 0 when
     * the store is not open.
     */
    qint64 generation() const;

private:
    friend class StoreUpdates;
    std::unique_ptr<PassStorePrivate> d;
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::PassStore::AddResult, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(Tessera::PassStore::RecordedChange, Q_MOVABLE_TYPE);

#endif
