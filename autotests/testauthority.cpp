// SPDX-License-Identifier: MIT
#include "testauthority.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace TesseraTest {

namespace {

// Makes keys, X.509 certificates and CMS signatures with OpenSSL for the tests. issueCertificate()
// builds one certificate from a request and signs it with the issuer's key or, without an issuer,
// its own. issueSigningChain() calls it from the root downwards, because each certificate needs
// its finished issuer. signManifest() signs bytes, such as the JSON from manifestFor(), with a
// certificate and its key. Keys and certificates are held by shared pointers, while the temporary
// OpenSSL objects are freed by hand.
void addExtension(X509 *certificate, X509V3_CTX *context, int nid, const char *value)
{
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    if (extension) {
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The bytes are copied because the pointer belongs to the BIO, which the callers free right
    // afterwards.
    return QByteArray(data, int(length));
}

} // namespace

QByteArray TestCertificate::pem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate.get());
    const QByteArray bytes = bioBytes(bio);
    BIO_free(bio);
    return bytes;
}

QByteArray TestCertificate::der() const
{
    unsigned char *data = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself; it has to go back through
    // OPENSSL_free once the bytes are copied.
    const int length = i2d_X509(certificate.get(), &data);
    const QByteArray bytes(reinterpret_cast<const char *>(data), length);
    OPENSSL_free(data);
    return bytes;
}

QByteArray TestCertificate::keyPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    const QByteArray bytes = bioBytes(bio);
    BIO_free(bio);
    return bytes;
}

std::shared_ptr<EVP_PKEY> newKey()
{
    // With EVP_PKEY_free as the deleter, a request and the certificates made from it can share one
    // key, which goes with its last holder.
    return std::shared_ptr<EVP_PKEY>(EVP_RSA_gen(2048), EVP_PKEY_free);
}

