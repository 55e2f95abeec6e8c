// SPDX-License-Identifier: MIT
// Verification against a certificate authority made at test time, hostile manifests and
// signatures, and the verdict every real package in the corpus deserves.

#include "packagebuilder.h"
#include "testauthority.h"
#include "verify/manifest_p.h"

#include <Tessera/pass.h>
#include <Tessera/verification.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMetaProperty>
#include <QTest>

#include <openssl/evp.h>

#include <algorithm>
#include <iterator>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// These two values go into pass.json through standardFiles() and into the signer's UID and OU in
// initTestCase(), so the default package has matching identifiers. The mismatch rows change the
// certificate and leave pass.json alone.
const QString passTypeIdentifier = QStringLiteral("pass.com.example.tessera");
const QString teamIdentifier = QStringLiteral("TEAM123456");

using Files = QVector<QPair<QString, QByteArray>>;

// The UID appears twice, alone and inside the common name. Rows that need a signer for some other
// pass vary just these two arguments.
QVector<QPair<QByteArray, QString>> signerSubject(const QString &uid, const QString &ou)
{
    // authenticDetails() compares the printed name, which lists these attributes in reverse: C
    // first, UID last. Reordering them here breaks that comparison.
    return { { "UID", uid },
             { "CN", QLatin1String("Pass Type ID: ") + uid },
             { "OU", ou },
             { "O", QStringLiteral("Example Tickets") },
             { "C", QStringLiteral("DE") } };
}

// Shared by the test intermediate and the impostor in verdicts_data(), which must carry exactly
// the same name for its rows to mean anything.
QVector<QPair<QByteArray, QString>> intermediateSubject()
{
    return { { "C", QStringLiteral("US") },
             { "O", QStringLiteral("Test Authority") },
             { "OU", QStringLiteral("Pass Signing") },
             { "CN", QStringLiteral("Test Pass Signing Intermediate") } };
}

// The order matters to callers: index 1 has to be icon.png, and mid(0, 2) has to drop just the
// pass.strings file. Append new files at the end, and check the rows that use mid().
Files standardFiles()
{
    return { { QStringLiteral("pass.json"),
               QJsonDocument(passJsonOfStyle(
                                     QStringLiteral("generic"),
                                     { { QStringLiteral("passTypeIdentifier"), passTypeIdentifier },
                                       { QStringLiteral("teamIdentifier"), teamIdentifier },
                                       { QStringLiteral("serialNumber"), QStringLiteral("0001") } }))
                       .toJson(QJsonDocument::Compact) },
             { QStringLiteral("icon.png"), pngImage(QSize(29, 29)) },
             { QStringLiteral("en.lproj/pass.strings"), "\"Gate\" = \"Gate\";" } };
}

/** A package of @p files with @p manifest and @p signature, each left out when null. */
QByteArray package(const Files &files, const QByteArray &manifest, const QByteArray &signature)
{
    PackageBuilder builder;
    for (const auto &file : files)
        builder.addFile(file.first, file.second);
    // The test is for null, not for empty. QByteArray() leaves the entry out, while QByteArray("")
    // stores an entry of zero bytes; the rows "no signature, good manifest" and "empty signature"
    // depend on that difference.
    if (!manifest.isNull())
        builder.addFile(QStringLiteral("manifest.json"), manifest);
    if (!signature.isNull())
        builder.addFile(QStringLiteral("signature"), signature);
    return builder.build();
}

// The result's manifest findings as "kind: name" lines, for one comparison per row.
QStringList manifestFindings(const VerificationResult &result)
{
    // The groups always come in this order: changed, unlisted, missing, twice. QCOMPARE on lists
    // respects order, so expected findings must be written the same way, as in "changed: icon.png"
    // followed by "twice: icon.png".
    QStringList findings;
    for (const QString &name : result.mismatchedEntries())
        findings += QLatin1String("changed: ") + name;
    for (const QString &name : result.unlistedEntries())
        findings += QLatin1String("unlisted: ") + name;
    for (const QString &name : result.missingEntries())
        findings += QLatin1String("missing: ") + name;
    for (const QString &name : result.duplicateEntries())
        findings += QLatin1String("twice: ") + name;
    return findings;
}

} // namespace

// Qt Test runs initTestCase() before any _data() function, so the data functions can already sign
// with the member certificates. Those members stay unchanged afterwards; a test that needs other
// trust settings works on its own verifier.
class TestVerification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void authenticDetails();
    void attachedSignature_data();
    void attachedSignature();
    void expiredSinceSigning();
    void trustSettings();
    void uncheckedAndUnreadable();
    void parseManifest_data();
    void parseManifest();
    void hostileInput_data();
    void hostileInput();
    void corpus_data();
    void corpus();

private:
    // Files, manifest and signature agree here by construction. Rows that need them to disagree
    // call package() with the parts made separately.
    QByteArray signedPackage(const Files &files, const SignatureRequest &request = SignatureRequest()) const
    {
        const QByteArray manifest = manifestFor(files);
        return package(files, manifest, signManifest(manifest, m_signer, request));
    }

    // The three certificates form one chain: the root issues the intermediate, which issues the
    // signer.
    TestCertificate m_root;
    TestCertificate m_intermediate;
    TestCertificate m_signer;
    // Trusts the test root and knows the test intermediate. verdicts() copies it before changing
    // anything, since later tests rely on these settings.
    PassVerifier m_verifier;
};

