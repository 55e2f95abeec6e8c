// SPDX-License-Identifier: MIT
#include "storeconnection_p.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QStringBuilder>
#include <QVariant>

namespace Tessera {

namespace {

// SQLite's primary result codes that the store tells apart (extended codes keep them in
// their low byte).
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

QString uniqueConnectionName()
{
    // The counter is shared by every connection in the process and is incremented atomically, so
    // connections opened from different threads still get different names; the first one ends in
    // 1.
    static QAtomicInteger<quint64> counter;
    return QLatin1String("org.tessera.passstore.") % QString::number(++counter);
}

} // namespace

bool StoreConnection::open(const QString &fileName)
{
    // An object that is already open drops its old statements and registration first, so open()
    // can be called again for another file.
    close();
    m_name = uniqueConnectionName();
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(fileName);
    m_database.setConnectOptions(QLatin1String("QSQLITE_BUSY_TIMEOUT=")
                                 % QString::number(busyTimeoutMilliseconds));
    if (!m_database.open()) {
        // The reason has to be read before close(), which replaces m_database with an empty
        // handle; close() leaves m_error and m_errorString alone.
        fail(m_database.lastError());
        close();
        return false;
    }
    m_error = PassStore::NoError;
    m_errorString.clear();
    return true;
}

void StoreConnection::close()
{
    // An empty name means that nothing is registered with Qt, so a second close(), or the
    // destructor after one, does nothing.
    if (m_name.isEmpty())
        return;
    m_statements.clear(); // SQLite closes a connection only once its statements are finalised
    m_database.close();
    m_database = QSqlDatabase(); // the last handle goes before the connection is removed
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

QSqlQuery StoreConnection::query() const
{
    return QSqlQuery(m_database);
}

QSqlQuery *StoreConnection::statement(const QString &sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return &found->second;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query.lastError());
        return nullptr;
    }
    // Only a statement that prepared is kept, so one that failed is tried afresh at its next use.
    // The stored query is a copy that shares the prepared result with the local one.
    return &m_statements.emplace(sql, query).first->second;
}

bool StoreConnection::run(const QString &sql)
{
    QSqlQuery *query = statement(sql);
    if (!query)
        return false;
    const bool ran = exec(*query);
    // Resetting comes after exec() has taken the error from the query, and also when it failed, so
    // the kept statement is ready for its next run.
    query->finish();
    return ran;
}

bool StoreConnection::prepare(QSqlQuery &query, const QString &sql)
{
    return query.prepare(sql) || fail(query.lastError());
}

bool StoreConnection::exec(QSqlQuery &query)
{
    return query.exec() || fail(query.lastError());
}

bool StoreConnection::exec(const QString &sql)
{
    QSqlQuery query(m_database);
    return query.exec(sql) || fail(query.lastError());
}

QVariant StoreConnection::value(const QString &sql)
{
    QSqlQuery *query = statement(sql);
    if (!query)
        return QVariant();
    if (!query->exec()) {
        fail(query->lastError());
        query->finish();
        return QVariant();
    }
    QVariant result;
    if (query->next()) {
        result = query->value(0);
    } else if (query->lastError().isValid()) {
        fail(query->lastError());
    } else {
        m_error = PassStore::DatabaseError;
        m_errorString = QLatin1String("the pass store's database gave no answer to ") % sql;
    }
    query->finish();
    return result;
}

bool StoreConnection::commit()
{
    if (run(QStringLiteral("COMMIT")))
        return true;
    rollback(); // a failed COMMIT may leave the transaction open
    return false;
}

void StoreConnection::rollback()
{
    // The query runs without the class's exec(), so a ROLLBACK that SQLite refuses does not
    // overwrite the reason for the failure that led here.
    if (QSqlQuery *query = statement(QStringLiteral("ROLLBACK"))) {
        query->exec(); // fails harmlessly when SQLite rolled back already
        query->finish();
    }
}

bool StoreConnection::fail(const QSqlError &error)
{
    // The low byte reduces an extended code to its primary one: 517 is 2 * 256 + 5, so it is
    // handled as 5, busy. A code that is not a number becomes 0 and ends in the default case.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (code) {
    case sqliteBusy:
    case sqliteLocked:
        m_error = PassStore::BusyError;
        m_errorString =
                QLatin1String("the pass store is busy: another process held it for longer than ")
                % QString::number(busyTimeoutMilliseconds / 1000) % QLatin1String(" s");
        break;
    case sqliteCorrupt:
    case sqliteNotADatabase:
        m_error = PassStore::DamagedError;
        m_errorString = QLatin1String("the pass store's database is damaged: ") % text;
        break;
    default:
        m_error = PassStore::DatabaseError;
        m_errorString = QLatin1String("the pass store's database failed: ") % text;
        break;
    }
    return false;
}

} // namespace Tessera
