// SPDX-License-Identifier: MIT
#include <Tessera/passstore.h>

#include "packagedigest_p.h"
#include "passstore_p.h"
#include "storeconnection_p.h"
#include "storeindex_p.h"
#include "storeschema_p.h"
#include "storetexts_p.h"
#include "walletorder_p.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QStringBuilder>
#include <QThread>
#include <QUrl>

namespace Tessera {

namespace {

// The reader's bound on one package: a larger file is refused before it is read.
constexpr qint64 maxPackageSize = 64 * 1024 * 1024;

// Keeps passes in one SQLite file in a folder: a row for each pass points to its current version
// and at most one previous version, whose package bytes lie in a table of their own. Adding by
// file, data or bundle ends in add(), which reads, verifies and then writes in one transaction.
// Public calls leave their outcome in the store's error, which callers read when a return value is
// ambiguous. Listings come from a cache that is read again when the generation, a counter of
// commits seen, has moved.
const QLatin1String databaseFileName("passes.sqlite");

// How much of the database file a connection maps for reading; pages beyond it go through
// the connection's cache (2 MiB).
constexpr qint64 mappedBytes = qint64(1024) * 1024 * 1024;

// How long to wait before asking again for the write-ahead log that another process's
// opening of the same new store held up.
constexpr unsigned long journalRetryMilliseconds = 5;

QString dropVersionStatement()
{
    return QStringLiteral("DELETE FROM versions WHERE id = ?");
}

// Builds the value only and leaves the store's error alone, so callers outside add() pair it with
// fail(). The outcome keeps its default, which add() and addMembers() test for as Refused.
PassStore::AddResult refused(PassStore::Error error, const QString &text)
{
    PassStore::AddResult result;
    result.error = error;
    result.errorString = text;
    return result;
}

} // namespace

using AddResult = PassStore::AddResult;

// Runs one writing statement with its values bound by position, so their order must be that of the
// question marks. On failure it only returns false: the caller, who holds the transaction, has to
// abandon it.
bool PassStorePrivate::change(const QString &sql, const QVariantList &values)
{
    QSqlQuery *query = connection.statement(sql);
    if (!query)
        return false;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    const bool ran = connection.exec(*query);
    // Resets the statement whether or not it ran, so that it holds no lock and can be used again.
    query->finish();
    return ran;
}

// To be called inside a transaction. When it returns false the transaction is already over and the
// store's error set, so restorePrevious() and remove() simply return.
bool PassStorePrivate::readVersions(qint64 id, qint64 &current, QVariant &previous)
{
    QSqlQuery *query = connection.statement(
            QStringLiteral("SELECT current_version, previous_version FROM passes WHERE id = ?"));
    if (!query)
        return abandon();
    query->bindValue(0, id);
    if (!connection.exec(*query))
        return abandon();
    // The values are copied out before finish(), after which the row can no longer be read. The
    // previous version stays a QVariant, so that NULL, for no previous version, remains distinct
    // from a number.
    const bool found = query->next();
    if (found) {
        current = query->value(0).toLongLong();
        previous = query->value(1);
    }
    query->finish();
    if (!found) {
        connection.rollback();
        return notFound(id);
    }
    return true;
}

bool PassStorePrivate::openDatabase(const QString &folder)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(PassStore::DatabaseError,
                    QStringLiteral("Qt SQL's SQLite driver (QSQLITE) is not installed"));
    const QFileInfo info(folder);
    if (!info.isDir() && !QDir().mkpath(folder))
        return fail(PassStore::DirectoryError,
                    StoreTexts::translate("Tessera::PassStore", "the folder %1 cannot be created")
                            .arg(QDir::toNativeSeparators(folder)));
    // Asks with new QFileInfo objects, because info may have cached that the folder did not exist
    // before mkpath() made it.
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        return fail(PassStore::DirectoryError,
                    StoreTexts::translate("Tessera::PassStore", "the folder %1 cannot be written to")
                            .arg(QDir::toNativeSeparators(folder)));
    const QString fileName = QDir(folder).filePath(databaseFileName);
    if (!connection.open(fileName))
        return failFromConnection();
    if (prepareSchema())
        return true;
    // prepareSchema() has set the error already; closing keeps a refused file from staying open.
    connection.close();
    return false;
}

