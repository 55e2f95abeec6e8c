// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_SQLFILE_H
#define TESSERA_TEST_SQLFILE_H

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace TesseraTest {

// Runs @p statements on the SQLite file @p fileName through a connection of the test's own,
// closed before it returns; with @p result, the first column of the last statement's first row.
inline bool runSql(const QString &fileName, const QStringList &statements, QVariant *result = nullptr)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        db.setDatabaseName(fileName);
        ok = db.open();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            ok = ok && query.exec(statement);
            if (ok && result && query.next())
                *result = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return ok;
}

} // namespace TesseraTest

#endif
