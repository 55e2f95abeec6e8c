// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_PASSWEBSERVICE_P_H
#define TESSERA_NETWORK_PASSWEBSERVICE_P_H

#include <Tessera/passwebservice.h>
#include <Tessera/verification.h>

#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Tessera {

/** The largest package a reply brings by default: the reader's bound on a package. */
constexpr qint64 defaultMaximumPackageSize = 64 * 1024 * 1024;
/** The time a request may take in all by default. */
constexpr int defaultTimeout = 60 * 1000;
/** The longest a response may go silent by default. */
constexpr int defaultStallTimeout = 15 * 1000;
/** The redirects within the origin that a request follows. */
constexpr int redirectLimit = 3;

class PassWebServicePrivate
{
public:
    /** The TLS settings of every request: the system's authorities and the added ones. */
    QSslConfiguration sslConfiguration() const;

    QPointer<QNetworkAccessManager> manager;
    QList<QSslCertificate> addedAuthorities;
    bool allowPlainHttpToLoopback = false;
    PassVerifier verifier;
    int timeout = defaultTimeout;
    int stallTimeout = defaultStallTimeout;
    qint64 maximumPackageSize = defaultMaximumPackageSize;
};

} // namespace Tessera

#endif