// Checks that the file is a pass store this library reads, and brings its layout up to date.
// Nothing is written before the file is known to be one (or to be empty).
bool PassStorePrivate::prepareSchema()
{
    // One statement, so that the three come from one snapshot: read one by one, they can
    // straddle another process's creation of the store (no identifier yet, then its tables).
    const auto readLayout = [this](int &applicationId, int &userVersion, int &objects) {
        QSqlQuery query = connection.query();
        if (!connection.prepare(
                    query,
                    QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                   "(SELECT user_version FROM pragma_user_version), "
                                   "(SELECT count(*) FROM sqlite_master)"))
            || !connection.exec(query) || !query.next())
            return false;
        applicationId = query.value(0).toInt();
        userVersion = query.value(1).toInt();
        objects = query.value(2).toInt();
        return true;
    };
    const auto checkLayout = [this](int applicationId, int userVersion, int objects) {
        // A new file has 0 for all three and may be taken over. With 0, 0 and three tables it
        // belongs to someone else, and is refused although its identifier is just as unset.
        const bool empty = applicationId == 0 && userVersion == 0 && objects == 0;
        if (!empty && applicationId != StoreSchema::applicationId)
            return fail(PassStore::DamagedError,
                        StoreTexts::translate(
                                "Tessera::PassStore",
                                "the file %1 is another program's database, not a pass store")
                                .arg(databaseFileName));
        // Refused before anything is changed, since tables of a later layout may mean something
        // this code does not know.
        if (userVersion > StoreSchema::version)
            return fail(PassStore::FutureVersionError,
                        StoreTexts::translate(
                                "Tessera::PassStore",
                                "the pass store was written by a newer version (schema %1; this "
                                "library reads up to %2)")
                                .arg(QString::number(userVersion),
                                     QString::number(StoreSchema::version)));
        return true;
    };

    int applicationId = 0;
    int userVersion = 0;
    int objects = 0;
    if (!readLayout(applicationId, userVersion, objects))
        return failFromConnection();
    if (!checkLayout(applicationId, userVersion, objects))
        return false;

    // One writer beside any number of readers; every commit reaches the disk before it returns.
    // SQLite answers a change of journal mode that another connection's lock blocks at once,
    // without the busy timeout (two processes opening a new store): wait here instead.
    QVariant journal;
    // Bounds the loop below: only a busy answer is tried again, every few milliseconds and until
    // the busy timeout has passed. Another error ends the loop at once.
    QElapsedTimer waited;
    waited.start();
    while (!(journal = connection.value(QStringLiteral("PRAGMA journal_mode=WAL"))).isValid()
           && connection.error() == PassStore::BusyError
           && waited.elapsed() < StoreConnection::busyTimeoutMilliseconds)
        QThread::msleep(journalRetryMilliseconds);
    if (!journal.isValid())
        return failFromConnection();
    // SQLite does not report an error when it cannot switch: it answers with the mode that stays
    // in force, so the answer itself has to be compared.
    if (journal.toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(PassStore::DatabaseError,
                    StoreTexts::translate("Tessera::PassStore",
                                          "the pass store's database cannot use a write-ahead log "
                                          "(journal mode %1)")
                            .arg(journal.toString()));
    // Both settings belong to the connection, not the file, so each opening makes them. They have
    // to precede the transaction below, as SQLite ignores a change of foreign_keys inside one;
    // remove() relies on the cascade that this setting turns on.
    if (!connection.exec(QStringLiteral("PRAGMA synchronous=FULL"))
        || !connection.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        return failFromConnection();
    // Pages read through a mapping of the file rather than copied into the connection's
    // cache: a first listing reads every page of the index. SQLite still writes with write(),
    // and caps the size where the platform does not map (32-bit builds); failing is harmless.
    connection.exec(QLatin1String("PRAGMA mmap_size=") + QString::number(mappedBytes));

    if (userVersion < StoreSchema::version) {
        // Another process may be creating or migrating it too: read again under the lock.
        if (!connection.begin())
            return failFromConnection();
        // If another process finished the migration meanwhile, userVersion is now up to date, the
        // loop below runs no step and the rest only stamps the same numbers again.
        if (!readLayout(applicationId, userVersion, objects))
            return abandon();
        // checkLayout() has set the error that the caller should see, so only the transaction is
        // left to end.
        if (!checkLayout(applicationId, userVersion, objects)) {
            connection.rollback();
            return false;
        }
        // Each step leads from one layout to the next, so an older file passes through the layouts
        // between in turn. A failure in one abandons them all, as they share the transaction.
        for (int from = userVersion; from < StoreSchema::version; ++from) {
            for (const QString &statement : StoreSchema::migrationSteps(from)) {
                if (!connection.exec(statement))
                    return abandon();
            }
            // Runs after the statements of step 1, since it fills columns of the versions table
            // that layout 2 needs. A new store passes here too, with no packages to read.
            if (from == 1 && !describeUpdatesOfStoredVersions())
                return abandon();
        }
        // The identifiers are written in the same transaction as the tables, so a file never
        // carries the new number with the old layout, even if the process dies halfway.
        if (!connection.exec(QLatin1String("PRAGMA application_id=")
                             % QString::number(StoreSchema::applicationId))
            || !connection.exec(QLatin1String("PRAGMA user_version=")
                                % QString::number(StoreSchema::version))
            || !connection.commit())
            return abandon();
    }
    return true;
}

// The packages stored before layout 2 are read once, one at a time, for whether they can be
// updated and where from, as describe() reads a package being added.
bool PassStorePrivate::describeUpdatesOfStoredVersions()
{
    // Only the numbers are collected first. That ends the reading query before the updates begin,
    // and lets the loop below hold one package in memory at a time.
    QVector<qint64> versions;
    {
        QSqlQuery query = connection.query();
        query.setForwardOnly(true);
        if (!connection.prepare(query, QStringLiteral("SELECT version_id FROM packages"))
            || !connection.exec(query))
            return false;
        while (query.next())
            versions.append(query.value(0).toLongLong());
        // next() returns false at the end and on an error alike; only lastError() tells them
        // apart. Without this test a broken read would pass for a short list.
        if (query.lastError().isValid())
            return connection.fail(query.lastError());
    }
    QSqlQuery read = connection.query();
    read.setForwardOnly(true);
    QSqlQuery write = connection.query();
    if (!connection.prepare(read, QStringLiteral("SELECT data FROM packages WHERE version_id = ?"))
        || !connection.prepare(write,
                               QStringLiteral("UPDATE versions SET updatable = 1, "
                                              "web_service_url = ? WHERE id = ?")))
        return false;
    for (const qint64 version : qAsConst(versions)) {
        read.bindValue(0, version);
        if (!connection.exec(read))
            return false;
        const QByteArray package = read.next() ? read.value(0).toByteArray() : QByteArray();
        // The package has been copied out, so the reading statement is released before the next
        // one is bound and before the row is updated.
        read.finish();
        PassReader reader;
        const std::unique_ptr<Pass> pass(reader.readData(package));
        if (!pass || !StoreIndex::isUpdatable(*pass))
            continue; // one that does not open stays as it is: not updatable
        // The fully encoded form keeps percent escapes, so the stored text parses back to the same
        // address.
        write.bindValue(0, pass->webServiceUrl().toString(QUrl::FullyEncoded));
        write.bindValue(1, version);
        if (!connection.exec(write))
            return false;
    }
    return true;
}

namespace {

// A recorded change's texts come from the package: a bounded number of bounded lines.
constexpr int maxRecordedLines = 200;
// Together with the line limit this bounds a list to 200 times 1000, or 200,000 UTF-16 units,
// before JSON escapes.
constexpr int maxRecordedLineLength = 1000;

// Stores a list as a compact JSON array, so that lines may contain line breaks or quotes
// themselves. Lines after the 200th and the characters after a line's 1000th are dropped without
// notice.
QString linesColumn(const QStringList &lines)
{
    QJsonArray array;
    for (const QString &line : lines.mid(0, maxRecordedLines))
        array.append(line.left(maxRecordedLineLength));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The reverse of linesColumn(). A NULL column or text that is not a JSON array gives an empty
// list, not an error.
QStringList linesFromColumn(const QVariant &value)
{
    QStringList lines;
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    for (const auto &line : array)
        lines.append(line.toString());
    return lines;
}

} // namespace

// Appends one change and then trims the pass's history to the newest maxRecordedChanges by row
// number. add() calls it inside its transaction, so the record and the new version are kept or
// lost together.
bool PassStorePrivate::recordChange(qint64 id, const QDateTime &at,
                                    const PassStore::RecordedChange &recorded)
{
    return change(QStringLiteral("INSERT INTO recorded_changes (pass_id, at, notifications, "
                                 "descriptions) VALUES (?, ?, ?, ?)"),
                  { id, StoreIndex::dateColumn(at), linesColumn(recorded.notifications),
                    linesColumn(recorded.descriptions) })
            && change(QStringLiteral("DELETE FROM recorded_changes WHERE pass_id = ? AND id NOT IN "
                                     "(SELECT id FROM recorded_changes WHERE pass_id = ? "
                                     "ORDER BY id DESC LIMIT ?)"),
                      { id, id, maxRecordedChanges });
}

void PassStorePrivate::refreshGeneration()
{
    // SQLite changes data_version when another connection commits, not for commits made through
    // this one. An answer that cannot be had leaves the generation as it was.
    const QVariant version = connection.value(QStringLiteral("PRAGMA data_version"));
    if (version.isValid() && version.toLongLong() != dataVersion) {
        dataVersion = version.toLongLong();
        ++generation;
    }
}

// Adds one package, or replaces the stored pass of the same type identifier and serial number. The
// slow work, reading and verifying, comes before the transaction, so other writers are not held up
// by it; the price is that the stored pass must be looked up again once the lock is held. A
// non-null update marks a package fetched for a known pass, which must still be the one stored.
AddResult PassStorePrivate::add(const QByteArray &package, const QString &memberName,
                                const UpdateFromService *update)
{
    // Every return of add() goes through here, so the store's error agrees with the result handed
    // back and the member's name is filled in.
    const auto result = [&](AddResult r) {
        r.memberName = memberName;
        if (r.outcome == PassStore::Refused)
            fail(r.error, r.errorString);
        else
            succeed();
        return r;
    };
    if (!requireOpen())
        return result(refused(error, errorString));
    // Exactly 64 MiB is still accepted. addFile() reads at most one byte more than that, so a file
    // that grew after it was measured arrives with 67,108,865 bytes and is refused here.
    if (package.size() > maxPackageSize)
        return result(refused(PassStore::InvalidPassError,
                              StoreTexts::translate("Tessera::PassStore", "the package is larger than %1 MiB")
                                      .arg(maxPackageSize / (1024 * 1024))));

    PassReader reader;
    const std::unique_ptr<Pass> pass(reader.readData(package));
    if (!pass) {
        AddResult r = refused(PassStore::InvalidPassError, reader.errorString());
        r.readerError = reader.error();
        return result(r);
    }
    // The identity is the store's key: a pass without one cannot be told from another.
    if (pass->passTypeIdentifier().isEmpty())
        return result(refused(
                PassStore::InvalidPassError,
                StoreTexts::translate("Tessera::PassStore", "the pass has no passTypeIdentifier")));
    if (pass->serialNumber().isEmpty())
        return result(
                refused(PassStore::InvalidPassError,
                        StoreTexts::translate("Tessera::PassStore", "the pass has no serialNumber")));

    const QByteArray sha256 = PackageDigest::sha256(package);
    struct Stored
    {
        bool found = false;
        qint64 id = 0;
        qint64 currentVersion = 0;
        QVariant previousVersion;
        QByteArray sha256;
        bool authentic = false;
    };
    // Runs twice, before and inside the transaction, hence the reset to a fresh Stored: what the
    // first run found must not survive when the second finds no row.
    const auto findStored = [&](Stored &stored) {
        QSqlQuery *query = connection.statement(
                QStringLiteral("SELECT p.id, p.current_version, p.previous_version, "
                               "v.sha256, v.authentic FROM passes p JOIN versions v ON "
                               "v.id = p.current_version WHERE "
                               "p.pass_type_identifier = ? AND p.serial_number = ?"));
        if (!query)
            return false;
        query->bindValue(0, pass->passTypeIdentifier());
        query->bindValue(1, pass->serialNumber());
        if (!connection.exec(*query))
            return false;
        stored = Stored();
        if (query->next()) {
            stored.found = true;
            stored.id = query->value(0).toLongLong();
            stored.currentVersion = query->value(1).toLongLong();
            stored.previousVersion = query->value(2);
            stored.sha256 = query->value(3).toByteArray();
            stored.authentic = query->value(4).toBool();
        }
        query->finish();
        return true;
    };
    const auto unchanged = [&](qint64 id) {
        AddResult r;
        r.outcome = PassStore::Unchanged;
        r.id = id;
        return result(r);
    };
    // Reports the error the store already holds, so failFromConnection() or abandon() has to be
    // called just before it.
    const auto databaseFailure = [&]() { return result(refused(error, errorString)); };
    // Reads update, so it may be used only after lostTarget() has said yes, which it does only for
    // a non-null update.
    const auto targetLost = [&]() {
        return result(refused(
                PassStore::NotFoundError,
                StoreTexts::translate("Tessera::PassStore",
                                      "the pass numbered %1 was removed while it was updated")
                        .arg(update->id)));
    };

    // Asked before verifying, so that adding the same package again costs a lookup only.
    Stored stored;
    // An update replaces the pass it was fetched for, never one removed (or removed and
    // added again) meanwhile.
    const auto lostTarget = [&]() { return update && (!stored.found || stored.id != update->id); };
    if (!findStored(stored)) {
        failFromConnection();
        return databaseFailure();
    }
    if (lostTarget())
        return targetLost();
    // The digest is compared with that of the current version alone. Adding the previous version's
    // package again therefore counts as a replacement.
    if (stored.found && stored.sha256 == sha256)
        return unchanged(stored.id);

    // Verified once, outside the transaction: the verdict is kept and never made again.
    const VerificationResult verdict =
            update && update->verdict ? *update->verdict : verifier.verifyData(package);
    // The store's own verdict holds an update to what the service checked: an authentic pass
    // is replaced by an authentic one only.
    if (update && stored.authentic && !verdict.isAuthentic())
        return result(refused(
                PassStore::InvalidPassError,
                StoreTexts::translate("Tessera::PassStore",
                                      "the stored pass is authentic and its update is not: %1")
                        .arg(verdict.firstFailureText())));
    // One time for the whole operation, so the version, the pass row and the recorded change agree
    // on when it happened.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const PassStoreEntryPrivate row = StoreIndex::describe(*pass, verdict, package, sha256, now);

    if (!connection.begin()) {
        failFromConnection();
        return databaseFailure();
    }
    // Another process may have added, replaced or removed the pass while this one was verifying.
    // From here the answer holds until the transaction ends, and the checks made above are
    // repeated on it.
    if (!findStored(stored)) {
        abandon();
        return databaseFailure();
    }
    if (lostTarget()) {
        connection.rollback();
        return targetLost();
    }
    if (stored.found && stored.sha256 == sha256) { // another process added it meanwhile
        connection.rollback();
        return unchanged(stored.id);
    }

    // The version goes in first, because the package row and the pass row both refer to its
    // number.
    QSqlQuery *insertVersion = connection.statement(StoreIndex::insertVersion());
    if (!insertVersion) {
        abandon();
        return databaseFailure();
    }
    StoreIndex::bindVersion(*insertVersion, row);
    if (!connection.exec(*insertVersion)) {
        abandon();
        return databaseFailure();
    }
    // Has to be read before finish(): an inactive QSqlQuery no longer gives the number of the
    // inserted row.
    const qint64 version = insertVersion->lastInsertId().toLongLong();
    insertVersion->finish();

    QSqlQuery *insertPackage = connection.statement(
            QStringLiteral("INSERT INTO packages (version_id, data) VALUES (?, ?)"));
    if (!insertPackage) {
        abandon();
        return databaseFailure();
    }
    insertPackage->bindValue(0, version);
    insertPackage->bindValue(1, package);
    // The outcome is kept in a variable so that the statement is reset and lets go of the package
    // on failure too.
    const bool packageInserted = connection.exec(*insertPackage);
    insertPackage->finish();
    insertPackage->bindValue(1, QByteArray()); // the kept statement keeps no package alive
    if (!packageInserted) {
        abandon();
        return databaseFailure();
    }

    AddResult r;
    if (stored.found) {
        // The current version becomes the previous one; an older previous one goes.
        r.outcome = PassStore::Replaced;
        r.id = stored.id;
        // An update keeps its service's Last-Modified and ends any back-off. A package added
        // by hand is not the version the service last sent: the next request asks afresh.
        QSqlQuery *change = connection.statement(QStringLiteral(
                "UPDATE passes SET current_version = ?, previous_version = ?, last_modified = ?, "
                "last_update_check = coalesce(?, last_update_check), update_failures = 0, "
                "update_error = NULL, next_update_allowed = NULL WHERE id = ?"));
        if (!change) {
            abandon();
            return databaseFailure();
        }
        change->bindValue(0, version);
        change->bindValue(1, stored.currentVersion);
        // Left empty for a package added by hand, and stored as NULL then.
        const QString lastModified =
                update ? StoreIndex::cleanLastModified(update->lastModified) : QString();
        change->bindValue(2, lastModified.isEmpty() ? QVariant() : QVariant(lastModified));
        // NULL for a package added by hand: coalesce() in the statement then keeps the time of the
        // last check, as no request was made.
        change->bindValue(3, update ? StoreIndex::dateColumn(now) : QVariant());
        change->bindValue(4, stored.id);
        if (!connection.exec(*change)) {
            abandon();
            return databaseFailure();
        }
        change->finish();
        // With current version 7 and previous 5, adding version 9 leaves 9 as current and 7 as
        // previous, and 5 is deleted here. It goes after the UPDATE, when the pass no longer
        // refers to it.
        if (!stored.previousVersion.isNull()) {
            QSqlQuery *drop = connection.statement(dropVersionStatement());
            if (!drop) {
                abandon();
                return databaseFailure();
            }
            drop->bindValue(0, stored.previousVersion);
            if (!connection.exec(*drop)) {
                abandon();
                return databaseFailure();
            }
            drop->finish();
        }
        // Only updates from a service are recorded. A replacement made by hand leaves the history
        // as it is.
        if (update && !recordChange(stored.id, now, update->change)) {
            abandon();
            return databaseFailure();
        }
    } else {
        // The first package of this identity: the row starts without a previous version, and the
        // columns about updates are left to their defaults.
        r.outcome = PassStore::Added;
        QSqlQuery *change = connection.statement(
                QStringLiteral("INSERT INTO passes (pass_type_identifier, serial_number, "
                               "added_at, current_version) VALUES (?, ?, ?, ?)"));
        if (!change) {
            abandon();
            return databaseFailure();
        }
        change->bindValue(0, row.text(row.passTypeIdentifier));
        change->bindValue(1, row.text(row.serialNumber));
        change->bindValue(2, StoreIndex::dateColumn(now));
        change->bindValue(3, version);
        if (!connection.exec(*change)) {
            abandon();
            return databaseFailure();
        }
        r.id = change->lastInsertId().toLongLong();
        change->finish();
    }
    if (!connection.commit()) {
        failFromConnection();
        return databaseFailure();
    }
    // Called only after a successful commit, so that a failed one is not announced as a change.
    committed();
    return result(r);
}

// Reads the one entry that a condition selects, for entry() and find(). The condition becomes part
// of the SQL text, so it must be fixed text from the code; whatever comes from a caller goes into
// the values, which are bound.
PassStoreEntry PassStorePrivate::readEntry(const QString &where, const QVariantList &values)
{
    if (!requireOpen())
        return PassStoreEntry();
    QSqlQuery *query =
            connection.statement(StoreIndex::selectEntries() % QLatin1String(" WHERE ") % where);
    if (!query) {
        failFromConnection();
        return PassStoreEntry();
    }
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!connection.exec(*query)) {
        failFromConnection();
        return PassStoreEntry();
    }
    if (!query->next()) {
        query->finish();
        fail(PassStore::NotFoundError,
             StoreTexts::translate("Tessera::PassStore", "no such pass is stored"));
        return PassStoreEntry();
    }
    succeed();
    // Built before finish(), while the query still stands on its row.
    PassStoreEntry found = StoreIndex::readEntry(*query);
    query->finish();
    return found;
}

// The bytes of the version in @p versionColumn (current_version or previous_version) of the
// pass numbered @p id.
QByteArray PassStorePrivate::readPackage(const QString &versionColumn, qint64 id, bool missingIsError)
{
    if (!requireOpen())
        return QByteArray();
    // A column name cannot be bound as a value, so it is joined into the text; the callers pass
    // one of two fixed names. Where previous_version is NULL the join matches nothing, and the
    // pass looks the same as one without a row.
    QSqlQuery *query = connection.statement(
            QLatin1String("SELECT k.data FROM passes p JOIN packages k ON k.version_id = p.")
            % versionColumn % QLatin1String(" WHERE p.id = ?"));
    if (!query) {
        failFromConnection();
        return QByteArray();
    }
    query->bindValue(0, id);
    if (!connection.exec(*query)) {
        failFromConnection();
        return QByteArray();
    }
    if (!query->next()) {
        query->finish();
        // For the previous version an empty answer is normal and clears the error. An unknown pass
        // number gives the same empty answer there.
        if (missingIsError)
            notFound(id);
        else
            succeed();
        return QByteArray();
    }
    succeed();
    QByteArray package = query->value(0).toByteArray();
    query->finish();
    return package;
}

PassStore::PassStore()
    : d(std::make_unique<PassStorePrivate>())
{
}

PassStore::~PassStore()
{
    close();
}

QString PassStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/passes");
}

