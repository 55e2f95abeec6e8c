// SPDX-License-Identifier: MIT
#ifndef TESSERA_STOREINDEX_P_H
#define TESSERA_STOREINDEX_P_H

#include "passstoreentry_p.h"

#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QSqlQuery;
QT_END_NAMESPACE

namespace Tessera {

class Pass;
class VerificationResult;

// How an entry's values are kept in the index's columns, and back.
namespace StoreIndex {

// An index row's bounds on what a package's contents make it hold: the format uses ten
// locations; a list longer than these is a flood, not a pass.
constexpr int maxLocations = 100;
constexpr int maxRelevantDates = 100;

// What the index keeps of one version of a package: everything but the pass's number, its
// first addition and whether a previous version is kept.
PassStoreEntryPrivate describe(const Pass &pass, const VerificationResult &verdict,
                               const QByteArray &package, const QByteArray &sha256,
                               const QDateTime &now);

// Whether @p pass can be updated from its web service: it has a "webServiceURL" and an
// "authenticationToken".
bool isUpdatable(const Pass &pass);

// A date as UTC milliseconds, NULL when invalid; and back, in UTC (the instant is kept, the
// offset it was written with is not).
QVariant dateColumn(const QDateTime &date);
QDateTime dateFromColumn(const QVariant &value);

// The relevant dates and locations as compact JSON text, NULL when there are none, for
// queries and tools: the store itself reads them from the listing record.
QVariant relevantDatesColumn(const QVector<RelevantDate> &dates);
QVariant locationsColumn(const QVector<Location> &locations);

// "INSERT INTO versions (...) VALUES (...)" of every column that describe() fills, with the
// listing record; bindVersion() binds its placeholders.
QString insertVersion();
void bindVersion(QSqlQuery &query, const PassStoreEntryPrivate &version);

// @p lastModified as the store keeps it: empty when it is no date to send back (too long, or
// with a control character, which the listing's value of the state of updates relies on).
QString cleanLastModified(const QString &lastModified);

// The SELECT of entries, to be followed by a WHERE clause or nothing; it reads a few columns
// and the listing record (see ListingRecord).
QString selectEntries();
// The entry in the current row of a query made from selectEntries().
PassStoreEntry readEntry(const QSqlQuery &query);

} // namespace StoreIndex

} // namespace Tessera

#endif
