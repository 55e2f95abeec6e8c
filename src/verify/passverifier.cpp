// SPDX-License-Identifier: MIT
#include <Tessera/verification.h>

#include "pass/pass_p.h"
#include "verify/builtincertificates_p.h"
#include "verify/manifest_p.h"
#include "verify/signature_p.h"
#include "verify/verificationresult_p.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>

namespace Tessera {

class PassVerifierPrivate
{
public:
    // Certificates that may end a chain; those in intermediates can only help to reach one of
    // these.
    Certificates anchors;
    Certificates intermediates;
};

namespace {

// The argument selects a list by its address, not its text: builtinAnchorsPem gives the anchors
// and any other pointer the intermediates. The first call parses both.
const Certificates &builtinCertificates(const char *pem)
{
    // Parsed once per process; the certificates are shared and never changed.
    static const Certificates anchors = [] {
        Certificates read;
        readCertificates(QByteArray(builtinAnchorsPem), &read);
        return read;
    }();
    static const Certificates intermediates = [] {
        Certificates read;
        readCertificates(QByteArray(builtinIntermediatesPem), &read);
        return read;
    }();
    return pem == builtinAnchorsPem ? anchors : intermediates;
}

bool replaceCertificates(Certificates *target, const QByteArray &data)
{
    // Parsing into a temporary means a failed read leaves the target as it was. Data without a
    // certificate also fails, so this cannot be used to empty a list.
    Certificates read;
    if (!readCertificates(data, &read))
        return false;
    target->swap(read);
    return true;
}

// The result for a package that could not be opened: checked is set, while packageReadable and the
// states keep their defaults.
VerificationResult unreadablePackage()
{
    VerificationResultPrivate result;
    result.checked = true;
    return VerificationResultPrivate::create(result);
}

} // namespace

PassVerifier::PassVerifier()
    : d(std::make_unique<PassVerifierPrivate>())
{
    // These are copies of the lists, so adding to or clearing one verifier's certificates leaves
    // the built-in lists and other verifiers alone.
    d->anchors = builtinCertificates(builtinAnchorsPem);
    d->intermediates = builtinCertificates(builtinIntermediatesPem);
}

// Copies the private data rather than the pointer, so the two verifiers can be changed
// independently afterwards.
PassVerifier::PassVerifier(const PassVerifier &other)
    : d(std::make_unique<PassVerifierPrivate>(*other.d))
{
}

PassVerifier::~PassVerifier() = default;

PassVerifier &PassVerifier::operator=(const PassVerifier &other)
{
    *d = *other.d;
    return *this;
}

bool PassVerifier::addTrustAnchors(const QByteArray &certificates)
{
    // Appends to the anchors already there and leaves them unchanged on false. Repeats are not
    // filtered out, so adding the same certificate twice raises trustAnchorCount() by two.
    return readCertificates(certificates, &d->anchors);
}

bool PassVerifier::setTrustAnchors(const QByteArray &certificates)
{
    return replaceCertificates(&d->anchors, certificates);
}

bool PassVerifier::addIntermediates(const QByteArray &certificates)
{
    return readCertificates(certificates, &d->intermediates);
}

bool PassVerifier::setIntermediates(const QByteArray &certificates)
{
    return replaceCertificates(&d->intermediates, certificates);
}

void PassVerifier::clearIntermediates()
{
    // Verification can still build chains afterwards, but only through certificates that the
    // signature itself carries.
    d->intermediates.clear();
}

int PassVerifier::trustAnchorCount() const
{
    return int(d->anchors.size());
}

int PassVerifier::intermediateCount() const
{
    return int(d->intermediates.size());
}

QByteArray PassVerifier::builtInTrustAnchors()
{
    // Gives the built-in text itself, whatever has been added to or replaced in this verifier.
    return QByteArray(builtinAnchorsPem);
}

QByteArray PassVerifier::builtInIntermediates()
{
    return QByteArray(builtinIntermediatesPem);
}

VerificationResult PassVerifier::verify(const Pass &pass) const
{
    const PassPrivate *passData = PassPrivate::get(&pass);
    // Without an archive there are no stored bytes to compare or hash, so the package counts as
    // unreadable.
    if (!passData->archive)
        return unreadablePackage();
    const ZipReader &archive = *passData->archive;

    VerificationResultPrivate result;
    result.checked = true;
    result.packageReadable = true;

    const ZipFile *manifestFile =
            archive.rootDirectory()->findFile(QStringLiteral("manifest.json"));
    const ZipFile *signatureFile = archive.rootDirectory()->findFile(QStringLiteral("signature"));
    QByteArray manifest;
    bool haveManifestBytes = false;
    if (!manifestFile) {
        // The declared size is tested first, so a manifest that states more than maxManifestSize
        // is refused before its content is read.
        result.manifestState = VerificationResult::ManifestAbsent;
    } else if (manifestFile->size() > quint64(maxManifestSize)
               || !manifestFile->readContent(&manifest)) {
        result.manifestState = VerificationResult::ManifestUnparsable;
    } else {
        // Set before parsing, because the signature covers raw bytes: a manifest that is not valid
        // JSON can still have its signature checked.
        haveManifestBytes = true;
        std::vector<ManifestEntry> entries;
        if (!parseManifest(manifest, &entries)) {
            result.manifestState = VerificationResult::ManifestUnparsable;
        } else {
            const ManifestComparison comparison = compareManifest(entries, archive);
            // tooLarge has to be tested first, since matches() is false in that case too and would
            // turn it into a plain mismatch.
            result.manifestState = comparison.tooLarge ? VerificationResult::ManifestTooLarge
                    : comparison.matches()             ? VerificationResult::ManifestComplete
                                                       : VerificationResult::ManifestMismatch;
            // After ManifestTooLarge these lists are partial, because the comparison stopped
            // early.
            result.missingEntries = comparison.missing;
            result.unlistedEntries = comparison.unlisted;
            result.mismatchedEntries = comparison.mismatched;
            result.duplicateEntries = comparison.duplicates;
        }
    }

    QByteArray signature;
    if (!signatureFile) {
        result.signatureState = VerificationResult::SignatureAbsent;
    } else if (!haveManifestBytes) {
        // With no manifest bytes there is nothing to check the signature against, which is
        // reported separately from a broken signature.
        result.signatureState = VerificationResult::SignatureNotChecked;
    } else if (signatureFile->size() > quint64(maxSignatureSize)
               || !signatureFile->readContent(&signature)) {
        result.signatureState = VerificationResult::SignatureUnparsable;
    } else {
        const SignatureCheck check = checkSignature(signature, manifest, d->anchors, d->intermediates);
        result.signatureState = !check.readable ? VerificationResult::SignatureUnparsable
                : check.matches                 ? VerificationResult::SignatureValid
                                                : VerificationResult::SignatureMismatch;
        // Copied whatever the state is. An unreadable signature leaves these at the defaults of
        // SignatureCheck, while one that does not match still describes its signer.
        result.digestAlgorithm = check.digestAlgorithm;
        result.signatureAttached = check.attached;
        result.signingTime = check.signingTime;
        result.signerPassTypeIdentifier = check.signerPassTypeIdentifier;
        result.signerTeamIdentifier = check.signerTeamIdentifier;
        result.signerOrganization = check.signerOrganization;
        result.signerNotBefore = check.signerNotBefore;
        result.signerNotAfter = check.signerNotAfter;
        result.chainsToAnchor = check.chainsToAnchor;
        result.chain = check.chain;
        result.validAtSigningTime = check.validAtSigningTime;
        result.validNow = check.validNow;
    }

    // Both identifiers must be non-empty, or an unsigned package and a pass without identifiers
    // would agree on two empty strings. This compares names only; whether the signature holds is
    // in signatureState.
    result.signerMatchesPass = !result.signerPassTypeIdentifier.isEmpty()
            && result.signerPassTypeIdentifier == pass.passTypeIdentifier()
            && !result.signerTeamIdentifier.isEmpty()
            && result.signerTeamIdentifier == pass.teamIdentifier();
    return VerificationResultPrivate::create(result);
}

VerificationResult PassVerifier::verifyFile(const QString &fileName) const
{
    PassReader reader;
    const std::unique_ptr<Pass> pass(reader.readFile(fileName));
    // A null pass from the reader becomes the unreadable result, so callers get a
    // VerificationResult either way.
    return pass ? verify(*pass) : unreadablePackage();
}

VerificationResult PassVerifier::verifyData(const QByteArray &data) const
{
    PassReader reader;
    const std::unique_ptr<Pass> pass(reader.readData(data));
    return pass ? verify(*pass) : unreadablePackage();
}

} // namespace Tessera