int PassStore::schemaVersion()
{
    return StoreSchema::version;
}

bool PassStore::open(const QString &directory)
{
    // Closing first means that a failed open leaves the store closed, not still on its former
    // folder.
    close();
    if (directory.isEmpty())
        return d->fail(DirectoryError,
                       StoreTexts::translate("Tessera::PassStore", "no folder was given"));
    if (!d->openDatabase(directory))
        return false;
    d->directory = QDir(directory).absolutePath();
    d->isOpen = true;
    d->generation = 1;
    // No data_version seen yet, so the refresh below takes over the file's present one. That also
    // raises the generation to 2, which is why it is set back to 1 afterwards.
    d->dataVersion = -1;
    d->refreshGeneration();
    d->generation = 1;
    d->entries.clear();
    // Matches no generation, so the first listing reads the index.
    d->entriesGeneration = -1;
    return d->succeed();
}

bool PassStore::isOpen() const
{
    return d->isOpen;
}

// Forgets the folder and the cached listing, but keeps the error and the verifier: a failure can
// still be read after closing, and the store can be opened again with the same verifier.
void PassStore::close()
{
    d->connection.close();
    d->isOpen = false;
    d->directory.clear();
    d->entries.clear();
    d->entriesGeneration = -1;
}

QString PassStore::directory() const
{
    return d->directory;
}

