// SPDX-License-Identifier: MIT
#include "verify/signature_p.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <climits>
#include <cstring>

namespace Tessera {

namespace {

// The free function is a template argument, so the deleter holds no state. For BIO it is
// BIO_free_all, which releases a whole chain of BIOs and not just the first.
template<typename T, void (*Free)(T *)>
struct OpenSslDeleter
{
    void operator()(T *object) const { Free(object); }
};
using BioPointer = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using CmsPointer =
        std::unique_ptr<CMS_ContentInfo, OpenSslDeleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using StorePointer = std::unique_ptr<X509_STORE, OpenSslDeleter<X509_STORE, X509_STORE_free>>;
using StoreContextPointer =
        std::unique_ptr<X509_STORE_CTX, OpenSslDeleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

struct CertificateStackDeleter
{
    // Drops one reference on each certificate along with the stack, so whatever is pushed on such
    // a stack must bring a reference of its own.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using CertificateStack = std::unique_ptr<STACK_OF(X509), CertificateStackDeleter>;

// OpenSSL reports its failures on a per-thread queue; leave none behind for other users.
struct ErrorQueueCleaner
{
    ~ErrorQueueCleaner() { ERR_clear_error(); }
};

BioPointer memoryBio(const QByteArray &data)
{
    // The BIO reads the array's bytes in place, so the data must outlive it.
    return BioPointer(BIO_new_mem_buf(data.constData(), data.size()));
}

// The signed content for CMS_verify. Given a memory BIO, OpenSSL 3.0 verifies a copy of it
// and leaks that copy when it cannot digest (an empty or unknown set of digest algorithms);
// behind a null filter, which passes the bytes through unchanged, it reads ours.
BioPointer contentBio(const QByteArray &data)
{
    BioPointer memory = memoryBio(data);
    BioPointer filter(BIO_new(BIO_f_null()));
    // Both are checked before linking, so if either allocation failed the other is still freed by
    // its own pointer.
    if (!memory || !filter)
        return BioPointer();
    // The chain takes over the memory BIO, and freeing the filter frees both. Without release() it
    // would be freed twice.
    BIO_push(filter.get(), memory.release());
    return filter;
}

// Whether an attached signature carries exactly @p manifest.
bool carriesManifest(CMS_ContentInfo *cms, const QByteArray &manifest)
{
    ASN1_OCTET_STRING *const *content = CMS_get0_content(cms);
    if (!content || !*content)
        return false;
    const int length = ASN1_STRING_length(*content);
    // Equal lengths are established first, which keeps memcmp within both buffers.
    return length == manifest.size()
            && std::memcmp(ASN1_STRING_get0_data(*content), manifest.constData(), size_t(length)) == 0;
}

QDateTime dateTimeFromAsn1(const ASN1_TIME *time)
{
    struct tm parts = {};
    if (!time || !ASN1_TIME_to_tm(time, &parts))
        return QDateTime();
    // struct tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 mean January
    // 2024.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), QTimeZone::utc())
            .toUTC();
}

QString nameEntry(const X509_NAME *name, int nid)
{
    // Searching from -1 starts at the first entry, so when a name repeats an attribute only its
    // first value is returned.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return QString();
    unsigned char *utf8 = nullptr;
    // Converts from whichever ASN.1 string type the entry uses into a newly allocated buffer,
    // which has to be released with OPENSSL_free.
    const int length =
            ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0)
        return QString();
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

QString subjectText(X509 *certificate)
{
    BioPointer bio(BIO_new(BIO_s_mem()));
    // Taking ASN1_STRFLGS_ESC_MSB out of the RFC 2253 flags keeps non-ASCII letters as UTF-8 bytes
    // instead of backslash escapes, which is what fromUtf8 below expects.
    if (!bio
        || X509_NAME_print_ex(bio.get(), X509_get_subject_name(certificate), 0,
                              XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB)
                < 0)
        return QString();
    char *data = nullptr;
    // The pointer refers to the BIO's own buffer, so the text is copied into the QString before
    // the BIO goes away.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, int(length));
}

QString digestName(const X509_ALGOR *algorithm)
{
    const ASN1_OBJECT *object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    switch (OBJ_obj2nid(object)) {
    case NID_sha1:
        return QStringLiteral("SHA-1");
    case NID_sha224:
        return QStringLiteral("SHA-224");
    case NID_sha256:
        return QStringLiteral("SHA-256");
    case NID_sha384:
        return QStringLiteral("SHA-384");
    case NID_sha512:
        return QStringLiteral("SHA-512");
    case NID_md5:
        return QStringLiteral("MD5");
    default:
        break;
    }
    char text[80];
    // Other algorithms are given by OpenSSL's name for them, or as a dotted number when it has
    // none.
    if (!object || OBJ_obj2txt(text, sizeof text, object, 0) <= 0)
        return QString();
    return QString::fromLatin1(text);
}

// The signed "signingTime" attribute; invalid when absent or not a time.
QDateTime signingTime(CMS_SignerInfo *signer)
{
    const int location = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_signingTime, -1);
    if (location < 0)
        return QDateTime();
    ASN1_TYPE *value = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(signer, location), 0);
    // The type must be known before the union is read, as the attribute could hold any ASN.1
    // value.
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return QDateTime();
    // Serves both accepted types: each is stored as an ASN.1 string that records its own type, and
    // ASN1_TIME_to_tm goes by that.
    return dateTimeFromAsn1(value->value.utctime);
}

bool isValidNow(X509 *certificate)
{
    // X509_cmp_current_time returns 0 for a time it cannot read, and since both tests are strict,
    // such a certificate counts as not valid.
    return X509_cmp_current_time(X509_get0_notBefore(certificate)) < 0
            && X509_cmp_current_time(X509_get0_notAfter(certificate)) > 0;
}

struct ChainCheck
{
    bool verified = false;
    int error = X509_V_OK;
    QStringList subjects;
    bool validNow = false;
};

// One chain building from @p signer to an anchor; at @p time unless @p ignoreTime.
ChainCheck buildChain(X509 *signer, X509_STORE *store, STACK_OF(X509) * untrusted,
                      const QDateTime &time, bool ignoreTime)
{
    ChainCheck check;
    StoreContextPointer context(X509_STORE_CTX_new());
    // Returns with error still X509_V_OK, so checkChain does not take this for a date problem and
    // try again.
    if (!context || !X509_STORE_CTX_init(context.get(), store, signer, untrusted))
        return check;
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_depth(param, maxChainDepth);
    // A caller's anchor ends a chain even when it is an intermediate.
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    if (ignoreTime)
        X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_NO_CHECK_TIME);
    else
        X509_STORE_CTX_set_time(context.get(), 0, time_t(time.toSecsSinceEpoch()));

