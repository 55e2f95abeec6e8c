// SPDX-License-Identifier: MIT
#include "listingrecord_p.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace Tessera {

namespace ListingRecord {

namespace {

// Packs an entry's fields into one byte string and reads them back. Writer appends values to a
// growing array; Reader walks the same bytes with a position and an ok flag that stays false after
// the first failed read. The record carries no field names, so pack() and unpack() must name the
// same fields in the same order and widths. A change to that order needs another format byte,
// because unpack() refuses a record whose first byte differs from this one.
constexpr char formatVersion = 1;
// Zero cannot stand for an absent date, as it is a real time, the start of 1970.
constexpr qint64 absentDate = std::numeric_limits<qint64>::min();
// These values are stored in records, so they must keep their numbers. The char base makes each a
// single byte.
enum RelevantDateKind : char { DateKind = 0, IntervalKind = 1 };

class Writer
{
public:
    void integer(qint64 value)
    {
        char bytes[8];
        qToLittleEndian(value, bytes);
        data.append(bytes, 8);
    }
    // Copying the bits through memcpy is the defined way to view a double as an integer, and keeps
    // the value exact, with no rounding through text.
    void number(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        integer(qint64(bits));
    }
    void date(const QDateTime &value)
    {
        integer(value.isValid() ? value.toMSecsSinceEpoch() : absentDate);
    }
    void count(int value)
    {
        char bytes[4];
        qToLittleEndian(quint32(value), bytes);
        data.append(bytes, 4);
    }
    // The length goes first, so the bytes need no terminator and may hold zeros: the text "B4"
    // takes six bytes, 2 0 0 0 and then the two letters.
    void bytes(const QByteArray &value)
    {
        count(value.size());
        data.append(value);
    }
    void text(const QString &value) { bytes(value.toUtf8()); }