PassStore::Error PassStore::error() const
{
    return d->error;
}

QString PassStore::errorString() const
{
    return d->errorString;
}

// Applies to packages added from now on. Verdicts already stored are not made again.
void PassStore::setVerifier(const PassVerifier &verifier)
{
    d->verifier = verifier;
}

PassVerifier PassStore::verifier() const
{
    return d->verifier;
}

PassStore::AddResult PassStore::addFile(const QString &fileName)
{
    if (!d->requireOpen())
        return refused(d->error, d->errorString);
    const QFileInfo info(fileName);
    QFile file(fileName);
    // Sets the store's error and the result together, as these failures return before add() could
    // do it.
    const auto fileError = [this](const QString &text) {
        d->fail(FileError, text);
        return refused(FileError, text);
    };
    if (!info.exists())
        return fileError(StoreTexts::translate("Tessera::PassStore", "no such file"));
    if (info.isDir())
        return fileError(
                StoreTexts::translate("Tessera::PassStore", "is a directory, not a pass package"));
    // Spares reading a huge file only to refuse it; add() tests the size again on the bytes really
    // read.
    if (info.size() > maxPackageSize) {
        const QString text =
                StoreTexts::translate("Tessera::PassStore", "the package is larger than %1 MiB")
                        .arg(maxPackageSize / (1024 * 1024));
        d->fail(InvalidPassError, text);
        return refused(InvalidPassError, text);
    }
    if (!file.open(QIODevice::ReadOnly))
        return fileError(
                StoreTexts::translate("Tessera::PassStore", "cannot be read: %1").arg(file.errorString()));
    // Read with a bound, as the file may grow after it was measured.
    const QByteArray package = file.read(maxPackageSize + 1);
    return d->add(package, QString());
}