    check.verified = X509_verify_cert(context.get()) == 1;
    check.error = X509_STORE_CTX_get_error(context.get());
    STACK_OF(X509) *chain = X509_STORE_CTX_get0_chain(context.get());
    // Starts from the verdict and is then narrowed by each certificate, the anchor included. The
    // subjects are gathered even when verification fails, and then show how far the chain got.
    check.validNow = check.verified;
    for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
        X509 *certificate = sk_X509_value(chain, i);
        check.subjects += subjectText(certificate);
        check.validNow = check.validNow && isValidNow(certificate);
    }
    return check;
}

void checkChain(X509 *signer, const STACK_OF(X509) * carried, const Certificates &anchors,
                const Certificates &intermediates, SignatureCheck *result)
{
    StorePointer store(X509_STORE_new());
    CertificateStack untrusted(sk_X509_new_null());
    if (!store || !untrusted)
        return;
    for (const Certificate &anchor : anchors)
        X509_STORE_add_cert(store.get(), anchor.get());
    // The known intermediates first: they are what a real signature is meant to chain through.
    for (const Certificate &intermediate : intermediates) {
        // The stack's deleter releases each certificate, so a reference is taken before pushing
        // and given back if the push fails.
        if (X509_up_ref(intermediate.get()) && !sk_X509_push(untrusted.get(), intermediate.get()))
            X509_free(intermediate.get());
    }
    for (int i = 0; i < sk_X509_num(carried); ++i) {
        X509 *certificate = sk_X509_value(carried, i);
        // The signer is handed to buildChain separately as the certificate to verify, so it is
        // left out of the helpers.
        if (certificate != signer && X509_up_ref(certificate)
            && !sk_X509_push(untrusted.get(), certificate))
            X509_free(certificate);
    }

    // Without a signing time the signature claims no earlier date than now.
    const QDateTime at =
            result->signingTime.isValid() ? result->signingTime : QDateTime::currentDateTimeUtc();
    ChainCheck check = buildChain(signer, store.get(), untrusted.get(), at, false);
    result->validAtSigningTime = check.verified;
    // Only a date failure earns a second attempt without dates, which separates trust from
    // validity. For a signer that expired last year and gave no signing time, the first attempt
    // fails and the second can succeed: chainsToAnchor is true, validAtSigningTime and validNow
    // are false.
    if (!check.verified
        && (check.error == X509_V_ERR_CERT_HAS_EXPIRED || check.error == X509_V_ERR_CERT_NOT_YET_VALID))
        check = buildChain(signer, store.get(), untrusted.get(), at, true);
    result->chainsToAnchor = check.verified;
    result->chain = check.subjects;
    result->validNow = check.validNow;
}

} // namespace

