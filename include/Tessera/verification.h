// SPDX-License-Identifier: MIT
#ifndef TESSERA_VERIFICATION_H
#define TESSERA_VERIFICATION_H

#include <Tessera/tessera_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace Tessera {

class Pass;
class PassVerifierPrivate;
class VerificationResultPrivate;

/**
 * What verifying a pass package found: its manifest, its signature, the signer and the
 * chain to a trust anchor, and one overall answer, isAuthentic().
 *
 * A cheap, implicitly shared value made by PassVerifier. A default-constructed result
 * checked nothing: it is not valid and not authentic.
 */
class TESSERA_EXPORT VerificationResult
{
    Q_GADGET
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(bool authentic READ isAuthentic CONSTANT)
    Q_PROPERTY(Failure firstFailure READ firstFailure CONSTANT)
    Q_PROPERTY(QString firstFailureText READ firstFailureText CONSTANT)
    Q_PROPERTY(ManifestState manifestState READ manifestState CONSTANT)
    Q_PROPERTY(QStringList missingEntries READ missingEntries CONSTANT)
    Q_PROPERTY(QStringList unlistedEntries READ unlistedEntries CONSTANT)
    Q_PROPERTY(QStringList mismatchedEntries READ mismatchedEntries CONSTANT)
    Q_PROPERTY(QStringList duplicateEntries READ duplicateEntries CONSTANT)
    Q_PROPERTY(SignatureState signatureState READ signatureState CONSTANT)
    Q_PROPERTY(QString digestAlgorithm READ digestAlgorithm CONSTANT)
    Q_PROPERTY(QDateTime signingTime READ signingTime CONSTANT)
    Q_PROPERTY(QString signerPassTypeIdentifier READ signerPassTypeIdentifier CONSTANT)
    Q_PROPERTY(QString signerTeamIdentifier READ signerTeamIdentifier CONSTANT)
    Q_PROPERTY(QString signerOrganization READ signerOrganization CONSTANT)
    Q_PROPERTY(QDateTime signerNotBefore READ signerNotBefore CONSTANT)
    Q_PROPERTY(QDateTime signerNotAfter READ signerNotAfter CONSTANT)
    Q_PROPERTY(bool signerMatchesPass READ signerMatchesPass CONSTANT)
    Q_PROPERTY(bool chainsToAnchor READ chainsToAnchor CONSTANT)
    Q_PROPERTY(QStringList chain READ chain CONSTANT)
    Q_PROPERTY(bool validAtSigningTime READ validAtSigningTime CONSTANT)
    Q_PROPERTY(bool validNow READ validNow CONSTANT)
    Q_PROPERTY(bool signatureAttached READ isSignatureAttached CONSTANT)

public:
    /** The state of "manifest.json" against the files of the package. */
    enum ManifestState {
        ManifestNotChecked, ///< Nothing was verified (a default-constructed result).
        ManifestAbsent, ///< The package has no "manifest.json".
        ManifestUnparsable, ///< Not a JSON object of names to digests, or too large to read.
        ManifestMismatch, ///< Entries are missing, unlisted, duplicated or have other digests.
        ManifestTooLarge, ///< The files add up to more than a verifier reads.
        ManifestComplete, ///< Every file is listed once with its SHA-1, and nothing else.
    };
    Q_ENUM(ManifestState)

    /**
     * The state of "signature", the CMS signature over the manifest's bytes: detached, or
     * attached (carrying the manifest inside it, see isSignatureAttached()).
     */
    enum SignatureState {
        SignatureNotChecked, ///< Nothing was verified, or there is no manifest to check it against.
        SignatureAbsent, ///< The package has no "signature".
        SignatureUnparsable, ///< Not a CMS signed-data with one signer whose certificate it carries.
        SignatureMismatch, ///< A readable signature that does not verify over the manifest, or carries other content.
        SignatureValid, ///< The signature verifies over the manifest's exact bytes.
    };
    Q_ENUM(SignatureState)

    /** The first reason, in the order checked, why a pass is not authentic. */
    enum Failure {
        NoFailure, ///< The pass is authentic.
        NotChecked, ///< Nothing was verified (a default-constructed result).
        UnreadablePackage, ///< The file or data is not a pass package that opens.
        ManifestMissing, ///< No "manifest.json".
        ManifestUnreadable, ///< "manifest.json" does not parse, or is too large.
        ManifestMismatched, ///< The manifest does not describe the files.
        PackageTooLarge, ///< The files add up to more than a verifier reads.
        SignatureMissing, ///< No "signature".
        SignatureUnreadable, ///< "signature" is not a readable CMS signature.
        SignatureMismatched, ///< The signature does not verify over the manifest.
        UntrustedSigner, ///< The signer does not chain to a trust anchor.
        NotValidAtSigningTime, ///< A certificate of the chain was not valid when the pass was signed.
        SignerIdentifiersMismatch, ///< The certificate's UID or OU differs from pass.json.
    };
    Q_ENUM(Failure)