// Certificates are issued from the top down, because each one needs its issuer's certificate to
// exist first. If a check in here fails, Qt Test runs none of the test functions.
void TestVerification::initTestCase()
{
    CertificateRequest root;
    root.subject = { { "C", QStringLiteral("US") },
                     { "O", QStringLiteral("Test Authority") },
                     { "CN", QStringLiteral("Test Root") } };
    root.isAuthority = true;
    // Without an issuer the certificate signs itself, which the "self-signed signer" row also
    // uses.
    m_root = issueCertificate(root, nullptr);

    CertificateRequest intermediate;
    intermediate.subject = intermediateSubject();
    intermediate.isAuthority = true;
    m_intermediate = issueCertificate(intermediate, &m_root);

    CertificateRequest signer;
    signer.subject = signerSubject(passTypeIdentifier, teamIdentifier);
    // The window runs from 30 days ago to 335 days ahead. authenticDetails() signs two days back
    // and also expects validNow(), so both moments must stay inside it.
    signer.notBefore = QDateTime::currentDateTimeUtc().addDays(-30);
    signer.notAfter = QDateTime::currentDateTimeUtc().addDays(335);
    m_signer = issueCertificate(signer, &m_intermediate);

    // The set calls replace the built-in certificates that a new PassVerifier starts with, so from
    // here on a chain has to end at the test root.
    QVERIFY(m_verifier.setTrustAnchors(m_root.pem()));
    QVERIFY(m_verifier.setIntermediates(m_intermediate.pem()));
}

