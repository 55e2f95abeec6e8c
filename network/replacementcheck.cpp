// SPDX-License-Identifier: MIT
#include "replacementcheck_p.h"
#include "networktexts_p.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <memory>

namespace Tessera {

namespace {

// Decides whether a new package may take the place of the held pass that a target describes.
// checkReplacement() opens the package, compares three identifiers with the held ones and then
// verifies the pass; the first step that fails settles the error and its text. Answers built by
// failed() come before verification and so carry a default VerificationResult.
ReplacementCheck failed(PassWebServiceReply::Error error, const QString &text)
{
    ReplacementCheck check;
    check.error = error;
    check.errorString = text;
    return check;
}

// A server's text in a message, cut short: the message is for people and logs.
constexpr int maxQuotedLength = 64;

// A text of 64 characters is quoted whole; one of 65 becomes its first 64 and three dots inside
// the quotes.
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
    // The pass is the caller's to free, so the unique_ptr covers each return below.
    const std::unique_ptr<Pass> pass(reader.readData(package));
    if (!pass)
        return failed(PassWebServiceReply::InvalidPassError,
                      NetworkTexts::translate("Tessera::PassWebServiceReply",
                                              "the new package does not open: %1")
                              .arg(reader.errorString()));

    struct Identity
    {
        const char *text; // a sentence of its own: the names differ in gender in other languages
        QString held;
        QString received;
    };
    // QT_TRANSLATE_NOOP only marks the sentences for extraction; the lookup waits until a
    // comparison fails. With several differences the first row here is the one reported.
    const Identity identities[] = {
        { QT_TRANSLATE_NOOP("Tessera::PassWebServiceReply",
                            "the new package has another pass type identifier: %1 instead of %2"),
          target.passTypeIdentifier, pass->passTypeIdentifier() },
        { QT_TRANSLATE_NOOP("Tessera::PassWebServiceReply",
                            "the new package has another serial number: %1 instead of %2"),
          target.serialNumber, pass->serialNumber() },
        { QT_TRANSLATE_NOOP("Tessera::PassWebServiceReply",
                            "the new package has another team identifier: %1 instead of %2"),
          target.teamIdentifier, pass->teamIdentifier() },
    };
    for (const Identity &identity : identities) {
        // The comparison is exact, case included, and takes a null string as equal to an empty
        // one. Both values go into one arg() call, because a chained second call would also
        // replace a "%2" that the received text brought along.
        if (identity.held != identity.received)
            return failed(PassWebServiceReply::IdentityMismatchError,
                          NetworkTexts::translate("Tessera::PassWebServiceReply", identity.text)
                                  .arg(quoted(identity.received), quoted(identity.held)));
    }

    ReplacementCheck check;
    // Runs for a held pass that was not authentic too, so the caller gets the result either way.
    // Then a failed verification leaves the error at NoError; it is an error only where
    // authenticity would be lost.
    check.verification = verifier.verify(*pass);
    if (target.authentic && !check.verification.isAuthentic()) {
        check.error = PassWebServiceReply::NotAuthenticError;
        check.errorString =
                NetworkTexts::translate("Tessera::PassWebServiceReply",
                                        "the held pass is authentic and the new package is not: %1")
                        .arg(check.verification.firstFailureText());
    }
    return check;
}

} // namespace Tessera
