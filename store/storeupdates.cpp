// SPDX-License-Identifier: MIT
#include "storeupdates_p.h"

#include "passstore_p.h"
#include "storeindex_p.h"

#include <QSqlQuery>

#include <algorithm>

namespace Tessera {

namespace {

// Keeps the state of updating passes from their web services in the store's database. candidates()
// lists the updatable passes; the outcome of asking about one then goes to replace(),
// recordNotModified() or recordFailure(), and the last two set the next_update_allowed that a
// later candidates() returns. Writes of one statement go through changePass(), while
// recordFailure() opens a transaction because it reads the count it raises. Reads use statements
// that the connection keeps, so their values are copied out before finish() resets them.
constexpr qint64 firstBackOffSeconds = 60;
constexpr qint64 longestBackOffSeconds = 24 * 60 * 60;

// One change of a pass's row, committed on its own.
bool changePass(PassStorePrivate *d, const QString &sql, const QVariantList &values)
{
    if (!d->requireOpen())
        return false;
    if (!d->change(sql, values))
        return d->failFromConnection();
    return d->committed();
}

} // namespace

QVector<StoreUpdates::Candidate> StoreUpdates::candidates(PassStore &store)
{
    PassStorePrivate *d = store.d.get();
    if (!d->requireOpen())
        return {};
    // Only the current version decides whether a pass is listed. The push token itself is not read
    // out, just whether there is one.
    QSqlQuery *query = d->connection.statement(QStringLiteral(
            "SELECT p.id, p.pass_type_identifier, p.serial_number, v.web_service_url, "
            "p.push_token IS NOT NULL, p.update_failures, p.next_update_allowed "
            "FROM passes p JOIN versions v "
            "ON v.id = p.current_version WHERE v.updatable ORDER BY p.id"));
    if (!query || !d->connection.exec(*query)) {
        d->failFromConnection();
        return {};
    }
    QVector<Candidate> found;
    while (query->next()) {
        Candidate candidate;
        candidate.id = query->value(0).toLongLong();
        candidate.passTypeIdentifier = query->value(1).toString();
        candidate.serialNumber = query->value(2).toString();
        candidate.webServiceUrl = query->value(3).toString();
        candidate.registered = query->value(4).toBool();
        candidate.updateFailures = query->value(5).toInt();
        // Passes whose time has not come yet are listed too; the caller has to compare this date,
        // which is invalid when nothing holds the pass back.
        candidate.nextUpdateAllowed = StoreIndex::dateFromColumn(query->value(6));
        found.append(candidate);
    }
    query->finish();
    d->succeed();
    return found;
}

PassStore::AddResult StoreUpdates::replace(PassStore &store, qint64 id, const QByteArray &package,
                                           const QString &lastModified,
                                           const PassStore::RecordedChange &change,
                                           const VerificationResult *verdict)
{
    // The details live in this call's frame and the verdict stays the caller's, so the pointers
    // are good only until add() returns.
    UpdateFromService update;
    update.id = id;
    update.lastModified = lastModified;
    update.change = change;
    update.verdict = verdict;
    return store.d->add(package, QString(), &update);
}

bool StoreUpdates::recordNotModified(PassStore &store, qint64 id, const QDateTime &now,
                                     const QString &lastModified)
{
    // A missing or refused value becomes NULL below, and coalesce() then keeps the last_modified
    // stored earlier instead of erasing it.
    const QString kept = StoreIndex::cleanLastModified(lastModified);
    return changePass(
            store.d.get(),
            QStringLiteral("UPDATE passes SET last_update_check = ?, update_failures = 0, "
                           "update_error = NULL, next_update_allowed = NULL, "
                           "last_modified = coalesce(?, last_modified) WHERE id = ?"),
            { StoreIndex::dateColumn(now), kept.isEmpty() ? QVariant() : QVariant(kept), id });
}

QDateTime StoreUpdates::recordFailure(PassStore &store, qint64 id, const QDateTime &now,
                                      const QString &errorString, const QDateTime &retryAfter)
{
    PassStorePrivate *d = store.d.get();
    if (!d->requireOpen())
        return QDateTime();
    StoreConnection &connection = d->connection;
    // The write lock is taken before the count is read, so two processes that record a failure at
    // once cannot both read 2 and both write 3.
    if (!connection.begin()) {
        d->failFromConnection();
        return QDateTime();
    }
    QSqlQuery *query =
            connection.statement(QStringLiteral("SELECT update_failures FROM passes WHERE id = ?"));
    if (!query) {
        d->abandon();
        return QDateTime();
    }
    query->bindValue(0, id);
    if (!connection.exec(*query)) {
        d->abandon();
        return QDateTime();
    }
    const bool found = query->next();
    const int failures = found ? query->value(0).toInt() + 1 : 0;
    query->finish();
    if (!found) {
        connection.rollback();
        d->notFound(id);
        return QDateTime();
    }
    QDateTime next = backOff(failures, now, retryAfter);
    if (!d->change(QStringLiteral("UPDATE passes SET last_update_check = ?, update_failures = ?, "
                                  "update_error = ?, next_update_allowed = ? WHERE id = ?"),
                   { StoreIndex::dateColumn(now), failures, errorString,
                     StoreIndex::dateColumn(next), id })) {
        d->abandon();
        return QDateTime();
    }
    // commit() has already tried to roll back when it fails, so only the error is left to pass on.
    if (!connection.commit()) {
        d->failFromConnection();
        return QDateTime();
    }
    d->committed();
    return next;
}

// Doubles the wait with each failure in a row: 1 gives 60 s, 2 gives 120 s, 3 gives 240 s and 11
// gives 61440 s; 12 would give 122880 s and is cut to 86400 s, one day. A count below 1 is treated
// as 1.
QDateTime StoreUpdates::backOff(int failures, const QDateTime &now, const QDateTime &retryAfter)
{
    // 60 s * 2^11 is past a day already: the exponent stops there.
    const int doublings = std::min(std::max(failures, 1) - 1, 11);
    const qint64 seconds = std::min(firstBackOffSeconds << doublings, longestBackOffSeconds);
    const QDateTime next = now.addSecs(seconds);
    // retryAfter can only lengthen the wait, and the one-day limit does not apply to it; an
    // earlier or invalid one is ignored.
    return retryAfter.isValid() && retryAfter > next ? retryAfter.toUTC() : next;
}

bool StoreUpdates::isRegistered(PassStore &store, qint64 id)
{
    PassStorePrivate *d = store.d.get();
    if (!d->requireOpen())
        return false;
    QSqlQuery *query = d->connection.statement(
            QStringLiteral("SELECT push_token IS NOT NULL FROM passes WHERE id = ?"));
    if (!query) {
        d->failFromConnection();
        return false;
    }
    query->bindValue(0, id);
    if (!d->connection.exec(*query)) {
        d->failFromConnection();
        return false;
    }
    const bool registered = query->next() && query->value(0).toBool();
    query->finish();
    d->succeed();
    return registered;
}

// isRegistered() and candidates() test for NULL alone, so a pass registered with an empty token
// still counts as registered. Unregistering drops the stored token, whatever pushToken holds.
bool StoreUpdates::setRegistration(PassStore &store, qint64 id, bool registered, const QString &pushToken)
{
    // The token is kept as text, empty when none was given; NULL is "not registered".
    return changePass(store.d.get(),
                      QStringLiteral("UPDATE passes SET push_token = CASE WHEN ? THEN "
                                     "coalesce(?, '') ELSE NULL END WHERE id = ?"),
                      { registered, pushToken, id });
}

QString StoreUpdates::updateTag(PassStore &store, const QString &webServiceUrl,
                                const QString &passTypeIdentifier)
{
    PassStorePrivate *d = store.d.get();
    if (!d->requireOpen())
        return QString();
    QSqlQuery *query = d->connection.statement(
            QStringLiteral("SELECT last_updated FROM update_tags WHERE web_service_url = ? "
                           "AND pass_type_identifier = ?"));
    if (!query) {
        d->failFromConnection();
        return QString();
    }
    query->bindValue(0, webServiceUrl);
    query->bindValue(1, passTypeIdentifier);
    if (!d->connection.exec(*query)) {
        d->failFromConnection();
        return QString();
    }
    // An empty string stands for no tag yet, and is returned after a failure too.
    QString tag = query->next() ? query->value(0).toString() : QString();
    query->finish();
    d->succeed();
    return tag;
}

bool StoreUpdates::setUpdateTag(PassStore &store, const QString &webServiceUrl,
                                const QString &passTypeIdentifier, const QString &tag)
{
    // The pair of URL and pass type is the table's primary key, so a second tag for it replaces
    // the first.
    return changePass(store.d.get(),
                      QStringLiteral("INSERT OR REPLACE INTO update_tags (web_service_url, "
                                     "pass_type_identifier, last_updated) VALUES (?, ?, ?)"),
                      { webServiceUrl, passTypeIdentifier, tag });
}

} // namespace Tessera