// A row names the first failure expected, in a package built so that the parts not under test
// still hold. That shows which check decided the verdict.
void TestVerification::verdicts_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("intermediates"); // the verifier's, instead of the test intermediate
    QTest::addColumn<VerificationResult::Failure>("failure");
    QTest::addColumn<QStringList>("findings");

    const Files files = standardFiles();
    const QByteArray manifest = manifestFor(files);
    // Valid for the manifest above. Rows that change files but reuse this pair keep a good
    // signature, so the manifest comparison alone has to notice the change.
    const QByteArray signature = signManifest(manifest, m_signer, SignatureRequest());
    const QByteArray ours = m_intermediate.pem();

    SignatureRequest sha256;
    sha256.digest = EVP_sha256();
    QTest::newRow("valid, SHA-1") << signedPackage(files) << ours << VerificationResult::NoFailure
                                  << QStringList();
    QTest::newRow("valid, SHA-256") << signedPackage(files, sha256) << ours
                                    << VerificationResult::NoFailure << QStringList();
    // CMS can name the signer by issuer and serial number or by subject key identifier; this row
    // covers the second form.
    SignatureRequest byKeyIdentifier;
    byKeyIdentifier.signerByKeyIdentifier = true;
    QTest::newRow("signer named by key identifier") << signedPackage(files, byKeyIdentifier) << ours
                                                    << VerificationResult::NoFailure << QStringList();

    // Index 1 is icon.png. The new image is 30 pixels wide instead of 29, so its digest no longer
    // fits the one listed.
    Files changed = files;
    changed[1].second = pngImage(QSize(30, 30));
    QTest::newRow("file changed after signing")
            << package(changed, manifest, signature) << ours << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("changed: icon.png") };
    QTest::newRow("file not in the manifest")
            << package(files + Files{ { QStringLiteral("logo.png"), pngImage(QSize(5, 5)) } },
                       manifest, signature)
            << ours << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("unlisted: logo.png") };
    // mid(0, 2) keeps pass.json and icon.png, while the manifest still lists the strings file.
    QTest::newRow("manifest entry without its file")
            << package(files.mid(0, 2), manifest, signature) << ours
            << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("missing: en.lproj/pass.strings") };
    QTest::newRow("name stored twice") << renameEntry(
            package(files + Files{ { QStringLiteral("icon.pnh"), "other" } }, manifest, signature),
            QStringLiteral("icon.pnh"), QStringLiteral("icon.png"))
                                       << ours << VerificationResult::ManifestMismatched
                                       << QStringList{ QStringLiteral("twice: icon.png") };
    // The manifest is a flat object with a single brace to replace, so the wrong digest becomes
    // its first entry and the right one follows later. Both findings are expected: a later correct
    // listing does not make up for the wrong one. The edited text is signed again, so the
    // signature is not what fails.
    QByteArray listedTwice = manifest;
    listedTwice.replace("{", "{\"icon.png\":\"0000000000000000000000000000000000000000\",");
    QTest::newRow("name listed twice")
            << package(files, listedTwice, signManifest(listedTwice, m_signer, SignatureRequest()))
            << ours << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("changed: icon.png"), QStringLiteral("twice: icon.png") };
    // The signature is computed over the manifest, so a manifest cannot hold the digest of its own
    // signature. Such an entry is expected to count as a changed file.
    QByteArray listingSignature = manifest;
    listingSignature.replace("{", "{\"signature\":\"0000000000000000000000000000000000000000\",");
    QTest::newRow("manifest lists the signature")
            << package(files, listingSignature,
                       signManifest(listingSignature, m_signer, SignatureRequest()))
            << ours << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("changed: signature") };
    // Digests are compared as lower-case hexadecimal text. The upper-case spelling stands for the
    // same bytes and is still expected to be a mismatch.
    QByteArray upperCase = manifest;
    const QByteArray iconDigest =
            QCryptographicHash::hash(files[1].second, QCryptographicHash::Sha1).toHex();
    upperCase.replace(iconDigest, iconDigest.toUpper());
    QTest::newRow("upper-case digest")
            << package(files, upperCase, signManifest(upperCase, m_signer, SignatureRequest()))
            << ours << VerificationResult::ManifestMismatched
            << QStringList{ QStringLiteral("changed: icon.png") };
    {
        // Built by hand because package() adds files and has no means to add a directory. The
        // entry for en.lproj is not in the manifest and must not be reported as unlisted.
        PackageBuilder builder;
        builder.addDirectory(QStringLiteral("en.lproj"));
        for (const auto &file : files)
            builder.addFile(file.first, file.second);
        builder.addFile(QStringLiteral("manifest.json"), manifest)
                .addFile(QStringLiteral("signature"), signature);
        QTest::newRow("directory entries are no files")
                << builder.build() << ours << VerificationResult::NoFailure << QStringList();
    }
    // The broken text is itself what gets signed, so the verdict rests on parsing the manifest and
    // not on the signature.
    QTest::newRow("manifest not JSON") << package(
            files, "{\"pass.json\":", signManifest("{\"pass.json\":", m_signer, SignatureRequest()))
                                       << ours << VerificationResult::ManifestUnreadable
                                       << QStringList();

    // This signature is sound for its own manifest of two files. The package holds the full
    // manifest, which matches its files, so the mismatch lies in what was signed.
    const QByteArray otherManifest = manifestFor(files.mid(0, 2));
    QTest::newRow("signature over another manifest")
            << package(files, manifest, signManifest(otherManifest, m_signer, SignatureRequest()))
            << ours << VerificationResult::SignatureMismatched << QStringList();
    QTest::newRow("truncated signature")
            << package(files, manifest, signature.left(signature.size() / 2)) << ours
            << VerificationResult::SignatureUnreadable << QStringList();
    // Empty but not null, so the entry exists with no content. That is an unreadable signature and
    // not a missing one.
    QTest::newRow("empty signature") << package(files, manifest, QByteArray("")) << ours
                                     << VerificationResult::SignatureUnreadable << QStringList();
    QTest::newRow("garbage signature") << package(files, manifest, randomBytes(3000, 7)) << ours
                                       << VerificationResult::SignatureUnreadable << QStringList();
    // Flipping one bit keeps all lengths, so the structure still parses and the failure is a
    // mismatch. The truncated row, by contrast, breaks the structure and is unreadable.
    QByteArray flipped = signature;
    flipped[flipped.size() - 10] =
            char(flipped.at(flipped.size() - 10) ^ 0x01); // inside the signature value
    QTest::newRow("signature value altered")
            << package(files, manifest, flipped) << ours << VerificationResult::SignatureMismatched
            << QStringList();
    QTest::newRow("no signature, good manifest")
            << package(files, manifest, QByteArray()) << ours
            << VerificationResult::SignatureMissing << QStringList();
    // With both entries gone, the missing manifest is reported ahead of the missing signature.
    QTest::newRow("neither manifest nor signature")
            << package(files, QByteArray(), QByteArray()) << ours
            << VerificationResult::ManifestMissing << QStringList();

    // Keeps the files and the manifest fixed, so its rows differ in the signing certificate and
    // the request alone.
    const auto signedBy = [&](const TestCertificate &signer, const SignatureRequest &request) {
        return package(files, manifest, signManifest(manifest, signer, request));
    };
    // The test intermediate issues this certificate too, so the chain holds and the identifiers
    // are all that is wrong.
    CertificateRequest otherUid;
    otherUid.subject = signerSubject(QStringLiteral("pass.com.example.other"), teamIdentifier);
    QTest::newRow("signer's UID differs from pass.json")
            << signedBy(issueCertificate(otherUid, &m_intermediate), SignatureRequest()) << ours
            << VerificationResult::SignerIdentifiersMismatch << QStringList();
    CertificateRequest otherOu;
    otherOu.subject = signerSubject(passTypeIdentifier, QStringLiteral("OTHERTEAM1"));
    QTest::newRow("signer's OU differs from pass.json")
            << signedBy(issueCertificate(otherOu, &m_intermediate), SignatureRequest()) << ours
            << VerificationResult::SignerIdentifiersMismatch << QStringList();

    // Valid throughout 2015. The two rows below sign on either side of that window, in March 2017
    // and in March 2014; expiredSinceSigning() covers a signing time inside it.
    CertificateRequest expired;
    expired.subject = signerSubject(passTypeIdentifier, teamIdentifier);
    expired.notBefore = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    expired.notAfter = QDateTime(QDate(2016, 1, 1), QTime(0, 0), Qt::UTC);
    SignatureRequest afterExpiry;
    afterExpiry.signingTime = QDateTime(QDate(2017, 3, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("signer expired at signing time")
            << signedBy(issueCertificate(expired, &m_intermediate), afterExpiry) << ours
            << VerificationResult::NotValidAtSigningTime << QStringList();
    SignatureRequest beforeValidity;
    beforeValidity.signingTime = QDateTime(QDate(2014, 3, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("signed before the signer was valid")
            << signedBy(issueCertificate(expired, &m_intermediate), beforeValidity) << ours
            << VerificationResult::NotValidAtSigningTime << QStringList();

    // Real signatures leave the intermediate out, or carry one of the same name but another key.
    QTest::newRow("intermediate left out, none known")
            << signedPackage(files) << QByteArray() << VerificationResult::UntrustedSigner
            << QStringList();
    // The verifier knows no intermediate here but still trusts the root, so the certificate inside
    // the signature has to complete the chain.
    SignatureRequest carryingIntermediate;
    carryingIntermediate.carried = { m_intermediate };
    QTest::newRow("intermediate carried, none known")
            << signedPackage(files, carryingIntermediate) << QByteArray()
            << VerificationResult::NoFailure << QStringList();
    // The test root issues the impostor, so its own link to the anchor is good. The signer's
    // certificate was signed with the other intermediate's key, and that is where the chain must
    // break.
    CertificateRequest impostor;
    impostor.subject = intermediateSubject();
    impostor.isAuthority = true;
    SignatureRequest carryingImpostor;
    carryingImpostor.carried = { issueCertificate(impostor, &m_root) };
    QTest::newRow("same-name intermediate with another key carried")
            << signedPackage(files, carryingImpostor) << QByteArray()
            << VerificationResult::UntrustedSigner << QStringList();
    // Two candidates now bear the issuer's name. Finding the carried one unsuitable must not stop
    // the verifier from using the one it knows.
    QTest::newRow("same-name impostor carried, real one known")
            << signedPackage(files, carryingImpostor) << ours << VerificationResult::NoFailure
            << QStringList();

    // The subject carries the right identifiers, so trust is the sole reason left for refusing it.
    CertificateRequest selfSigned;
    selfSigned.subject = signerSubject(passTypeIdentifier, teamIdentifier);
    QTest::newRow("self-signed signer")
            << signedBy(issueCertificate(selfSigned, nullptr), SignatureRequest()) << ours
            << VerificationResult::UntrustedSigner << QStringList();
}

void TestVerification::verdicts()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, intermediates);
    QFETCH(VerificationResult::Failure, failure);
    QFETCH(QStringList, findings);

    // A copy, so that one row's intermediates do not leak into the next row or into other tests.
    PassVerifier verifier = m_verifier;
    // The copy already holds the test intermediate. An empty column therefore needs an explicit
    // clear, or the "none known" rows would quietly succeed.
    if (intermediates.isEmpty())
        verifier.clearIntermediates();
    else
        QVERIFY(verifier.setIntermediates(intermediates));

    const VerificationResult result = verifier.verifyData(package);
    // Valid means that a check took place, not that it passed, so it holds for the failing rows as
    // well.
    QVERIFY(result.isValid());
    QCOMPARE(result.firstFailure(), failure);
    // Both conditions are checked in both directions: a failure must come with a text, and a
    // success must come without one.
    QCOMPARE(result.isAuthentic(), failure == VerificationResult::NoFailure);
    QCOMPARE(result.firstFailureText().isEmpty(), failure == VerificationResult::NoFailure);
    QCOMPARE(manifestFindings(result), findings);
}

void TestVerification::authenticDetails()
{
    SignatureRequest request;
    request.digest = EVP_sha256();
    // A signing time in CMS has whole seconds, so a plain current time with milliseconds would not
    // compare equal below. Going two days back keeps 08:30 in the past at any hour and well inside
    // the signer's 30 days.
    request.signingTime =
            QDateTime(QDateTime::currentDateTimeUtc().date().addDays(-2), QTime(8, 30), Qt::UTC);
    const VerificationResult result = m_verifier.verifyData(signedPackage(standardFiles(), request));

    QVERIFY(result.isAuthentic());
    QCOMPARE(result.manifestState(), VerificationResult::ManifestComplete);
    QCOMPARE(result.signatureState(), VerificationResult::SignatureValid);
    QCOMPARE(result.digestAlgorithm(), QStringLiteral("SHA-256"));
    QCOMPARE(result.signingTime(), request.signingTime);
    QCOMPARE(result.signerPassTypeIdentifier(), passTypeIdentifier);
    QCOMPARE(result.signerTeamIdentifier(), teamIdentifier);
    QCOMPARE(result.signerOrganization(), QStringLiteral("Example Tickets"));
    QVERIFY(result.signerNotBefore() < request.signingTime
            && request.signingTime < result.signerNotAfter());
    QVERIFY(result.signerMatchesPass());
    QVERIFY(!result.isSignatureAttached());
    // The chain runs from the signer to the anchor, and within a name the attributes stand in the
    // reverse of the order they were given in the request.
    QCOMPARE(result.chain(),
             QStringList({ QStringLiteral("C=DE,O=Example Tickets,OU=TEAM123456,CN=Pass Type ID: "
                                          "pass.com.example.tessera,"
                                          "UID=pass.com.example.tessera"),
                           QStringLiteral("CN=Test Pass Signing Intermediate,OU=Pass "
                                          "Signing,O=Test Authority,C=US"),
                           QStringLiteral("CN=Test Root,O=Test Authority,C=US") }));
    QVERIFY(result.chainsToAnchor());
    QVERIFY(result.validAtSigningTime());
    QVERIFY(result.validNow());

    // The same package verified twice says the same; the value is readable as a gadget.
    QCOMPARE(m_verifier.verifyData(signedPackage(standardFiles(), request)).firstFailure(),
             VerificationResult::NoFailure);
    // An unknown name gives index -1, and reading that property yields an invalid value. A renamed
    // property therefore fails these comparisons instead of going unnoticed.
    const QMetaObject &meta = VerificationResult::staticMetaObject;
    QCOMPARE(meta.property(meta.indexOfProperty("authentic")).readOnGadget(&result).toBool(), true);
    QCOMPARE(meta.property(meta.indexOfProperty("digestAlgorithm")).readOnGadget(&result).toString(),
             QStringLiteral("SHA-256"));
    QVERIFY(result == result && result != VerificationResult());
}

// The package's manifest.json is the correct one in all of these rows; what varies is the content
// embedded in the signature.
void TestVerification::attachedSignature_data()
{
    QTest::addColumn<QByteArray>("carried"); // the content inside the signature
    QTest::addColumn<VerificationResult::Failure>("failure");

    const QByteArray manifest = manifestFor(standardFiles());
    QTest::newRow("carries manifest.json") << manifest << VerificationResult::NoFailure;
    QTest::newRow("carries another manifest")
            << manifestFor(standardFiles().mid(0, 2)) << VerificationResult::SignatureMismatched;
    // One extra byte is enough: the embedded content must equal manifest.json exactly, not merely
    // have the same meaning.
    QTest::newRow("carries manifest.json and a line feed") << manifest
                    + '\n' << VerificationResult::SignatureMismatched;
    QTest::newRow("carries nothing") << QByteArray("") << VerificationResult::SignatureMismatched;
}

// Generators that leave out the detached option put the manifest inside the signature.
void TestVerification::attachedSignature()
{
    QFETCH(QByteArray, carried);
    QFETCH(VerificationResult::Failure, failure);

    SignatureRequest attached;
    attached.attached = true;
    attached.digest = EVP_sha256();
    // The signature covers the carried content, not necessarily the stored manifest. It can
    // therefore be sound in itself and still have to be refused for this package.
    const Files files = standardFiles();
    const VerificationResult result = m_verifier.verifyData(
            package(files, manifestFor(files), signManifest(carried, m_signer, attached)));

    QCOMPARE(result.firstFailure(), failure);
    // These details are expected on the mismatching rows too, so a refused package can still show
    // who signed it. The three names are signer, intermediate and root.
    QVERIFY(result.isSignatureAttached());
    QCOMPARE(result.digestAlgorithm(), QStringLiteral("SHA-256"));
    QCOMPARE(result.signerPassTypeIdentifier(), passTypeIdentifier);
    QCOMPARE(result.chain().size(), 3);
    const QMetaObject &meta = VerificationResult::staticMetaObject;
    QCOMPARE(meta.property(meta.indexOfProperty("signatureAttached")).readOnGadget(&result).toBool(),
             true);
}

// The certificate has the same 2015 window as the expired rows in verdicts_data(), but the signing
// time, June 2015, falls inside it. That alone turns the verdict into success.
void TestVerification::expiredSinceSigning()
{
    CertificateRequest request;
    request.subject = signerSubject(passTypeIdentifier, teamIdentifier);
    request.notBefore = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    request.notAfter = QDateTime(QDate(2016, 1, 1), QTime(0, 0), Qt::UTC);
    const TestCertificate expired = issueCertificate(request, &m_intermediate);
    SignatureRequest signature;
    signature.signingTime = QDateTime(QDate(2015, 6, 1), QTime(12, 0), Qt::UTC);
    const Files files = standardFiles();
    const QByteArray manifest = manifestFor(files);
    const VerificationResult result = m_verifier.verifyData(
            package(files, manifest, signManifest(manifest, expired, signature)));

    // Wallets keep showing old passes: reported, not refused.
    QVERIFY(result.isAuthentic());
    QVERIFY(result.validAtSigningTime());
    QVERIFY(!result.validNow());
    QCOMPARE(result.signerNotAfter(), request.notAfter);
    QCOMPARE(result.chain().size(), 3);
}

void TestVerification::trustSettings()
{
    const PassVerifier builtIn;
    // These counts pin the built-in certificates; adding or dropping one means changing them here,
    // along with the sums below.
    QCOMPARE(builtIn.trustAnchorCount(), 1);
    QCOMPARE(builtIn.intermediateCount(), 3);
    QVERIFY(PassVerifier::builtInTrustAnchors().contains("-----BEGIN CERTIFICATE-----"));

    // The count starts at one built-in anchor, becomes two with the DER certificate, and four with
    // the two from the PEM text. Text between PEM blocks is skipped.
    PassVerifier verifier;
    QVERIFY(verifier.addTrustAnchors(m_root.der()));
    QVERIFY(verifier.addTrustAnchors(m_root.pem() + "# a comment between\n" + m_intermediate.pem()));
    QCOMPARE(verifier.trustAnchorCount(), 4);
    // Rejected input must leave the anchors as they were, which the unchanged count of four
    // confirms after all four attempts. DER with trailing bytes is refused although a whole
    // certificate comes first.
    QVERIFY(!verifier.addTrustAnchors("not a certificate"));
    QVERIFY(!verifier.addTrustAnchors(m_root.der() + "trailing"));
    // Damages the start of the encoded certificate and leaves the PEM header and footer lines
    // intact, so the refusal has to come from decoding the content.
    QVERIFY(!verifier.addTrustAnchors(m_root.pem().replace("MII", "MIX")));
    QVERIFY(!verifier.setTrustAnchors(QByteArray()));
    QCOMPARE(verifier.trustAnchorCount(), 4);
    // Setting replaces where adding extends, so the count falls from four to one.
    QVERIFY(verifier.setTrustAnchors(m_intermediate.der()));
    QCOMPARE(verifier.trustAnchorCount(), 1);

    // The built-in authority does not know the test root; an intermediate given as anchor ends a chain.
    const QByteArray pass = signedPackage(standardFiles());
    QCOMPARE(builtIn.verifyData(pass).firstFailure(), VerificationResult::UntrustedSigner);
    // Without intermediates the anchor itself has to be the signer's issuer. It is not
    // self-signed, and OpenSSL by default wants a chain to end in a self-signed root, so this
    // covers a case that the default settings would refuse. The chain holds two names instead of
    // three.
    verifier.clearIntermediates();
    const VerificationResult result = verifier.verifyData(pass);
    QCOMPARE(result.firstFailure(), VerificationResult::NoFailure);
    QCOMPARE(result.chain().size(), 2);
}

void TestVerification::uncheckedAndUnreadable()
{
    // A default-constructed result means that nothing was checked, which is distinct from a check
    // that failed.
    const VerificationResult unchecked;
    QVERIFY(!unchecked.isValid());
    QVERIFY(!unchecked.isAuthentic());
    QCOMPARE(unchecked.firstFailure(), VerificationResult::NotChecked);

    // Starts like a ZIP local file header with no archive behind it. The result is valid, since a
    // check was made, and reports an unreadable package; a file that does not exist gives the same
    // failure.
    const VerificationResult unreadable = m_verifier.verifyData("PK\x03\x04 not really");
    QVERIFY(unreadable.isValid());
    QCOMPARE(unreadable.firstFailure(), VerificationResult::UnreadablePackage);
    QCOMPARE(m_verifier.verifyFile(QStringLiteral("/nonexistent/x.pkpass")).firstFailure(),
             VerificationResult::UnreadablePackage);

    // A loaded pass verifies without changing: its values read the same afterwards.
    const std::unique_ptr<Pass> pass(Pass::fromData(signedPackage(standardFiles())));
    QVERIFY(pass);
    QVERIFY(m_verifier.verify(*pass).isAuthentic());
    QCOMPARE(pass->teamIdentifier(), teamIdentifier);
    QCOMPARE(pass->serialNumber(), QStringLiteral("0001"));
}

// The parser has to return names as bytes, in file order, with repetitions kept. The names column
// stays empty in the failing rows, where parseManifest() does not look at it.
void TestVerification::parseManifest_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QByteArray>("names"); // joined by '|'

    QTest::newRow("empty object") << QByteArray(" { } ") << true << QByteArray();
    QTest::newRow("escaped slash and unicode")
            << QByteArray(
                       "{\"de.lproj\\/logo.png\":\"ab\",\"caf\\u00e9\\ud83d\\ude00.png\":\"cd\"}")
            << true << QByteArray("de.lproj/logo.png|caf\xc3\xa9\xf0\x9f\x98\x80.png");
    // Here the accent is a separate combining character after the letter e. It must not be merged
    // into a single character, or the name would no longer equal the bytes of the archive's entry
    // name.
    QTest::newRow("raw UTF-8 kept as written")
            << QByteArray("{\"cafe\xcc\x81.png\":\"x\"}") << true << QByteArray("cafe\xcc\x81.png");
    // The name stands twice in the expected list because the parser must not fold repeated keys
    // together; the duplicate finding in verdicts_data() needs to see both.
    QTest::newRow("byte order mark and whitespace")
            << QByteArray("\xef\xbb\xbf\n{\r\n\t\"a\" : \"b\" ,\n \"a\":\"c\"\n}\n") << true
            << QByteArray("a|a");
    // A manifest maps names to strings and nothing else, so JSON that is well formed but holds
    // other values is refused as well.
    QTest::newRow("number value") << QByteArray("{\"a\":1}") << false << QByteArray();
    QTest::newRow("nested object") << QByteArray("{\"a\":{\"b\":\"c\"}}") << false << QByteArray();
    QTest::newRow("array") << QByteArray("[\"a\"]") << false << QByteArray();
    QTest::newRow("trailing comma") << QByteArray("{\"a\":\"b\",}") << false << QByteArray();
    QTest::newRow("text after the object") << QByteArray("{}x") << false << QByteArray();
    QTest::newRow("unterminated string") << QByteArray("{\"a\":\"b") << false << QByteArray();
    // JSON allows control characters inside a string only in escaped form; the line feed here is a
    // raw byte.
    QTest::newRow("control character in a name")
            << QByteArray("{\"a\nb\":\"c\"}") << false << QByteArray();
    QTest::newRow("lone low surrogate") << QByteArray("{\"\\udc00\":\"c\"}") << false << QByteArray();
    QTest::newRow("high surrogate without its pair")
            << QByteArray("{\"\\ud800x\":\"c\"}") << false << QByteArray();
    QTest::newRow("unknown escape") << QByteArray("{\"\\x41\":\"c\"}") << false << QByteArray();
    QTest::newRow("short unicode escape") << QByteArray("{\"\\u00\"") << false << QByteArray();
    QTest::newRow("empty text") << QByteArray() << false << QByteArray();
}

