// SPDX-License-Identifier: MIT
#include "replacementcheck_p.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <memory>

namespace Tessera {

namespace {

ReplacementCheck failed(PassWebServiceReply::Error error, const QString &text)
{
    ReplacementCheck check;
    check.error = error;
    check.errorString = text;
    return check;
}

// A server's text in a message, cut short: the message is for people and logs.
constexpr int maxQuotedLength = 64;

QString quoted(const QString &text)
{
    if (text.size() > maxQuotedLength)
        return QLatin1Char('"') + text.left(maxQuotedLength) + QLatin1String("...\"");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

ReplacementCheck checkReplacement(const QByteArray &package, const PassWebServiceTarget &target,
                                  const PassVerifier &verifier)
{
    PassReader reader;
    const std::unique_ptr<Pass> pass(reader.readData(package));
    if (!pass)
        return failed(PassWebServiceReply::InvalidPassError,
                      QLatin1String("the new package does not open: ") + reader.errorString());

    struct Identity
    {
        const char *name;
        QString held;
        QString received;
    };
    const Identity identities[] = {
        { "pass type identifier", target.passTypeIdentifier, pass->passTypeIdentifier() },
        { "serial number", target.serialNumber, pass->serialNumber() },
        { "team identifier", target.teamIdentifier, pass->teamIdentifier() },
    };
    for (const Identity &identity : identities) {
        if (identity.held != identity.received)
            return failed(PassWebServiceReply::IdentityMismatchError,
                          QLatin1String("the new package has another ") + QLatin1String(identity.name)
                                  + QLatin1String(": ") + quoted(identity.received)
                                  + QLatin1String(" instead of ") + quoted(identity.held));
    }

    ReplacementCheck check;
    check.verification = verifier.verify(*pass);
    if (target.authentic && !check.verification.isAuthentic()) {
        check.error = PassWebServiceReply::NotAuthenticError;
        check.errorString = QLatin1String("the held pass is authentic and the new package is not: ")
                + check.verification.firstFailureText();
    }
    return check;
}

} // namespace Tessera
