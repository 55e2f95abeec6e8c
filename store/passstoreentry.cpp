// SPDX-License-Identifier: MIT
#include <Tessera/passstoreentry.h>

#include "passstoreentry_p.h"

#include <cstring>

namespace Tessera {

namespace {

// Implements a read-only value: an entry points to one constant row of the store's index, and its
// copies share that row. Plain fields are handed out as they are, while texts kept as spans are
// decoded from the row's byte buffer when asked for. Default-constructed entries share the single
// empty row made here on first use, so their accessors can dereference d without a null check.
// Equality goes by content, not by where the bytes lie.
const std::shared_ptr<const PassStoreEntryPrivate> &emptyEntry()
{
    static const std::shared_ptr<const PassStoreEntryPrivate> empty =
            std::make_shared<const PassStoreEntryPrivate>();
    return empty;
}

} // namespace

// The empty row has id 0, which is what makes isValid() false for such an entry.
PassStoreEntry::PassStoreEntry()
    : d(emptyEntry())
{
}

// Takes over a row built by PassStoreEntryPrivate::create(). It must not be null, as the accessors
// don't check.
PassStoreEntry::PassStoreEntry(std::shared_ptr<const PassStoreEntryPrivate> data)
    : d(std::move(data))
{
}

PassStoreEntry::PassStoreEntry(const PassStoreEntry &other) = default;
// Moving leaves the source without a row: it may be destroyed or assigned to, but its accessors
// must not be called before that.
PassStoreEntry::PassStoreEntry(PassStoreEntry &&other) noexcept = default;
PassStoreEntry::~PassStoreEntry() = default;
PassStoreEntry &PassStoreEntry::operator=(const PassStoreEntry &other) = default;
PassStoreEntry &PassStoreEntry::operator=(PassStoreEntry &&other) noexcept = default;

bool PassStoreEntry::operator==(const PassStoreEntry &other) const
{
    // Copies of one entry share their row, so comparing them ends here without looking at a field.
    if (d == other.d)
        return true;
    const PassStoreEntryPrivate &a = *d;
    const PassStoreEntryPrivate &b = *other.d;
    // An offset depends on the texts appended before it, so spans are compared by their bytes: 3
    // bytes at offset 0 equal 3 bytes at offset 40 if they match. Sizes go first, which keeps
    // memcmp() within both records.
    const auto same = [&a, &b](RecordSpan PassStoreEntryPrivate::*span) {
        const RecordSpan x = a.*span;
        const RecordSpan y = b.*span;
        return x.size == y.size
                && std::memcmp(a.record.constData() + x.offset, b.record.constData() + y.offset,
                               size_t(x.size))
                == 0;
    };
    using P = PassStoreEntryPrivate;
    // A field added to the row must be added here too, or entries that differ in it alone compare
    // equal. webServiceUrl takes no part.
    return a.id == b.id && same(&P::passTypeIdentifier) && same(&P::serialNumber)
            && same(&P::teamIdentifier) && a.type == b.type && same(&P::organizationName)
            && same(&P::description) && same(&P::logoText) && a.relevantDate == b.relevantDate
            && a.relevantDates == b.relevantDates && a.locations == b.locations
            && a.maximumDistance == b.maximumDistance && a.expirationDate == b.expirationDate
            && a.voided == b.voided && same(&P::groupingIdentifier) && a.authentic == b.authentic
            && a.verificationFailure == b.verificationFailure && same(&P::verificationText)
            && a.addedAt == b.addedAt && a.changedAt == b.changedAt
            && a.hasPreviousVersion == b.hasPreviousVersion && a.size == b.size && same(&P::sha256)
            && a.updatable == b.updatable && a.lastModified == b.lastModified
            && a.lastUpdateCheck == b.lastUpdateCheck && a.updateFailures == b.updateFailures
            && a.updateError == b.updateError && a.nextUpdateAllowed == b.nextUpdateAllowed;
}

bool PassStoreEntry::isValid() const
{
    return d->id > 0;
}

qint64 PassStoreEntry::id() const
{
    return d->id;
}

// Decodes the UTF-8 bytes on each call, so keep the result when it is needed repeatedly. An empty
// span gives a null string. The other texts held as spans work the same way.
QString PassStoreEntry::passTypeIdentifier() const
{
    return d->text(d->passTypeIdentifier);
}

QString PassStoreEntry::serialNumber() const
{
    return d->text(d->serialNumber);
}

QString PassStoreEntry::teamIdentifier() const
{
    return d->text(d->teamIdentifier);
}

Pass::Type PassStoreEntry::type() const
{
    return d->type;
}

QString PassStoreEntry::organizationName() const
{
    return d->text(d->organizationName);
}

QString PassStoreEntry::description() const
{
    return d->text(d->description);
}

QString PassStoreEntry::logoText() const
{
    return d->text(d->logoText);
}

QDateTime PassStoreEntry::relevantDate() const
{
    return d->relevantDate;
}

QVector<RelevantDate> PassStoreEntry::relevantDates() const
{
    return d->relevantDates;
}

QVector<Location> PassStoreEntry::locations() const
{
    return d->locations;
}

int PassStoreEntry::maximumDistance() const
{
    return d->maximumDistance;
}

QDateTime PassStoreEntry::expirationDate() const
{
    return d->expirationDate;
}

bool PassStoreEntry::isVoided() const
{
    return d->voided;
}

// A pass without an expiration date does not expire. The limit is inclusive: one expiring at
// 12:00:00 counts as expired when now is 12:00:00.
bool PassStoreEntry::isExpired(const QDateTime &now) const
{
    return d->expirationDate.isValid() && d->expirationDate <= now;
}

QString PassStoreEntry::groupingIdentifier() const
{
    return d->text(d->groupingIdentifier);
}

bool PassStoreEntry::isAuthentic() const
{
    return d->authentic;
}

VerificationResult::Failure PassStoreEntry::verificationFailure() const
{
    return d->verificationFailure;
}

QString PassStoreEntry::verificationText() const
{
    return d->text(d->verificationText);
}

QDateTime PassStoreEntry::addedAt() const
{
    return d->addedAt;
}

QDateTime PassStoreEntry::changedAt() const
{
    return d->changedAt;
}

bool PassStoreEntry::hasPreviousVersion() const
{
    return d->hasPreviousVersion;
}

qint64 PassStoreEntry::size() const
{
    return d->size;
}

// Cuts the digest out of the record as raw bytes, with no text decoding.
QByteArray PassStoreEntry::sha256() const
{
    return d->bytes(d->sha256);
}

bool PassStoreEntry::isUpdatable() const
{
    return d->updatable;
}

// Held as a string of its own rather than a span, so nothing is decoded here.
QString PassStoreEntry::lastModified() const
{
    return d->lastModified;
}

QDateTime PassStoreEntry::lastUpdateCheck() const
{
    return d->lastUpdateCheck;
}

int PassStoreEntry::updateFailures() const
{
    return d->updateFailures;
}

QString PassStoreEntry::updateErrorString() const
{
    return d->updateError;
}

QDateTime PassStoreEntry::nextUpdateAllowed() const
{
    return d->nextUpdateAllowed;
}

} // namespace Tessera
