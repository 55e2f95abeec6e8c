// SPDX-License-Identifier: MIT
#include <Tessera/verification.h>

#include "loading/translator_p.h"
#include "verify/verificationresult_p.h"

#include <QStringBuilder>

#include <tuple>

namespace Tessera {

// Turns the findings of a verification into a verdict, a sentence for the user and plain getters.
// The findings sit in one immutable object behind a shared pointer, so copies of a result are
// cheap and cannot drift apart. failure() walks the findings in the order in which the checks
// build on one another and names the first that fails; isAuthentic(), firstFailure() and
// firstFailureText() all ask it, so they cannot disagree. The getters hand out single findings
// without judging them.
VerificationResult VerificationResultPrivate::create(const VerificationResultPrivate &data)
{
    // Copies the findings, so a caller may go on changing its own object afterwards without
    // altering a result already handed out.
    return VerificationResult(std::make_shared<const VerificationResultPrivate>(data));
}

VerificationResult::Failure VerificationResultPrivate::failure() const
{
    // Must come first: in a default-constructed object the other fields hold defaults too, and a
    // later test would report an unreadable package where nothing was looked at.
    if (!checked)
        return VerificationResult::NotChecked;
    if (!packageReadable)
        return VerificationResult::UnreadablePackage;
    // Only ManifestComplete leaves this switch; the other states return. There is no default, so
    // that a compiler can warn when a new state is added without a verdict.
    switch (manifestState) {
    case VerificationResult::ManifestNotChecked:
        return VerificationResult::NotChecked;
    case VerificationResult::ManifestAbsent:
        return VerificationResult::ManifestMissing;
    case VerificationResult::ManifestUnparsable:
        return VerificationResult::ManifestUnreadable;
    case VerificationResult::ManifestMismatch:
        return VerificationResult::ManifestMismatched;
    case VerificationResult::ManifestTooLarge:
        return VerificationResult::PackageTooLarge;
    case VerificationResult::ManifestComplete:
        break;
    }
    // Reached only with a complete manifest. That order matters, because a signature covers the
    // manifest's bytes alone: it says something about the files only once their digests are known
    // to agree with the manifest.
    switch (signatureState) {
    case VerificationResult::SignatureNotChecked:
        return VerificationResult::NotChecked;
    case VerificationResult::SignatureAbsent:
        return VerificationResult::SignatureMissing;
    case VerificationResult::SignatureUnparsable:
        return VerificationResult::SignatureUnreadable;
    case VerificationResult::SignatureMismatch:
        return VerificationResult::SignatureMismatched;
    case VerificationResult::SignatureValid:
        break;
    }
    // From here on the signature itself holds, and the question is who made it. validNow is not
    // consulted: a pass signed while its certificates were valid stays authentic after they
    // expire.
    if (!chainsToAnchor)
        return VerificationResult::UntrustedSigner;
    if (!validAtSigningTime)
        return VerificationResult::NotValidAtSigningTime;
    // Last, as the identifiers in a certificate mean something only when its chain leads to an
    // anchor. A valid signature by another pass type's certificate ends here.
    if (!signerMatchesPass)
        return VerificationResult::SignerIdentifiersMismatch;
    return VerificationResult::NoFailure;
}

namespace {

// One shared object for default-constructed results, made on first use; C++ makes the
// initialization of a local static thread-safe. Two unchecked results therefore compare equal by
// pointer alone.
const std::shared_ptr<const VerificationResultPrivate> &uncheckedResult()
{
    static const std::shared_ptr<const VerificationResultPrivate> empty =
            std::make_shared<const VerificationResultPrivate>();
    return empty;
}

// A list of names for a sentence: the first few, then how many more.
QString nameList(const QStringList &names)
{
    // With four names a, b, c and d, the text is "a, b, c and 1 more"; with three or fewer, the
    // names are simply joined. An empty list gives an empty string.
    constexpr int shownNames = 3;
    QString text = QStringList(names.mid(0, shownNames)).join(QLatin1String(", "));
    // Both values go into one arg() call, which replaces the markers in a single pass. Chained
    // calls would also replace a "%2" that happens to stand in a file name.
    if (names.size() > shownNames)
        text = translate("Tessera::VerificationResult", "%1 and %2 more")
                       .arg(text, QString::number(names.size() - shownNames));
    return text;
}

// Gives the time in UTC whatever zone it was held in, so 14:30 at two hours ahead of UTC reads
// 12:30:00Z.
QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

} // namespace

VerificationResult::VerificationResult()
    : d(uncheckedResult())
{
}

VerificationResult::VerificationResult(std::shared_ptr<const VerificationResultPrivate> data)
    : d(std::move(data))
{
}

VerificationResult::VerificationResult(const VerificationResult &other) = default;
VerificationResult::VerificationResult(VerificationResult &&other) noexcept = default;
VerificationResult::~VerificationResult() = default;
VerificationResult &VerificationResult::operator=(const VerificationResult &other) = default;
VerificationResult &VerificationResult::operator=(VerificationResult &&other) noexcept = default;

bool VerificationResult::operator==(const VerificationResult &other) const
{
    // Lists every field of the private class by reference, without copying. A field added there
    // has to be added here as well, or results that differ only in it will compare equal.
    const auto fields = [](const VerificationResultPrivate &p) {
        return std::tie(p.checked, p.packageReadable, p.manifestState, p.missingEntries,
                        p.unlistedEntries, p.mismatchedEntries, p.duplicateEntries,
                        p.signatureState, p.digestAlgorithm, p.signatureAttached, p.signingTime,
                        p.signerPassTypeIdentifier, p.signerTeamIdentifier, p.signerOrganization,
                        p.signerNotBefore, p.signerNotAfter, p.signerMatchesPass, p.chainsToAnchor,
                        p.chain, p.validAtSigningTime, p.validNow);
    };
    // The pointer test spares copies of one result the comparison field by field.
    return d == other.d || fields(*d) == fields(*other.d);
}

// Tells whether a verification took place, not how it ended: a refused package gives a valid
// result that is not authentic.
bool VerificationResult::isValid() const
{
    return d->checked;
}

bool VerificationResult::isAuthentic() const
{
    // A default-constructed result is not authentic either, as failure() answers NotChecked for
    // it.
    return d->failure() == NoFailure;
}

VerificationResult::Failure VerificationResult::firstFailure() const
{
    return d->failure();
}

QString VerificationResult::firstFailureText() const
{
    // The cases cover the failures by name, without a default, so that a compiler can point out a
    // new one that lacks a text. The return after the switch serves a value outside the
    // enumeration.
    switch (d->failure()) {
    case NoFailure:
        return QString();
    case NotChecked:
        return translate("Tessera::VerificationResult", "not verified");
    case UnreadablePackage:
        return translate("Tessera::VerificationResult", "the package cannot be read as a pass");
    case ManifestMissing:
        return translate("Tessera::VerificationResult", "the package has no manifest.json");
    case ManifestUnreadable:
        return translate("Tessera::VerificationResult",
                         "manifest.json is not a JSON object of file names and digests");
    // Several kinds of mismatch can occur at once, so each non-empty list adds a part: one changed
    // and one missing file give "changed: icon.png; missing: logo.png" between the parentheses.
    case ManifestMismatched: {
        QStringList parts;
        if (!d->mismatchedEntries.isEmpty())
            parts += translate("Tessera::VerificationResult", "changed: %1").arg(nameList(d->mismatchedEntries));
        if (!d->unlistedEntries.isEmpty())
            parts += translate("Tessera::VerificationResult", "not listed: %1")
                             .arg(nameList(d->unlistedEntries));
        if (!d->missingEntries.isEmpty())
            parts += translate("Tessera::VerificationResult", "missing: %1").arg(nameList(d->missingEntries));
        if (!d->duplicateEntries.isEmpty())
            parts += translate("Tessera::VerificationResult", "twice: %1").arg(nameList(d->duplicateEntries));
        return translate("Tessera::VerificationResult", "the manifest does not match the files (%1)")
                .arg(parts.join(QLatin1String("; ")));
    }
    case PackageTooLarge:
        return translate("Tessera::VerificationResult", "the files are too large in all to verify");
    case SignatureMissing:
        return translate("Tessera::VerificationResult", "the package has no signature");
    case SignatureUnreadable:
        return translate("Tessera::VerificationResult",
                         "the signature is not a readable CMS signature with its signer's "
                         "certificate");
    case SignatureMismatched:
        return translate("Tessera::VerificationResult", "the signature does not match manifest.json");
    case UntrustedSigner:
        return translate("Tessera::VerificationResult",
                         "the signer's certificate does not chain to a trusted authority");
    case NotValidAtSigningTime:
        // The signing time may be absent, and then the sentence leaves the parentheses out rather
        // than showing them empty.
        return d->signingTime.isValid()
                ? translate("Tessera::VerificationResult",
                            "a certificate of the chain was not valid at the signing time (%1)")
                          .arg(utcText(d->signingTime))
                : translate("Tessera::VerificationResult",
                            "a certificate of the chain was not valid at the signing time");
    case SignerIdentifiersMismatch:
        // The identifiers come from the certificate, so both are put in by one arg() call, which
        // does not look for markers in inserted text.
        return translate("Tessera::VerificationResult",
                         "the signer's certificate is for pass type \"%1\" of team \"%2\", "
                         "not the identifiers in pass.json")
                .arg(d->signerPassTypeIdentifier, d->signerTeamIdentifier);
    }
    return QString();
}

VerificationResult::ManifestState VerificationResult::manifestState() const
{
    return d->manifestState;
}
QStringList VerificationResult::missingEntries() const
{
    return d->missingEntries;
}
QStringList VerificationResult::unlistedEntries() const
{
    return d->unlistedEntries;
}
QStringList VerificationResult::mismatchedEntries() const
{
    return d->mismatchedEntries;
}
QStringList VerificationResult::duplicateEntries() const
{
    return d->duplicateEntries;
}
VerificationResult::SignatureState VerificationResult::signatureState() const
{
    return d->signatureState;
}
QString VerificationResult::digestAlgorithm() const
{
    return d->digestAlgorithm;
}
bool VerificationResult::isSignatureAttached() const
{
    return d->signatureAttached;
}
QDateTime VerificationResult::signingTime() const
{
    return d->signingTime;
}
QString VerificationResult::signerPassTypeIdentifier() const
{
    return d->signerPassTypeIdentifier;
}
QString VerificationResult::signerTeamIdentifier() const
{
    return d->signerTeamIdentifier;
}
QString VerificationResult::signerOrganization() const
{
    return d->signerOrganization;
}
QDateTime VerificationResult::signerNotBefore() const
{
    return d->signerNotBefore;
}
QDateTime VerificationResult::signerNotAfter() const
{
    return d->signerNotAfter;
}
bool VerificationResult::signerMatchesPass() const
{
    return d->signerMatchesPass;
}
bool VerificationResult::chainsToAnchor() const
{
    return d->chainsToAnchor;
}
QStringList VerificationResult::chain() const
{
    return d->chain;
}
bool VerificationResult::validAtSigningTime() const
{
    return d->validAtSigningTime;
}
bool VerificationResult::validNow() const
{
    return d->validNow;
}

} // namespace Tessera