PassStore::AddResult PassStore::addData(const QByteArray &package)
{
    return d->add(package, QString());
}

namespace {

// Adds the members of a bundle that was read, in the bundle's order: the passes that opened
// fill the places between the members that did not.
QVector<PassStore::AddResult> addMembers(PassStorePrivate *d, PassBundle &bundle)
{
    const QStringList names = bundle.memberNames();
    const QVector<PassBundle::MemberError> failures = bundle.memberErrors();
    // Hands over the passes that opened, in bundle order and without gaps. The names cover all
    // members, so the two lists are not indexed alike.
    const std::vector<std::unique_ptr<Pass>> passes = bundle.takePasses();
    QVector<PassStore::AddResult> results;
    results.reserve(names.size());
    int nextFailure = 0;
    size_t nextPass = 0;
    // Each add() sets the store's error anew, and a success clears it. The last refusal is
    // therefore remembered here, to be put back after the loop.
    PassStore::Error lastError = PassStore::NoError;
    QString lastErrorString;
    for (int index = 0; index < names.size(); ++index) {
        // Two cursors walk the failures and the passes, which relies on failures being sorted by
        // index. With members a, b and c and a failure at index 1, the first pass belongs to a,
        // the failure to b and the second pass to c.
        if (nextFailure < failures.size() && failures.at(nextFailure).index == index) {
            const PassBundle::MemberError &failure = failures.at(nextFailure++);
            PassStore::AddResult result = refused(PassStore::InvalidPassError, failure.errorString);
            result.memberName = failure.memberName;
            result.readerError = failure.readerError;
            results.append(result);
            lastError = result.error;
            lastErrorString = result.errorString;
        } else if (nextPass < passes.size()) {
            // Each member is added in a transaction of its own, so one that is refused does not
            // undo those before it.
            const PassStore::AddResult result =
                    d->add(passes.at(nextPass++)->rawData(), names.at(index));
            if (result.outcome == PassStore::Refused) {
                lastError = result.error;
                lastErrorString = result.errorString;
            }
            results.append(result);
        }
    }
    // The store's error tells the last member refused, if any was.
    if (lastError != PassStore::NoError)
        d->fail(lastError, lastErrorString);
    else
        d->succeed();
    return results;
}

} // namespace

