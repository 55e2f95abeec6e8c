// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSWEBSERVICE_H
#define TESSERA_PASSWEBSERVICE_H

#include <Tessera/passwebservicereply.h>
#include <Tessera/tesseranetwork_export.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace Tessera {

class Pass;
class PassWebServicePrivate;

/**
 * What a pass's web service is asked about: the pass as it is held now. fromPass() fills it
 * from a loaded pass; the authentication token is a secret and goes to nobody but the
 * origin of webServiceUrl.
 */
struct TESSERA_NETWORK_EXPORT PassWebServiceTarget
{
    /** The "webServiceURL" of the held version. */
    QUrl webServiceUrl;
    /** The "authenticationToken" of the held version. */
    QString authenticationToken;
    /** The "passTypeIdentifier"; the new version must have the same. */
    QString passTypeIdentifier;
    /** The "serialNumber"; the new version must have the same. */
    QString serialNumber;
    /** The "teamIdentifier"; the new version must have the same. */
    QString teamIdentifier;
    /** Whether the held version is authentic: then a new version must be authentic too. */
    bool authentic = false;
    /** The "Last-Modified" of the response that brought the held version; empty if unknown. */
    QString lastModified;

    /** The target for @p pass, held as authentic when @p authentic is true. */
    static PassWebServiceTarget fromPass(const Pass &pass, bool authentic);
    /** Whether it has a web service address, a token, a type and a serial number. */
    bool isUpdatable() const;
};

/**
 * A client of the pass web service, version 1, as the pass format defines it: fetching the
 * latest version of a pass, registering and unregistering a device for a pass's updates,
 * listing the passes of a type updated since a tag, and sending log messages.
 *
 * @code
 * auto *service = new Tessera::PassWebService(this);
 * const auto target = Tessera::PassWebServiceTarget::fromPass(*pass, verdict.isAuthentic());
 * Tessera::PassWebServiceReply *reply = service->fetchLatestPass(target);
 * connect(reply, &Tessera::PassWebServiceReply::finished, this, [reply] {
 *     if (reply->outcome() == Tessera::PassWebServiceReply::Updated)
 *         save(reply->packageData(), reply->lastModified());
 *     reply->deleteLater();
 * });
 * @endcode
 *
 * What a reply is trusted with: the service must be HTTPS, with a certificate that the
 * system's authorities (and those added with addCaCertificates()) vouch for; plain HTTP is
 * used only for a loopback address and only when setAllowPlainHttpToLoopback() allows it.
 * The "Authorization: ApplePass" header goes to the origin of the pass's webServiceURL only:
 * redirects are followed within that origin, at most maximumRedirects() times, and a
 * redirect anywhere else fails with RedirectError before anything is sent there. A body is
 * read up to maximumPackageSize() (64 KiB for the protocol's JSON answers), within
 * timeout() in all and never stalling longer than stallTimeout(). A new package must open,
 * carry the held passTypeIdentifier, serialNumber and teamIdentifier, and be authentic when
 * the held version is; otherwise the reply fails with the reason and nothing is replaced.
 *
 * Requests go through the caller's QNetworkAccessManager when one is given (its proxy and
 * cache settings apply; the service sets its own redirect policy per request), else through
 * one the service owns. A service is used from the thread it lives in.
 */
class TESSERA_NETWORK_EXPORT PassWebService : public QObject
{
    Q_OBJECT

public:
    /** A client with its own network access manager. */
    explicit PassWebService(QObject *parent = nullptr);
    /** A client sending through @p manager, which must outlive it. */
    explicit PassWebService(QNetworkAccessManager *manager, QObject *parent = nullptr);
    ~PassWebService() override;

    /** The manager requests go through. */
    QNetworkAccessManager *networkAccessManager() const;

    /**
     * Adds the certificate authorities in @p pem (any number, PEM) to those a server's
     * certificate may chain to, besides the system's; false, adding nothing, if none reads.
     */
    bool addCaCertificates(const QByteArray &pem);
    /** Allows plain HTTP to a loopback address (127.0.0.0/8, ::1, "localhost"), for test servers. */
    void setAllowPlainHttpToLoopback(bool allow);
    /** Whether plain HTTP to a loopback address is allowed; false by default. */
    bool allowPlainHttpToLoopback() const;

    /** Replaces the verifier that judges new packages (trust anchors, for tests). */
    void setVerifier(const PassVerifier &verifier);
    /** The verifier that judges new packages. */
    PassVerifier verifier() const;

    /** Sets the time a request may take in all, in milliseconds. */
    void setTimeout(int milliseconds);
    /** The time a request may take in all; 60 seconds by default. */
    int timeout() const;
    /** Sets the longest a response may go without sending a byte, in milliseconds. */
    void setStallTimeout(int milliseconds);
    /** The longest a response may stall; 15 seconds by default. */
    int stallTimeout() const;
    /** Sets the largest package a reply may bring, in bytes. */
    void setMaximumPackageSize(qint64 bytes);
    /** The largest package a reply may bring; 64 MiB by default, the reader's bound. */
    qint64 maximumPackageSize() const;
    /** The number of redirects within the origin a request follows: 3. */
    static int maximumRedirects();

    /**
     * Asks for the latest version of @p target's pass, with If-Modified-Since when
     * target.lastModified is known. The reply is owned by @p parent, or by the caller.
     */
    PassWebServiceReply *fetchLatestPass(const PassWebServiceTarget &target, QObject *parent = nullptr);
    /**
     * Registers the device @p deviceLibraryIdentifier for updates of @p target's pass, with
     * @p pushToken in the body ({"pushToken": ...}).
     */
    PassWebServiceReply *registerDevice(const PassWebServiceTarget &target,
                                        const QString &deviceLibraryIdentifier,
                                        const QString &pushToken, QObject *parent = nullptr);
    /** Unregisters the device @p deviceLibraryIdentifier from updates of @p target's pass. */
    PassWebServiceReply *unregisterDevice(const PassWebServiceTarget &target,
                                          const QString &deviceLibraryIdentifier,
                                          QObject *parent = nullptr);
    /**
     * Asks which passes of @p target's type registered to @p deviceLibraryIdentifier changed
     * since the tag @p passesUpdatedSince (all of them when it is empty).
     */
    PassWebServiceReply *updatedSerialNumbers(const PassWebServiceTarget &target,
                                              const QString &deviceLibraryIdentifier,
                                              const QString &passesUpdatedSince,
                                              QObject *parent = nullptr);
    /** Sends @p messages to the log of the service at @p webServiceUrl ({"logs": [...]}). */
    PassWebServiceReply *log(const QUrl &webServiceUrl, const QStringList &messages,
                             QObject *parent = nullptr);

private:
    std::unique_ptr<PassWebServicePrivate> d;
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::PassWebServiceTarget, Q_MOVABLE_TYPE);

#endif
