// SPDX-License-Identifier: MIT
#include "storeindex_p.h"

#include "listingrecord_p.h"

#include <Tessera/pass.h>
#include <Tessera/verification.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrl>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessera {

namespace StoreIndex {

namespace {

// The keys of the compact JSON of the index; short, as they repeat in every row.
const QLatin1String dateKey("d");
const QLatin1String startKey("s");
const QLatin1String endKey("e");
const QLatin1String latitudeKey("a");
const QLatin1String longitudeKey("o");
const QLatin1String altitudeKey("h");
const QLatin1String textKey("t");

QVariant jsonColumn(const QJsonArray &array)
{
    // NULL rather than "[]", so that a query can find the rows without elements by IS NULL.
    if (array.isEmpty())
        return QVariant();
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

// Copies what the index needs out of the pass and its verdict; the package itself gives only its
// size, and the hash comes ready from the caller. The id, addedAt and hasPreviousVersion are left
// as constructed, as they belong to the pass's row and not to a version.
PassStoreEntryPrivate describe(const Pass &pass, const VerificationResult &verdict,
                               const QByteArray &package, const QByteArray &sha256, const QDateTime &now)
{
    PassStoreEntryPrivate row;
    row.setText(row.passTypeIdentifier, pass.passTypeIdentifier());
    row.setText(row.serialNumber, pass.serialNumber());
    row.setText(row.teamIdentifier, pass.teamIdentifier());
    row.type = pass.type();
    row.setText(row.organizationName, pass.organizationName());
    row.setText(row.description, pass.description());
    row.setText(row.logoText, pass.logoText());
    row.relevantDate = pass.relevantDate().toUTC();
    for (const RelevantDate &date : pass.relevantDates()) {
        // The bound counts the elements kept, so invalid ones do not use up places: with 5 invalid
        // dates ahead of 100 valid ones, all 100 are kept.
        if (date.isValid() && row.relevantDates.size() < maxRelevantDates)
            row.relevantDates.append(date);
    }
    for (const Location &location : pass.locations()) {
        if (location.isValid() && row.locations.size() < maxLocations)
            row.locations.append(location);
    }
    // The column is NOT NULL, so a pass without a maximum distance is stored as 0.
    row.maximumDistance = pass.hasMaximumDistance() ? pass.maximumDistance() : 0;
    row.expirationDate = pass.expirationDate().toUTC();
    row.voided = pass.isVoided();
    row.setText(row.groupingIdentifier, pass.groupingIdentifier());
    row.authentic = verdict.isAuthentic();
    row.verificationFailure = verdict.firstFailure();
    row.setText(row.verificationText, verdict.firstFailureText());
    row.changedAt = now;
    row.size = package.size();
    row.setBytes(row.sha256, sha256);
    // The URL is filled only for an updatable pass, and bindVersion() tests the same flag to write
    // NULL otherwise.
    row.updatable = isUpdatable(pass);
    if (row.updatable)
        row.webServiceUrl = pass.webServiceUrl().toString(QUrl::FullyEncoded);
    return row;
}

bool isUpdatable(const Pass &pass)
{
    return pass.webServiceUrl().isValid() && !pass.webServiceUrl().isEmpty()
            && !pass.authenticationToken().isEmpty();
}

QVariant dateColumn(const QDateTime &date)
{
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
}

QDateTime dateFromColumn(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

QVariant relevantDatesColumn(const QVector<RelevantDate> &dates)
{
    QJsonArray array;
    for (const RelevantDate &date : dates) {
        // An element with an interval is kept as the interval, which says more than a date.
        QJsonObject object;
        if (date.startDate().isValid() && date.endDate().isValid()) {
            // JSON numbers are doubles, which hold whole milliseconds exactly up to 2^53, far
            // beyond the dates in use.
            object.insert(startKey, double(date.startDate().toMSecsSinceEpoch()));
            object.insert(endKey, double(date.endDate().toMSecsSinceEpoch()));
        } else if (date.date().isValid()) {
            object.insert(dateKey, double(date.date().toMSecsSinceEpoch()));
        } else {
            continue;
        }
        array.append(object);
    }
    return jsonColumn(array);
}

QVariant locationsColumn(const QVector<Location> &locations)
{
    QJsonArray array;
    for (const Location &location : locations) {
        QJsonObject object{ { latitudeKey, location.latitude() },
                            { longitudeKey, location.longitude() } };
        // JSON has no NaN or infinity, so an altitude that is not finite is left out instead of
        // being written as null.
        if (std::isfinite(location.altitude()))
            object.insert(altitudeKey, location.altitude());
        if (!location.relevantText().isEmpty())
            object.insert(textKey, location.relevantText());
        array.append(object);
    }
    return jsonColumn(array);
}

QString insertVersion()
{
    // The 21 columns and 21 placeholders pair up by position with the calls in bindVersion(); a
    // column added here needs its placeholder and its bindValue() at the same place.
    return QStringLiteral(
            "INSERT INTO versions (team_identifier, type, organization_name, description, "
            "logo_text, relevant_date, relevant_dates, locations, maximum_distance, "
            "expiration_date, voided, grouping_identifier, authentic, verification_failure, "
            "verification_text, changed_at, size, sha256, listing, updatable, web_service_url) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void bindVersion(QSqlQuery &query, const PassStoreEntryPrivate &version)
{
    int i = 0;
    query.bindValue(i++, version.text(version.teamIdentifier));
    query.bindValue(i++, int(version.type));
    query.bindValue(i++, version.text(version.organizationName));
    query.bindValue(i++, version.text(version.description));
    query.bindValue(i++, version.text(version.logoText));
    query.bindValue(i++, dateColumn(version.relevantDate));
    query.bindValue(i++, relevantDatesColumn(version.relevantDates));
    query.bindValue(i++, locationsColumn(version.locations));
    query.bindValue(i++, version.maximumDistance);
    query.bindValue(i++, dateColumn(version.expirationDate));
    query.bindValue(i++, version.voided);
    query.bindValue(i++, version.text(version.groupingIdentifier));
    query.bindValue(i++, version.authentic);
    query.bindValue(i++, int(version.verificationFailure));
    query.bindValue(i++, version.text(version.verificationText));
    query.bindValue(i++, dateColumn(version.changedAt));
    query.bindValue(i++, version.size);
    query.bindValue(i++, version.bytes(version.sha256));
    // Of this row, selectEntries() reads back only this record, changed_at and updatable, so a
    // field missing from the record would not reach an entry even with a column of its own.
    query.bindValue(i++, ListingRecord::pack(version));
    query.bindValue(i++, version.updatable);
    query.bindValue(i++, version.updatable ? QVariant(version.webServiceUrl) : QVariant());
}

// readEntry() takes the columns by position, 0 to 5, so their order must change in both places.
// The join follows current_version, which gives one row per pass and leaves previous versions out.
QString selectEntries()
{
    // The state of updates in one value, NULL for a pass that was never updatable nor asked
    // about: Qt SQL's cost is per column and row, whatever the column holds (six columns
    // made a cold listing of ten thousand passes a quarter slower). Its text is
    // "updatable,failures,check,next,lastModified\x01error", the dates in UTC milliseconds
    // or empty; lastModified holds no control character (see StoreIndex::cleanLastModified()).
    return QStringLiteral(
            "SELECT p.id, p.added_at, p.previous_version IS NOT NULL, v.changed_at, v.listing, "
            "CASE WHEN v.updatable OR p.last_update_check IS NOT NULL THEN "
            "printf('%d,%d,%s,%s,%s' || char(1) || '%s', v.updatable, p.update_failures, "
            "p.last_update_check, p.next_update_allowed, p.last_modified, p.update_error) END "
            "FROM passes p JOIN versions v ON v.id = p.current_version");
}

QString cleanLastModified(const QString &lastModified)
{
    // An HTTP date is 29 characters; anything much longer, or with a control character, is
    // no date to send back.
    constexpr int longest = 100;
    // The text is refused whole, not cut: 100 characters pass, 101 give an empty string.
    if (lastModified.size() > longest)
        return QString();
    for (const QChar c : lastModified) {
        // This also bars character 1, which readUpdateState() takes as the end of lastModified.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    return lastModified;
}

namespace {

// Reads the value that selectEntries() makes of the state of updates into @p row.
void readUpdateState(const QString &state, PassStoreEntryPrivate &row)
{
    // NULL arrives here as an empty string, and the row keeps the values it has.
    if (state.isEmpty())
        return;
    const QChar *c = state.constData();
    const QChar *end = c + state.size();
    // Reads one whole number at c and steps over the comma after it. An empty field sets present
    // to false and returns 0, which is how a NULL date is told from a date of 0. For
    // "1,3,,1700000000000," the calls give 1, 3, nothing and 1700000000000, and leave c at the
    // start of lastModified.
    const auto number = [&](bool &present) {
        qint64 value = 0;
        present = false;
        bool negative = false;
        if (c != end && *c == QLatin1Char('-')) {
            negative = true;
            ++c;
        }
        // A damaged value saturates instead of overflowing.
        for (; c != end && c->unicode() >= '0' && c->unicode() <= '9'; ++c) {
            // The limit leaves room for one more digit, up to 9. Past it, further digits are
            // stepped over without being added, so c still reaches the comma and the next field is
            // read from its right place.
            if (value <= (std::numeric_limits<qint64>::max() - 9) / 10)
                value = value * 10 + (c->unicode() - '0');
            present = true;
        }
        if (c != end && *c == QLatin1Char(','))
            ++c;
        return negative ? -value : value;
    };
    bool present = false;
    row.updatable = number(present) != 0;
    row.updateFailures = int(number(present));
    const qint64 check = number(present);
    if (present)
        row.lastUpdateCheck = QDateTime::fromMSecsSinceEpoch(check, Qt::UTC);
    const qint64 next = number(present);
    if (present)
        row.nextUpdateAllowed = QDateTime::fromMSecsSinceEpoch(next, Qt::UTC);
    // An HTTP date has a comma after its weekday, so lastModified runs up to character 1 and not
    // to a comma. Only the first such character separates, so the error text after it may hold
    // any.
    const QChar *separator = std::find(c, end, QChar(1));
    row.lastModified = QString(c, int(separator - c));
    if (separator != end)
        row.updateError = QString(separator + 1, int(end - separator - 1));
}

} // namespace

PassStoreEntry readEntry(const QSqlQuery &query)
{
    PassStoreEntryPrivate row;
    // A damaged record leaves the fields it could not read empty; the entry keeps its number,
    // so that the pass can still be opened, exported or removed.
    ListingRecord::unpack(query.value(4).toByteArray(), row);
    // These columns are read after the record is unpacked, so they win over anything unpack() put
    // in the same fields.
    row.id = query.value(0).toLongLong();
    row.addedAt = dateFromColumn(query.value(1));
    row.hasPreviousVersion = query.value(2).toBool();
    row.changedAt = dateFromColumn(query.value(3));
    readUpdateState(query.value(5).toString(), row);
    return PassStoreEntryPrivate::create(std::move(row));
}

} // namespace StoreIndex

} // namespace Tessera
