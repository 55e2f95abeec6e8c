// SPDX-License-Identifier: MIT
#include <Tessera/passstoreentry.h>

#include "passstoreentry_p.h"

namespace Tessera {

namespace {

const std::shared_ptr<const PassStoreEntryPrivate> &emptyEntry()
{
    static const std::shared_ptr<const PassStoreEntryPrivate> empty =
            std::make_shared<const PassStoreEntryPrivate>();
    return empty;
}

} // namespace

PassStoreEntry::PassStoreEntry()
    : d(emptyEntry())
{
}

PassStoreEntry::PassStoreEntry(std::shared_ptr<const PassStoreEntryPrivate> data)
    : d(std::move(data))
{
}

PassStoreEntry::PassStoreEntry(const PassStoreEntry &other) = default;
PassStoreEntry::PassStoreEntry(PassStoreEntry &&other) noexcept = default;
PassStoreEntry::~PassStoreEntry() = default;
PassStoreEntry &PassStoreEntry::operator=(const PassStoreEntry &other) = default;
PassStoreEntry &PassStoreEntry::operator=(PassStoreEntry &&other) noexcept = default;

bool PassStoreEntry::operator==(const PassStoreEntry &other) const
{
    if (d == other.d)
        return true;
    const PassStoreEntryPrivate &a = *d;
    const PassStoreEntryPrivate &b = *other.d;
    return a.id == b.id && a.passTypeIdentifier == b.passTypeIdentifier
            && a.serialNumber == b.serialNumber && a.teamIdentifier == b.teamIdentifier
            && a.type == b.type && a.organizationName == b.organizationName
            && a.description == b.description && a.logoText == b.logoText
            && a.relevantDate == b.relevantDate && a.relevantDates == b.relevantDates
            && a.locations == b.locations && a.maximumDistance == b.maximumDistance
            && a.expirationDate == b.expirationDate && a.voided == b.voided
            && a.groupingIdentifier == b.groupingIdentifier && a.authentic == b.authentic
            && a.verificationFailure == b.verificationFailure
            && a.verificationText == b.verificationText && a.addedAt == b.addedAt
            && a.changedAt == b.changedAt && a.hasPreviousVersion == b.hasPreviousVersion
            && a.size == b.size && a.sha256 == b.sha256;
}

bool PassStoreEntry::isValid() const
{
    return d->id > 0;
}

qint64 PassStoreEntry::id() const
{
    return d->id;
}

QString PassStoreEntry::passTypeIdentifier() const
{
    return d->passTypeIdentifier;
}

QString PassStoreEntry::serialNumber() const
{
    return d->serialNumber;
}

QString PassStoreEntry::teamIdentifier() const
{
    return d->teamIdentifier;
}

Pass::Type PassStoreEntry::type() const
{
    return d->type;
}

QString PassStoreEntry::organizationName() const
{
    return d->organizationName;
}

QString PassStoreEntry::description() const
{
    return d->description;
}

QString PassStoreEntry::logoText() const
{
    return d->logoText;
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

bool PassStoreEntry::isExpired(const QDateTime &now) const
{
    return d->expirationDate.isValid() && d->expirationDate <= now;
}

QString PassStoreEntry::groupingIdentifier() const
{
    return d->groupingIdentifier;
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
    return d->verificationText;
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

QByteArray PassStoreEntry::sha256() const
{
    return d->sha256;
}

} // namespace Tessera
