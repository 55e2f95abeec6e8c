// SPDX-License-Identifier: MIT
#ifndef TESSERA_SIGNATURE_P_H
#define TESSERA_SIGNATURE_P_H

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

#include <openssl/x509.h>

namespace Tessera {

// A real signature holds two or three certificates in about 3 KiB; anything over this
// is not a pass signature, and is refused before OpenSSL parses it.
constexpr qint64 maxSignatureSize = 1024 * 1024;
// The signer, its intermediate and perhaps the root; more is no pass signature, and every
// certificate is one more candidate when chains are built.
constexpr int maxSignatureCertificates = 16;
// Signer, intermediate, root: a pass chain is three long; a little slack for cross-signing.
constexpr int maxChainDepth = 6;

struct X509Deleter
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
using Certificate = std::shared_ptr<X509>;
using Certificates = std::vector<Certificate>;

/**
 * The certificates in @p data: any number as PEM, text around them ignored, or one as
 * DER. False, with @p out unchanged, when none can be read.
 */
bool readCertificates(const QByteArray &data, Certificates *out);

/** What checking a signature found; the members after readable are empty when it is false. */
struct SignatureCheck
{
    bool readable = false; // a CMS signed-data with one signer, whose certificate it carries
    bool matches = false; // signs the manifest's exact bytes
    QString digestAlgorithm;
    bool attached = false; // carries the manifest rather than lying beside it
    QDateTime signingTime;

    QString signerPassTypeIdentifier;
    QString signerTeamIdentifier;
    QString signerOrganization;
    QDateTime signerNotBefore;
    QDateTime signerNotAfter;

    bool chainsToAnchor = false;
    QStringList chain; // subjects, signer first
    bool validAtSigningTime = false;
    bool validNow = false;
};

/**
 * Checks @p signature, a CMS signature beside @p manifest or carrying it, over the exact
 * bytes of @p manifest, and the chain of its signer to one of @p anchors through
 * @p intermediates or the certificates that the signature carries.
 */
SignatureCheck checkSignature(const QByteArray &signature, const QByteArray &manifest,
                              const Certificates &anchors, const Certificates &intermediates);

} // namespace Tessera

#endif