void TestVerification::parseManifest()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, parses);
    QFETCH(QByteArray, names);

    std::vector<ManifestEntry> entries;
    QCOMPARE(Tessera::parseManifest(json, &entries), parses);
    // Nothing is promised here about the entries after a failed parse, so they are not compared.
    if (!parses)
        return;
    QByteArrayList read;
    for (const ManifestEntry &entry : entries)
        read += entry.name;
    QCOMPARE(read.join('|'), names);
}

// Oversized or deeply nested input has to end in an ordinary verdict, without exhausting the stack
// or running on. The rows that spoil the manifest reuse the original signature, which no longer
// fits; the verdict expected is still the manifest's, as it is reported first.
void TestVerification::hostileInput_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<VerificationResult::Failure>("failure");

    const Files files = standardFiles();
    const QByteArray manifest = manifestFor(files);
    const QByteArray signature = signManifest(manifest, m_signer, SignatureRequest());

    // Removes the closing brace, appends the entries and closes the object again. An entry with a
    // five-digit number takes about 56 bytes, so 64 for each is enough room. The text has to stay
    // below maxManifestSize, or the verdict would become ManifestUnreadable.
    QByteArray huge = manifest;
    huge.chop(1);
    huge.reserve(huge.size() + 100000 * 64); // the builder's appends reserve exactly, not ahead
    for (int i = 0; i < 100000; ++i)
        huge += ",\"f" + QByteArray::number(i) + ".png\":\"0000000000000000000000000000000000000000\"";
    huge += '}';
    QTest::newRow("100,000-entry manifest")
            << package(files, huge, signature) << VerificationResult::ManifestMismatched;
    // The value alone is as long as the limit, so the braces, the quotes and the key push the text
    // over it. The JSON is otherwise well formed, which leaves size as the reason for refusal.
    QTest::newRow("manifest over the limit")
            << package(files, "{\"a\":\"" + QByteArray(int(maxManifestSize), 'a') + "\"}", signature)
            << VerificationResult::ManifestUnreadable;
    // A parser that calls itself for every bracket would need 100,000 stack frames here.
    QTest::newRow("manifest nested deeply") << package(files, QByteArray(100000, '['), signature)
                                            << VerificationResult::ManifestUnreadable;

    // DER that nests constructed values far deeper than OpenSSL follows.
    QByteArray nested;
    // Each turn puts another sequence header of indefinite length in front, giving 2,000 open
    // levels in just 4,000 bytes, none of them closed.
    for (int i = 0; i < 2000; ++i)
        nested = QByteArray("\x30\x80", 2) + nested;
    QTest::newRow("signature nested deeply")
            << package(files, manifest, nested) << VerificationResult::SignatureUnreadable;
    // The data begins with the genuine signature, so the added mebibyte is all that can make it
    // fail.
    QTest::newRow("signature over the limit")
            << package(files, manifest, signature + QByteArray(1024 * 1024, '\0'))
            << VerificationResult::SignatureUnreadable;
    // Distinct certificates, as a signature holds each once; a small key makes them quickly.
    SignatureRequest crowded;
    CertificateRequest filler;
    // The key is set once and shared by all the fillers; they differ in their common names, which
    // run from 0 to 1999.
    filler.key = newEllipticCurveKey();
    for (int i = 0; i < 2000; ++i) {
        filler.subject = { { "CN", QString::number(i) } };
        crowded.carried += issueCertificate(filler, nullptr);
    }
    // This signature does cover the stored manifest and comes from the proper signer, so the
    // refusal is due to the number of certificates it carries.
    QTest::newRow("thousands of certificates")
            << package(files, manifest, signManifest(manifest, m_signer, crowded))
            << VerificationResult::SignatureUnreadable;
}