    QByteArray data;
};

// Points into the record without owning it, so the byte array must outlive the reader and stay
// unchanged meanwhile.
class Reader
{
public:
    explicit Reader(const QByteArray &record)
        : begin(record.constData())
        , position(record.constData())
        , end(record.constData() + record.size())
    {
    }
    // The one place where the position moves, and so the one bounds check. The size is compared
    // with what is left, because adding it to the pointer first could run past the end. After a
    // failure ok stays false and later reads fail too, which lets unpack() read on and ask once at
    // the end.
    bool take(qint64 size, const char *&start)
    {
        if (!ok || size < 0 || size > end - position)
            return ok = false;
        start = position;
        position += size;
        return true;
    }
    qint64 integer()
    {
        const char *start = nullptr;
        return take(8, start) ? qFromLittleEndian<qint64>(start) : 0;
    }
    double number()
    {
        const quint64 bits = quint64(integer());
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QDateTime date()
    {
        const qint64 value = integer();
        // A failed read gives 0, which would pass for a date in 1970; testing ok turns it into an
        // absent date.
        return value == absentDate || !ok ? QDateTime()
                                          : QDateTime::fromMSecsSinceEpoch(value, Qt::UTC);
    }
    int count()
    {
        const char *start = nullptr;
        // The bound also protects the callers' reserve(): a damaged count of four billion with 100
        // bytes left fails here, before memory is asked for.
        if (!take(4, start))
            return 0;
        const quint32 value = qFromLittleEndian<quint32>(start);
        // No element takes less than a byte: a larger count is damage, not a long list.
        if (value > quint32(end - position))
            return ok = false;
        return int(value);
    }
    // Where the next text or byte string lies, from the record's start.
    RecordSpan span()
    {
        // If the count fails it gives 0, but ok is then false, so take() fails as well and the
        // span is the default one.
        const int size = count();
        const char *start = nullptr;
        return take(size, start) ? RecordSpan{ int(start - begin), size } : RecordSpan();
    }
    QString text()
    {
        const int size = count();
        const char *start = nullptr;
        return take(size, start) ? QString::fromUtf8(start, size) : QString();
    }
    char byte()
    {
        const char *start = nullptr;
        return take(1, start) ? *start : char(0);
    }

    const char *begin;
    const char *position;
    const char *end;
    bool ok = true;
};

} // namespace

QByteArray pack(const PassStoreEntryPrivate &row)
{
    Writer out;
    // Only a first guess that saves reallocations; a longer record grows past it.
    out.data.reserve(256);
    out.data.append(formatVersion);
    out.bytes(row.bytes(row.passTypeIdentifier));
    out.bytes(row.bytes(row.serialNumber));
    out.bytes(row.bytes(row.teamIdentifier));
    out.integer(row.type);
    out.bytes(row.bytes(row.organizationName));
    out.bytes(row.bytes(row.description));
    out.bytes(row.bytes(row.logoText));
    out.date(row.relevantDate);
    out.count(row.relevantDates.size());
    for (const RelevantDate &date : row.relevantDates) {
        // An element with an interval is kept as the interval, which says more than a date.
        if (date.startDate().isValid() && date.endDate().isValid()) {
            out.data.append(IntervalKind);
            out.date(date.startDate());
            out.date(date.endDate());
        } else {
            out.data.append(DateKind);
            out.date(date.date());
        }
    }
    out.count(row.locations.size());
    for (const Location &location : row.locations) {
        out.number(location.latitude());
        out.number(location.longitude());
        out.number(location.altitude());
        out.text(location.relevantText());
    }
    out.integer(row.maximumDistance);
    out.date(row.expirationDate);
    out.integer(row.voided);
    out.bytes(row.bytes(row.groupingIdentifier));
    out.integer(row.authentic);
    out.integer(row.verificationFailure);
    out.bytes(row.bytes(row.verificationText));
    out.integer(row.size);
    out.bytes(row.bytes(row.sha256));
    return out.data;
}

bool unpack(const QByteArray &record, PassStoreEntryPrivate &row)
{
    row.record = record; // the texts stay in it (shared, not copied)
    Reader in(record);
    // An empty record is refused here too, since byte() gives 0 when nothing is left.
    if (in.byte() != formatVersion)
        return false;
    row.passTypeIdentifier = in.span();
    row.serialNumber = in.span();
    row.teamIdentifier = in.span();
    const qint64 type = in.integer();
    // A number outside the enumeration becomes Generic, so a damaged record cannot put an
    // undefined value into the row.
    row.type = type >= Pass::BoardingPass && type <= Pass::StoreCard ? Pass::Type(type) : Pass::Generic;
    row.organizationName = in.span();
    row.description = in.span();
    row.logoText = in.span();
    row.relevantDate = in.date();
    const int dates = in.count();
    row.relevantDates.reserve(dates);
    // Testing ok ends the loop at the first failed read instead of filling the list with empty
    // elements.
    for (int i = 0; i < dates && in.ok; ++i) {
        if (in.byte() == IntervalKind) {
            // Read in a statement of its own, because C++ leaves the order in which arguments are
            // evaluated open, and start and end could change places. The coordinates of a location
            // are read one by one for the same reason.
            const QDateTime start = in.date();
            row.relevantDates.append(RelevantDate(start, in.date()));
        } else {
            row.relevantDates.append(RelevantDate(in.date()));
        }
    }
    const int locations = in.count();
    row.locations.reserve(locations);
    for (int i = 0; i < locations && in.ok; ++i) {
        const double latitude = in.number();
        const double longitude = in.number();
        const double altitude = in.number();
        row.locations.append(Location(latitude, longitude, altitude, in.text()));
    }
    row.maximumDistance = int(in.integer());
    row.expirationDate = in.date();
    row.voided = in.integer() != 0;
    row.groupingIdentifier = in.span();
    row.authentic = in.integer() != 0;
    const qint64 failure = in.integer();
    row.verificationFailure = failure >= VerificationResult::NoFailure
                    && failure <= VerificationResult::SignerIdentifiersMismatch
            ? VerificationResult::Failure(failure)
            : VerificationResult::NotChecked;
    row.verificationText = in.span();
    row.size = in.integer();
    row.sha256 = in.span();
    // Bytes left over count as damage as well: a record has to end exactly where its last field
    // does.
    return in.ok && in.position == in.end;
}

} // namespace ListingRecord

} // namespace Tessera