bool readCertificates(const QByteArray &data, Certificates *out)
{
    // Declared first and so destroyed last, which also clears errors raised while the other locals
    // are released.
    ErrorQueueCleaner cleaner;
    Certificates read;
    // The marker decides the format: text with it may hold several PEM certificates, anything else
    // must be exactly one in DER.
    if (data.contains("-----BEGIN")) {
        BioPointer bio = memoryBio(data);
        while (X509 *certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            read.emplace_back(certificate, X509Deleter());
        // The loop ends at the end of the text, or at a block that does not parse.
        const unsigned long error = ERR_peek_last_error();
        // Running out of text leaves PEM_R_NO_START_LINE as the last error. Any other reason means
        // a damaged block, and then the whole input is refused: two good certificates before a
        // broken third yield none.
        if (ERR_GET_REASON(error) != PEM_R_NO_START_LINE)
            read.clear();
    } else {
        const unsigned char *at = reinterpret_cast<const unsigned char *>(data.constData());
        X509 *certificate = d2i_X509(nullptr, &at, data.size());
        if (certificate) {
            read.emplace_back(certificate, X509Deleter());
            if (at != reinterpret_cast<const unsigned char *>(data.constData()) + data.size())
                read.clear(); // trailing bytes: not one DER certificate
        }
    }
    if (read.empty())
        return false;
    // The caller's list is touched only once everything has parsed, which is what lets
    // addTrustAnchors() fail without side effects.
    out->insert(out->end(), read.begin(), read.end());
    return true;
}

SignatureCheck checkSignature(const QByteArray &signature, const QByteArray &manifest,
                              const Certificates &anchors, const Certificates &intermediates)
{
    ErrorQueueCleaner cleaner;
    SignatureCheck result;
    if (signature.size() > maxSignatureSize)
        return result;

    const unsigned char *at = reinterpret_cast<const unsigned char *>(signature.constData());
    CmsPointer cms(d2i_CMS_ContentInfo(nullptr, &at, signature.size()));
    // d2i moves the pointer past what it parsed, so stopping short of the end reveals trailing
    // bytes, which are refused.
    if (!cms || at != reinterpret_cast<const unsigned char *>(signature.constData()) + signature.size())
        return result;
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return result;
    // Some generators put the manifest inside the signature rather than beside it.
    const int detached = CMS_is_detached(cms.get());
    if (detached < 0)
        return result;
    STACK_OF(CMS_SignerInfo) *signers = CMS_get0_SignerInfos(cms.get());
    // The result describes a single signer, so a signature with none or several is treated as
    // unreadable.
    if (sk_CMS_SignerInfo_num(signers) != 1)
        return result;
    CertificateStack carried(CMS_get1_certs(cms.get()));
    // The count is bounded before any chain is built, since every carried certificate becomes a
    // candidate link.
    if (!carried || sk_X509_num(carried.get()) > maxSignatureCertificates)
        return result;
    // Finds the signer's certificate among those carried, by issuer and serial or key identifier.
    if (CMS_set1_signers_certs(cms.get(), nullptr, 0) < 0)
        return result;
    CMS_SignerInfo *signerInfo = sk_CMS_SignerInfo_value(signers, 0);
    X509 *signer = nullptr;
    X509_ALGOR *digest = nullptr;
    // The signer and the algorithm are borrowed from cms and must not be freed or used after it.
    // The signer stays null when no carried certificate matched.
    CMS_SignerInfo_get0_algs(signerInfo, nullptr, &signer, &digest, nullptr);
    if (!signer)
        return result;

    // From here on the fields are filled whether or not the signature matches, so matches and the
    // chain fields have to be read on their own.
    result.readable = true;
    result.digestAlgorithm = digestName(digest);
    result.attached = detached == 0;
    // An attached signature is checked over the package's manifest.json, which it must carry
    // byte for byte; the signature alone, the chain is checked below at the signing time.
    const bool signsManifest = detached == 1 || carriesManifest(cms.get(), manifest);
    BioPointer content = contentBio(manifest);
    // CMS_NO_SIGNER_CERT_VERIFY limits this to the signature over the manifest, which is why no
    // store is passed. An untrusted or expired signer therefore does not make matches false;
    // checkChain() reports that.
    result.matches = signsManifest && content
            && CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr,
                          CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY)
                    == 1;

    // Has to be set before checkChain(), which reads it from the result to choose the time for the
    // chain.
    result.signingTime = signingTime(signerInfo);
    const X509_NAME *subject = X509_get_subject_name(signer);
    result.signerPassTypeIdentifier = nameEntry(subject, NID_userId);
    result.signerTeamIdentifier = nameEntry(subject, NID_organizationalUnitName);
    result.signerOrganization = nameEntry(subject, NID_organizationName);
    result.signerNotBefore = dateTimeFromAsn1(X509_get0_notBefore(signer));
    result.signerNotAfter = dateTimeFromAsn1(X509_get0_notAfter(signer));
    checkChain(signer, carried.get(), anchors, intermediates, &result);
    return result;
}

} // namespace Tessera
