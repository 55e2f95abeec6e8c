// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_TESTAUTHORITY_H
#define TESSERA_TEST_TESTAUTHORITY_H

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace TesseraTest {

/** A certificate made at test time and the private key it certifies. */
struct TestCertificate
{
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    QByteArray pem() const;
    QByteArray der() const;
    /** The private key, PEM (PKCS#8, unencrypted), for a server that presents the certificate. */
    QByteArray keyPem() const;
};

/** What a certificate says: subject attributes by short name ("CN", "UID", ...), validity, role. */
struct CertificateRequest
{
    QVector<QPair<QByteArray, QString>> subject;
    QDateTime notBefore = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QDateTime notAfter = QDateTime(QDate(2045, 1, 1), QTime(0, 0), Qt::UTC);
    bool isAuthority = false;
    // The subjectAltName extension in OpenSSL's notation ("IP:127.0.0.1,DNS:localhost"); none when empty.
    QByteArray subjectAltName;
    // The key to certify; a new one when null, so that a name can be given a second key.
    std::shared_ptr<EVP_PKEY> key;
};

/** A new RSA key of 2048 bits, as real pass certificates have. */
std::shared_ptr<EVP_PKEY> newKey();

/** A new P-256 key, far quicker to make and use than RSA. */
std::shared_ptr<EVP_PKEY> newEllipticCurveKey();

/** A certificate for @p request issued by @p issuer, or self-signed when @p issuer is null. */
TestCertificate issueCertificate(const CertificateRequest &request, const TestCertificate *issuer);

/** A pass-signing chain as the authority issues one: a root, an intermediate and a signer. */
struct SigningChain
{
    TestCertificate root;
    TestCertificate intermediate;
    TestCertificate signer;
};

/**
 * A chain named after @p name ("<name> Root", "<name> Intermediate") whose signer certifies
 * @p passTypeIdentifier for @p teamIdentifier, valid from 30 days ago for 300 days; P-256
 * keys throughout, quick to make.
 */
SigningChain issueSigningChain(const QString &name, const QString &passTypeIdentifier,
                               const QString &teamIdentifier);

/** How signManifest() writes the signature. */
struct SignatureRequest
{
    const EVP_MD *digest = EVP_sha1();
    QDateTime signingTime = QDateTime::currentDateTimeUtc().addDays(-1);
    QVector<TestCertificate> carried; // certificates besides the signer's
    bool signerByKeyIdentifier = false; // a version 3 signer info
    bool attached = false; // the manifest inside the signature, not beside it
};

/** A CMS signature over @p manifest by @p signer, in DER; detached unless @p request says attached. */
QByteArray signManifest(const QByteArray &manifest, const TestCertificate &signer,
                        const SignatureRequest &request);

/** manifest.json for @p files (name, content): each name with the lower-case hex SHA-1 of its content. */
QByteArray manifestFor(const QVector<QPair<QString, QByteArray>> &files);

} // namespace TesseraTest

#endif