QVector<PassStore::AddResult> PassStore::addBundleFile(const QString &fileName)
{
    if (!d->requireOpen())
        return { refused(d->error, d->errorString) };
    PassBundle bundle;
    if (!bundle.readFile(fileName)) {
        // A file that cannot be read is told apart from one that is no bundle. Either way the
        // caller gets a single refusal for the bundle as a whole.
        const Error error = bundle.error() == PassBundle::FileError ? FileError : InvalidBundleError;
        d->fail(error, bundle.errorString());
        return { refused(error, bundle.errorString()) };
    }
    return addMembers(d.get(), bundle);
}

QVector<PassStore::AddResult> PassStore::addBundleData(const QByteArray &bundleData)
{
    if (!d->requireOpen())
        return { refused(d->error, d->errorString) };
    PassBundle bundle;
    if (!bundle.readData(bundleData)) {
        d->fail(InvalidBundleError, bundle.errorString());
        return { refused(InvalidBundleError, bundle.errorString()) };
    }
    return addMembers(d.get(), bundle);
}

QVector<PassStoreEntry> PassStore::passes(const QDateTime &now) const
{
    if (!d->requireOpen())
        return {};
    // The index is read again only when something committed since it was last read.
    const qint64 current = generation();
    if (current != d->entriesGeneration) {
        // Filled apart from the cache, so that a read that fails halfway leaves the last complete
        // listing in place.
        QVector<PassStoreEntry> entries;
        entries.reserve(d->connection.value(QStringLiteral("SELECT count(*) FROM passes")).toInt());
        QSqlQuery *query = d->connection.statement(StoreIndex::selectEntries());
        if (!query || !d->connection.exec(*query)) {
            d->failFromConnection();
            return {};
        }
        while (query->next())
            entries.append(StoreIndex::readEntry(*query));
        // Asked before finish(), and needed because next() ends the loop in the same way for an
        // error as for the last row.
        const bool stepped = !query->lastError().isValid();
        if (!stepped)
            d->connection.fail(query->lastError());
        query->finish();
        if (!stepped) {
            d->failFromConnection();
            return {};
        }
        d->entries = entries;
        // The generation taken before the read is stored, not a new one: a commit that lands in
        // between then makes the next call read again instead of being missed.
        d->entriesGeneration = current;
    }
    d->succeed();
    // The order depends on the time asked about, so it is worked out for each call, while the
    // cache keeps the entries as read.
    return StoreOrder::inWalletOrder(d->entries, now);
}

