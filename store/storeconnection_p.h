// SPDX-License-Identifier: MIT
#ifndef TESSERA_STORECONNECTION_P_H
#define TESSERA_STORECONNECTION_P_H

#include <Tessera/passstore.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <map>

QT_BEGIN_NAMESPACE
class QSqlError;
QT_END_NAMESPACE

namespace Tessera {

// One store's own connection to its SQLite file, and SQLite's failures said as the store's
// errors. Each connection has a name of its own, so that stores never share one.
class StoreConnection
{
public:
    // How long a change waits for another connection's transaction before BusyError.
    static constexpr int busyTimeoutMilliseconds = 10000;

    StoreConnection() = default;
    ~StoreConnection() { close(); }
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    // Opens @p fileName (SQLite creates it when there is none) with the busy timeout.
    bool open(const QString &fileName);
    void close();
    bool isOpen() const { return m_database.isOpen(); }

    // A query on this connection.
    QSqlQuery query() const;
    // The statement @p sql, prepared at its first use on this connection and kept: the store
    // runs the same few statements again and again, and on a small pass preparing one costs
    // about as much as running it. Bind its values by position at every use, and finish() it
    // once its rows are read, so that it holds no read transaction open. Null when SQLite
    // cannot prepare it (the reason is kept).
    QSqlQuery *statement(const QString &sql);
    // Prepares @p sql, or fails.
    bool prepare(QSqlQuery &query, const QString &sql);
    // Runs a prepared query, or fails with SQLite's reason.
    bool exec(QSqlQuery &query);
    // Runs one statement without parameters.
    bool exec(const QString &sql);
    // The first column of the one row of the kept statement @p sql (a PRAGMA that reads), or
    // an invalid variant.
    QVariant value(const QString &sql);

    // Runs the kept statement @p sql (see statement()) that reads no rows.
    bool run(const QString &sql);

    // A change: BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy timeout),
    // so that what the change reads stays true until it commits.
    bool begin() { return run(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commit();
    void rollback();

    // Why the last call failed.
    PassStore::Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Fails with SQLite's reason for @p error.
    bool fail(const QSqlError &error);

private:
    QSqlDatabase m_database;
    QString m_name;
    // Node-based, so that the pointers statement() gives stay valid as it grows.
    std::map<QString, QSqlQuery> m_statements;
    PassStore::Error m_error = PassStore::NoError;
    QString m_errorString;
};

} // namespace Tessera

#endif