    /** A result that checked nothing. */
    VerificationResult();
    /** A copy that shares @p other's data. */
    VerificationResult(const VerificationResult &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    VerificationResult(VerificationResult &&other) noexcept;
    ~VerificationResult();
    /** Shares @p other's data. */
    VerificationResult &operator=(const VerificationResult &other);
    /** Takes @p other's data. */
    VerificationResult &operator=(VerificationResult &&other) noexcept;
    /** Exchanges this result with @p other; never fails. */
    void swap(VerificationResult &other) noexcept { d.swap(other.d); }

    /** Whether both results say the same in every property. */
    bool operator==(const VerificationResult &other) const;
    /** Whether the results differ. */
    bool operator!=(const VerificationResult &other) const { return !(*this == other); }

    /** Whether a verification produced this result; false for a default-constructed one. */
    bool isValid() const;
    /**
     * Whether the pass is genuine: a complete manifest, a valid signature over its exact
     * bytes, a signer that chains to an anchor with every certificate valid at the signing
     * time, and signer identifiers equal to those of pass.json. A chain that has expired
     * since does not count against it; see validNow().
     */
    bool isAuthentic() const;
    /** The first reason why the pass is not authentic; NoFailure when it is. */
    Failure firstFailure() const;
    /** firstFailure() as one lower-case English sentence with its details; empty when authentic. */
    QString firstFailureText() const;

    /** The state of "manifest.json". */
    ManifestState manifestState() const;
    /** Names the manifest lists that are no file of the package, in manifest order. */
    QStringList missingEntries() const;
    /** Files of the package that the manifest does not list, in archive order. */
    QStringList unlistedEntries() const;
    /** Files whose SHA-1 differs from the manifest's, or that cannot be read, in archive order. */
    QStringList mismatchedEntries() const;
    /** Names listed twice in the manifest or stored twice in the archive. */
    QStringList duplicateEntries() const;

    /** The state of "signature". */
    SignatureState signatureState() const;
    /** The signature's digest algorithm, such as "SHA-1" or "SHA-256"; empty when unreadable. */
    QString digestAlgorithm() const;
    /**
     * Whether the signature carries the signed content inside it instead of beside it; it
     * is then valid only if that content is manifest.json byte for byte. False when unreadable.
     */
    bool isSignatureAttached() const;
    /** The signing time the signature states (UTC); invalid when it states none. */
    QDateTime signingTime() const;

    /** The signer certificate's UID, the pass type identifier it may sign. */
    QString signerPassTypeIdentifier() const;
    /** The signer certificate's OU, the team identifier. */
    QString signerTeamIdentifier() const;
    /** The signer certificate's O, the organisation. */
    QString signerOrganization() const;
    /** The start of the signer certificate's validity (UTC). */
    QDateTime signerNotBefore() const;
    /** The end of the signer certificate's validity (UTC). */
    QDateTime signerNotAfter() const;
    /**
     * Whether the certificate's UID and OU equal pass.json's "passTypeIdentifier" and
     * "teamIdentifier", both present.
     */
    bool signerMatchesPass() const;

    /** Whether the signer chains to a trust anchor through valid signatures, at whatever time. */
    bool chainsToAnchor() const;
    /** The subjects of the chain found, signer first, anchor last (RFC 2253 form). */
    QStringList chain() const;
    /**
     * Whether every certificate of the chain was valid at signingTime(), or now when the
     * signature states no signing time.
     */
    bool validAtSigningTime() const;
    /** Whether every certificate of the chain is valid now, too. */
    bool validNow() const;

private:
    friend class VerificationResultPrivate;
    explicit VerificationResult(std::shared_ptr<const VerificationResultPrivate> data);

    std::shared_ptr<const VerificationResultPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(VerificationResult &a, VerificationResult &b) noexcept
{
    a.swap(b);
}

/**
 * Checks that a pass package is genuine: its manifest against its files, its signature
 * against the manifest, and the signer against a set of trusted certificates.
 *
 * By default the pass-signing authority's root certificate is the only trust anchor and
 * its intermediates, built into the library, are offered for building chains, since real
 * signatures often leave them out. Verifying reads every file of the package; loading a
 * pass does not, so verify only when the answer is wanted:
 *
 * @code
 * Tessera::PassVerifier verifier;
 * const Tessera::VerificationResult result = verifier.verify(*pass);
 * if (!result.isAuthentic())
 *     qWarning() << "not authentic:" << result.firstFailureText();
 * @endcode
 *
 * A verifier keeps no state between verifications; a const verifier may be used from
 * several threads at once, each with its own pass.
 */
class TESSERA_EXPORT PassVerifier
{
public:
    /** A verifier with the built-in anchors and intermediates. */
    PassVerifier();
    /** A verifier with @p other's trust settings. */
    PassVerifier(const PassVerifier &other);
    ~PassVerifier();
    /** Takes @p other's trust settings. */
    PassVerifier &operator=(const PassVerifier &other);

    /**
     * Adds the certificates in @p certificates, PEM (any number) or DER (one), as trust
     * anchors. Returns false, adding nothing, when the data holds no readable certificate.
     */
    bool addTrustAnchors(const QByteArray &certificates);
    /** Replaces the trust anchors by @p certificates; false, changing nothing, if unreadable. */
    bool setTrustAnchors(const QByteArray &certificates);
    /** Adds intermediates that chains may go through but that are not trusted themselves. */
    bool addIntermediates(const QByteArray &certificates);
    /** Replaces the intermediates by @p certificates; false, changing nothing, if unreadable. */
    bool setIntermediates(const QByteArray &certificates);
    /** Removes every intermediate, the built-in ones too. */
    void clearIntermediates();
    /** The number of trust anchors. */
    int trustAnchorCount() const;
    /** The number of intermediates offered for chains. */
    int intermediateCount() const;

    /** The built-in trust anchors as PEM, the authority's root certificate. */
    static QByteArray builtInTrustAnchors();
    /** The built-in intermediates as PEM. */
    static QByteArray builtInIntermediates();

    /** Verifies the package of @p pass, reading it again; the pass is not changed. */
    VerificationResult verify(const Pass &pass) const;
    /** Opens and verifies the package file @p fileName; UnreadablePackage if it does not open. */
    VerificationResult verifyFile(const QString &fileName) const;
    /** Verifies a package held in memory. */
    VerificationResult verifyData(const QByteArray &data) const;

private:
    std::unique_ptr<PassVerifierPrivate> d;
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::VerificationResult, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::VerificationResult)

#endif