void TestVerification::hostileInput()
{
    QFETCH(QByteArray, package);
    QFETCH(VerificationResult::Failure, failure);
    QCOMPARE(m_verifier.verifyData(package).firstFailure(), failure);
}

void TestVerification::corpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<VerificationResult::Failure>("failure");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<VerificationResult::SignatureState>("signature");

    const QString corpusDir = QStringLiteral(TESSERA_CORPUS_DIR);
    // Skipping in the data function skips the whole corpus test, so a checkout without the
    // packages does not fail.
    if (!QFileInfo(corpusDir).isDir())
        QSKIP("no corpus of real packages (set TESSERA_CORPUS_DIR)");

    // Every package with a signature, as its bytes decide against the authority's real
    // certificates: the manifest, the signature over it, the chain at the signing time and
    // the identifiers. Expired certificates do not count against a pass signed in time.
    struct Expected
    {
        const char *file;
        VerificationResult::Failure failure;
        QStringList findings;
        // The default lets most rows below end after their findings; the row whose manifest was
        // edited as well overrides it.
        VerificationResult::SignatureState signature = VerificationResult::SignatureValid;
    };
    const Expected expected[] = {
        { "eymengunay__php-passbook/sample.pkpass", VerificationResult::NoFailure, {} },
        // A test fixture that a validator expects to fail for other reasons; its bytes verify.
        { "tomasmcguinness__pkpassvalidator/bad.pkpass", VerificationResult::NoFailure, {} },
        { "tomasmcguinness__pkpassvalidator/good.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/BoardingPass.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/Coupon.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/Event.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/Generic.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/StoreCard.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/boarding_pass.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/cinema.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/coffee_club.pkpass", VerificationResult::NoFailure, {} },
        { "ueman__passkit/coupon.pkpass", VerificationResult::NoFailure, {} },
        // pass.json re-printed after signing.
        { "ueman__passkit/coupon_folder.pkpass",
          VerificationResult::ManifestMismatched,
          { QStringLiteral("changed: pass.json") } },
        { "ueman__passkit/generic_with_invalid_checksum.pkpass",
          VerificationResult::ManifestMismatched,
          { QStringLiteral("changed: pass.json") } },
        { "ueman__passkit/generic_with_missing_checksum.pkpass",
          VerificationResult::ManifestMismatched,
          { QStringLiteral("changed: pass.json"), QStringLiteral("unlisted: thumbnail@2x.png") },
          VerificationResult::SignatureMismatch }, // the manifest too was edited after signing
    };
    // Rows are added without looking for the file. If a listed package is gone, verifyFile()
    // reports it as unreadable and the row fails, so the loss does not pass silently.
    for (const Expected &row : expected)
        QTest::newRow(row.file) << corpusDir + QLatin1Char('/') + QLatin1String(row.file)
                                << row.failure << row.findings << row.signature;

    // The others carry no signature: generator templates, which have no manifest either.
    QDirIterator it(corpusDir, { QStringLiteral("*.pkpass") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(corpusDir).relativeFilePath(path);
        // Paths are compared relative to the corpus directory, in the form used in the table. A
        // package that is not listed there is expected to have no manifest, so a newly added
        // signed package needs its own entry above.
        if (std::none_of(std::begin(expected), std::end(expected),
                         [&](const Expected &row) { return name == QLatin1String(row.file); }))
            QTest::newRow(qPrintable(name))
                    << path
                    << (name == QLatin1String("drallgood__jpasskit/coupons.pkpass")
                                ? VerificationResult::UnreadablePackage // no pass.json
                                : VerificationResult::ManifestMissing)
                    << QStringList() << VerificationResult::SignatureAbsent;
    }
}

