// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSSTOREENTRY_P_H
#define TESSERA_PASSSTOREENTRY_P_H

#include <Tessera/passstoreentry.h>

namespace Tessera {

// One row of the store's index, as the store read it; shared by the entries made of it.
class PassStoreEntryPrivate
{
public:
    qint64 id = 0;
    QString passTypeIdentifier;
    QString serialNumber;
    QString teamIdentifier;
    Pass::Type type = Pass::Generic;
    QString organizationName;
    QString description;
    QString logoText;
    QDateTime relevantDate;
    QVector<RelevantDate> relevantDates;
    QVector<Location> locations;
    int maximumDistance = 0;
    QDateTime expirationDate;
    bool voided = false;
    QString groupingIdentifier;
    bool authentic = false;
    VerificationResult::Failure verificationFailure = VerificationResult::NotChecked;
    QString verificationText;
    QDateTime addedAt;
    QDateTime changedAt;
    bool hasPreviousVersion = false;
    qint64 size = 0;
    QByteArray sha256;

    static PassStoreEntry create(PassStoreEntryPrivate data)
    {
        return PassStoreEntry(std::make_shared<const PassStoreEntryPrivate>(std::move(data)));
    }
};

} // namespace Tessera

#endif