PassStoreEntry PassStore::entry(qint64 id) const
{
    PassStoreEntry found = d->readEntry(QStringLiteral("p.id = ?"), { id });
    // Replaces the general message of readEntry() with one that names the number asked for.
    if (d->error == NotFoundError)
        d->notFound(id);
    return found;
}

PassStoreEntry PassStore::find(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    return d->readEntry(QStringLiteral("p.pass_type_identifier = ? AND p.serial_number = ?"),
                        { passTypeIdentifier, serialNumber });
}

QVector<Relevance> PassStore::relevantAt(const QDateTime &time, const GeoPosition &position) const
{
    const QVector<PassStoreEntry> entries = passes(time);
    // An empty list may mean an empty store or a failure; only the error distinguishes them.
    if (d->error != NoError)
        return {};
    return StoreOrder::relevantAmong(entries, time, position);
}

Pass *PassStore::pass(qint64 id, QObject *parent) const
{
    const QByteArray package = d->readPackage(QStringLiteral("current_version"), id, true);
    // The error is tested, not the bytes. Missing pass and failed query both return an empty array
    // with the error set.
    if (d->error != NoError)
        return nullptr;
    PassReader reader;
    Pass *pass = reader.readData(package, parent);
    if (!pass)
        d->fail(InvalidPassError,
                StoreTexts::translate("Tessera::PassStore", "the stored package does not open: %1")
                        .arg(reader.errorString()));
    return pass;
}

QByteArray PassStore::packageData(qint64 id) const
{
    return d->readPackage(QStringLiteral("current_version"), id, true);
}

// Returns no bytes and no error when there is no previous version, unlike packageData(), for which
// a missing pass is an error.
QByteArray PassStore::previousPackageData(qint64 id) const
{
    return d->readPackage(QStringLiteral("previous_version"), id, false);
}

bool PassStore::restorePrevious(qint64 id)
{
    if (!d->requireOpen())
        return false;
    StoreConnection &connection = d->connection;
    if (!connection.begin())
        return d->failFromConnection();
    qint64 current = 0;
    QVariant previous;
    // No rollback here: readVersions() has ended the transaction on its way out.
    if (!d->readVersions(id, current, previous))
        return false;
    // Restoring works once for each replacement. With current version 9 and previous 7, the first
    // call makes 7 current and deletes 9; a second finds NULL and stops here.
    if (previous.isNull()) {
        connection.rollback();
        return d->fail(NotFoundError,
                       StoreTexts::translate("Tessera::PassStore",
                                             "the pass numbered %1 has no previous version")
                               .arg(id));
    }
    // The previous version is the pass's package again, changed now; the replacing one goes,
    // and with it the Last-Modified of its service's answer.
    if (!d->change(QStringLiteral("UPDATE passes SET current_version = ?, previous_version = NULL, "
                                  "last_modified = NULL WHERE id = ?"),
                   { previous, id })
        || !d->change(QStringLiteral("UPDATE versions SET changed_at = ? WHERE id = ?"),
                      { StoreIndex::dateColumn(QDateTime::currentDateTimeUtc()), previous })
        || !d->change(dropVersionStatement(), { current }))
        return d->abandon();
    // Until this succeeds the three changes above are not visible to other connections, so no
    // reader meets a pass whose current version is gone.
    if (!connection.commit())
        return d->failFromConnection();
    return d->committed();
}