void TestVerification::corpus()
{
    QFETCH(QString, file);
    QFETCH(VerificationResult::Failure, failure);
    QFETCH(QStringList, findings);
    QFETCH(VerificationResult::SignatureState, signature);

    // A new verifier with the built-in certificates, since real passes do not chain to the test
    // root in m_verifier.
    const VerificationResult result = PassVerifier().verifyFile(file);
    QCOMPARE(result.firstFailure(), failure);
    QCOMPARE(manifestFindings(result), findings);
    // An unreadable package has no signature state worth comparing, so the value in that row's
    // column goes unused.
    if (result.firstFailure() != VerificationResult::UnreadablePackage)
        QCOMPARE(result.signatureState(), signature);
    if (signature == VerificationResult::SignatureValid) {
        // Every real signer certificate has expired by now, each after its pass was signed.
        QVERIFY(result.validAtSigningTime());
        // This depends on today's date: a package whose signer certificate is still valid would
        // fail here if it were added to the corpus.
        QVERIFY(!result.validNow());
        QVERIFY(result.chain().size() >= 3);
        // The anchor comes last in the chain. The comma closes the common name, so a root whose
        // name merely begins the same way does not match.
        QVERIFY(result.chain().constLast().startsWith(QLatin1String("CN=Apple Root CA,")));
    }
}

// Creates a QCoreApplication and no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestVerification)
#include "tst_verification.moc"
