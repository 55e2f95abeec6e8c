// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTOREENTRY_P_H
#define TESSERA_PASSSTOREENTRY_P_H

#include <Tessera/passstoreentry.h>

namespace Tessera {

// Where one of an entry's texts (or its digest) lies in PassStoreEntryPrivate::record.
struct RecordSpan
{
    int offset = 0;
    int size = 0;
};

// One row of the store's index, as the store read it; shared by the entries made of it.
class PassStoreEntryPrivate
{
public:
    qint64 id = 0;
    // The texts and the digest, as UTF-8 and bytes in one buffer: for an entry that was read,
    // the listing record itself, so that a listing of thousands allocates and decodes none of
    // them until an accessor asks.
    QByteArray record;
    RecordSpan passTypeIdentifier;
    RecordSpan serialNumber;
    RecordSpan teamIdentifier;
    Pass::Type type = Pass::Generic;
    RecordSpan organizationName;
    RecordSpan description;
    RecordSpan logoText;
    QDateTime relevantDate;
    QVector<RelevantDate> relevantDates;
    QVector<Location> locations;
    int maximumDistance = 0;
    QDateTime expirationDate;
    bool voided = false;
    RecordSpan groupingIdentifier;
    bool authentic = false;
    VerificationResult::Failure verificationFailure = VerificationResult::NotChecked;
    RecordSpan verificationText;
    QDateTime addedAt;
    QDateTime changedAt;
    bool hasPreviousVersion = false;
    qint64 size = 0;
    RecordSpan sha256;

    // Updates from the pass's web service: whether the version can be updated (and, when
    // describing a version to store, where from), and the pass's state of its updates.
    bool updatable = false;
    QString webServiceUrl;
    QString lastModified;
    QDateTime lastUpdateCheck;
    int updateFailures = 0;
    QString updateError;
    QDateTime nextUpdateAllowed;

    QString text(RecordSpan span) const
    {
        return span.size > 0 ? QString::fromUtf8(record.constData() + span.offset, span.size)
                             : QString();
    }
    QByteArray bytes(RecordSpan span) const { return record.mid(span.offset, span.size); }
    // Appends to the record, for an entry being described rather than read.
    void setBytes(RecordSpan &span, const QByteArray &value)
    {
        span = RecordSpan{ int(record.size()), int(value.size()) };
        record.append(value);
    }
    void setText(RecordSpan &span, const QString &value) { setBytes(span, value.toUtf8()); }

    static PassStoreEntry create(PassStoreEntryPrivate data)
    {
        return PassStoreEntry(std::make_shared<const PassStoreEntryPrivate>(std::move(data)));
    }
};

} // namespace Tessera

#endif