bool PassStore::remove(qint64 id)
{
    if (!d->requireOpen())
        return false;
    StoreConnection &connection = d->connection;
    if (!connection.begin())
        return d->failFromConnection();
    qint64 current = 0;
    // May be NULL, which matches nothing in the IN list below, so a pass with a single version
    // needs no statement of its own. The pass row is deleted before the versions it refers to.
    QVariant previous;
    if (!d->readVersions(id, current, previous))
        return false;
    // The packages go with their versions (ON DELETE CASCADE).
    if (!d->change(QStringLiteral("DELETE FROM passes WHERE id = ?"), { id })
        || !d->change(QStringLiteral("DELETE FROM versions WHERE id IN (?, ?)"), { current, previous }))
        return d->abandon();
    if (!connection.commit())
        return d->failFromConnection();
    return d->committed();
}

bool PassStore::exportTo(qint64 id, const QString &fileName) const
{
    const QByteArray package = d->readPackage(QStringLiteral("current_version"), id, true);
    if (d->error != NoError)
        return false;
    // QSaveFile writes beside the target and renames over it once everything is written.
    QSaveFile file(fileName);
    // A short write counts as a failure. Without commit() the target keeps its old content, so a
    // failed export does not leave half a package under the given name.
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit())
        return d->fail(FileError,
                       StoreTexts::translate("Tessera::PassStore", "cannot write %1: %2")
                               .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return d->succeed();
}

QString PassStore::deviceLibraryIdentifier() const
{
    if (!d->requireOpen())
        return QString();
    const QString select =
            QStringLiteral("SELECT value FROM meta WHERE key = 'device_library_identifier'");
    QVariant identifier = d->connection.value(select);
    // A busy database or another kind of error must not lead to a new identifier, so only this one
    // goes on to the insert.
    if (!identifier.isValid() && d->connection.error() == DatabaseError) {
        // Made with the layout; a store whose row was deleted gets a new one, once.
        StoreConnection &connection = d->connection;
        if (!connection.begin()
            || !d->change(QStringLiteral("INSERT OR IGNORE INTO meta (key, value) VALUES "
                                         "('device_library_identifier', ?)"),
                          { StoreSchema::newDeviceLibraryIdentifier() })) {
            d->abandon();
            return QString();
        }
        if (!connection.commit()) {
            d->failFromConnection();
            return QString();
        }
        d->committed();
        // Read back instead of using the value made above: if another process inserted first, OR
        // IGNORE kept its row, and both processes must use the same identifier.
        identifier = connection.value(select);
    }
    if (!identifier.isValid()) {
        d->failFromConnection();
        return QString();
    }
    d->succeed();
    return identifier.toString();
}

// The newest change comes first. A pass without recorded changes, or a number that is not stored,
// gives an empty list and no error.
QVector<PassStore::RecordedChange> PassStore::recordedChanges(qint64 id) const
{
    if (!d->requireOpen())
        return {};
    QSqlQuery *query = d->connection.statement(
            QStringLiteral("SELECT at, notifications, descriptions FROM recorded_changes "
                           "WHERE pass_id = ? ORDER BY id DESC"));
    if (!query) {
        d->failFromConnection();
        return {};
    }
    query->bindValue(0, id);
    if (!d->connection.exec(*query)) {
        d->failFromConnection();
        return {};
    }
    QVector<RecordedChange> changes;
    while (query->next()) {
        RecordedChange change;
        change.at = StoreIndex::dateFromColumn(query->value(0));
        change.notifications = linesFromColumn(query->value(1));
        change.descriptions = linesFromColumn(query->value(2));
        changes.append(change);
    }
    query->finish();
    d->succeed();
    return changes;
}

bool PassStore::checkIntegrity() const
{
    if (!d->requireOpen())
        return false;
    QSqlQuery query = d->connection.query();
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) {
        d->connection.fail(query.lastError());
        return d->failFromConnection();
    }
    QStringList problems;
    while (query.next()) {
        const QString line = query.value(0).toString();
        // SQLite answers with the single row "ok", or with a row for each problem it finds. The
        // first five are enough for a message, as a badly damaged file can yield many.
        if (line != QLatin1String("ok") && problems.size() < 5)
            problems.append(line);
    }
    if (problems.isEmpty())
        return d->succeed();
    return d->fail(DamagedError,
                   StoreTexts::translate("Tessera::PassStore", "the pass store's database is damaged: %1")
                           .arg(problems.join(QLatin1String("; "))));
}

qint64 PassStore::generation() const
{
    // Zero is kept for a closed store, as an open one starts at 1. A caller can therefore compare
    // a remembered number without asking first whether the store is open.
    if (!d->isOpen)
        return 0;
    d->refreshGeneration();
    return d->generation;
}

} // namespace Tessera