std::shared_ptr<EVP_PKEY> newEllipticCurveKey()
{
    return std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

TestCertificate issueCertificate(const CertificateRequest &request, const TestCertificate *issuer)
{
    // Counts on through the whole process, whoever the issuer is, so certificates of one issuer
    // differ in their serial numbers.
    static long serial = 1;
    TestCertificate made;
    made.key = request.key ? request.key : newKey();
    X509 *certificate = X509_new();
    made.certificate.reset(certificate, X509_free);

    // X.509 counts its versions from zero: 2 stands for version 3, the one that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    ASN1_TIME_set(X509_getm_notBefore(certificate), time_t(request.notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(certificate), time_t(request.notAfter.toSecsSinceEpoch()));
    X509_set_pubkey(certificate, made.key.get());
    X509_NAME *name = X509_get_subject_name(certificate);
    for (const auto &attribute : request.subject) {
        const QByteArray value = attribute.second.toUtf8();
        // The closing -1 and 0 append each attribute as a separate element, so the name keeps the
        // order of the request.
        X509_NAME_add_entry_by_txt(name, attribute.first.constData(), MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(value.constData()),
                                   value.size(), -1, 0);
    }
    // The name is copied as it stands, so for a self-signed certificate this has to come after the
    // loop that fills the subject.
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer->certificate.get()) : name);

    X509V3_CTX context;
    // The context supplies what the key identifiers are made from: "hash" uses the subject's
    // public key, which must be set by now, and "keyid:always" takes the identifier from the
    // issuer's certificate.
    X509V3_set_ctx(&context, issuer ? issuer->certificate.get() : certificate, certificate, nullptr,
                   nullptr, 0);
    addExtension(certificate, &context, NID_basic_constraints,
                 request.isAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(certificate, &context, NID_key_usage,
                 request.isAuthority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    addExtension(certificate, &context, NID_subject_key_identifier, "hash");
    if (issuer)
        addExtension(certificate, &context, NID_authority_key_identifier, "keyid:always");
    if (!request.subjectAltName.isEmpty())
        addExtension(certificate, &context, NID_subject_alt_name, request.subjectAltName.constData());

    // Signing comes last because the signature covers every field and extension set above; a later
    // change would invalidate it.
    X509_sign(certificate, issuer ? issuer->key.get() : made.key.get(), EVP_sha256());
    return made;
}

SigningChain issueSigningChain(const QString &name, const QString &passTypeIdentifier,
                               const QString &teamIdentifier)
{
    SigningChain chain;
    CertificateRequest root;
    root.subject = { { "CN", name + QLatin1String(" Root") } };
    root.isAuthority = true;
    root.key = newEllipticCurveKey();
    chain.root = issueCertificate(root, nullptr);
    CertificateRequest intermediate;
    intermediate.subject = { { "CN", name + QLatin1String(" Intermediate") } };
    intermediate.isAuthority = true;
    intermediate.key = newEllipticCurveKey();
    chain.intermediate = issueCertificate(intermediate, &chain.root);
    CertificateRequest signer;
    signer.subject = { { "UID", passTypeIdentifier },
                       { "CN", QLatin1String("Pass Type ID: ") + passTypeIdentifier },
                       { "OU", teamIdentifier } };
    // Only the signer gets dates near today. The root and the intermediate keep the request's
    // defaults, 2000 to 2045, so that they are valid around it.
    signer.notBefore = QDateTime::currentDateTimeUtc().addDays(-30);
    signer.notAfter = QDateTime::currentDateTimeUtc().addDays(300);
    signer.key = newEllipticCurveKey();
    chain.signer = issueCertificate(signer, &chain.intermediate);
    return chain;
}

QByteArray signManifest(const QByteArray &manifest, const TestCertificate &signer,
                        const SignatureRequest &request)
{
    // CMS_PARTIAL postpones the signing until CMS_final, so that the signer, the signing time and
    // the certificates can still be added. CMS_BINARY keeps line endings as they are; translating
    // them would change the signed bytes.
    const unsigned int flags = (request.attached ? 0 : CMS_DETACHED) | CMS_BINARY | CMS_PARTIAL
            | (request.signerByKeyIdentifier ? CMS_USE_KEYID : 0);
    CMS_ContentInfo *cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    // The signer's own certificate is added by this call too, so the loop below brings only the
    // others. The returned pointer belongs to the CMS structure and is not freed here.
    CMS_SignerInfo *signerInfo =
            CMS_add1_signer(cms, signer.certificate.get(), signer.key.get(), request.digest, flags);
    // UTCTime writes the year with two digits and covers 1950 to 2049. The attribute gets a copy,
    // hence the free after it.
    ASN1_TIME *time = ASN1_UTCTIME_set(nullptr, time_t(request.signingTime.toSecsSinceEpoch()));
    CMS_signed_add1_attr_by_NID(signerInfo, NID_pkcs9_signingTime, V_ASN1_UTCTIME, time, -1);
    ASN1_TIME_free(time);
    for (const TestCertificate &certificate : request.carried)
        CMS_add1_cert(cms, certificate.certificate.get());

    // The BIO reads the manifest's memory without copying it, so the manifest has to outlive it.
    BIO *content = BIO_new_mem_buf(manifest.constData(), manifest.size());
    CMS_final(cms, content, nullptr, flags);
    BIO_free(content);

    unsigned char *data = nullptr;
    const int length = i2d_CMS_ContentInfo(cms, &data);
    // A failed encoding reports a negative length, which becomes zero here and gives an empty
    // result.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qMax(length, 0));
    OPENSSL_free(data);
    CMS_ContentInfo_free(cms);
    return bytes;
}

QByteArray manifestFor(const QVector<QPair<QString, QByteArray>> &files)
{
    // QJsonObject keeps its keys sorted and unique: the order of the files does not show in the
    // result, and a name given twice keeps the digest of its last content.
    QJsonObject manifest;
    for (const auto &file : files)
        manifest.insert(
                file.first,
                QString::fromLatin1(
                        QCryptographicHash::hash(file.second, QCryptographicHash::Sha1).toHex()));
    return QJsonDocument(manifest).toJson(QJsonDocument::Compact);
}

} // namespace TesseraTest
