// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_REPLACEMENTCHECK_P_H
#define TESSERA_NETWORK_REPLACEMENTCHECK_P_H

#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QString>

namespace Tessera {

/** What checking a new package against the held pass found. */
struct ReplacementCheck
{
    PassWebServiceReply::Error error = PassWebServiceReply::NoError;
    QString errorString;
    VerificationResult verification;
};

/**
 * Whether @p package may replace the pass @p target describes: it opens, carries the same
 * passTypeIdentifier, serialNumber and teamIdentifier, and, when the held version is
 * authentic, is authentic by @p verifier too. The verification is made in any case.
 */
ReplacementCheck checkReplacement(const QByteArray &package, const PassWebServiceTarget &target,
                                  const PassVerifier &verifier);

} // namespace Tessera

#endif
