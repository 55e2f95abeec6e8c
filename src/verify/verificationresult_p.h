// SPDX-License-Identifier: MIT
#ifndef TESSERA_VERIFICATIONRESULT_P_H
#define TESSERA_VERIFICATIONRESULT_P_H

#include <Tessera/verification.h>

namespace Tessera {

class VerificationResultPrivate
{
public:
    /** A result holding a copy of @p data. */
    static VerificationResult create(const VerificationResultPrivate &data);

    /** The first reason, in the order checked, why these findings are not authentic. */
    VerificationResult::Failure failure() const;

    bool checked = false;
    bool packageReadable = false;

    VerificationResult::ManifestState manifestState = VerificationResult::ManifestNotChecked;
    QStringList missingEntries;
    QStringList unlistedEntries;
    QStringList mismatchedEntries;
    QStringList duplicateEntries;

    VerificationResult::SignatureState signatureState = VerificationResult::SignatureNotChecked;
    QString digestAlgorithm;
    bool signatureAttached = false;
    QDateTime signingTime;

    QString signerPassTypeIdentifier;
    QString signerTeamIdentifier;
    QString signerOrganization;
    QDateTime signerNotBefore;
    QDateTime signerNotAfter;
    bool signerMatchesPass = false;

    bool chainsToAnchor = false;
    QStringList chain;
    bool validAtSigningTime = false;
    bool validNow = false;
};

} // namespace Tessera

#endif
