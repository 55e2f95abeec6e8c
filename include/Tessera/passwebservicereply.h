// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSWEBSERVICEREPLY_H
#define TESSERA_PASSWEBSERVICEREPLY_H

#include <Tessera/tesseranetwork_export.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Tessera {

class PassWebService;
class PassWebServiceReplyPrivate;

/**
 * One request to a pass's web service, from the moment it is sent until finished() is
 * emitted once: what the service answered and, for a new version of a pass, the package
 * after every check passed.
 *
 * A reply is owned by the caller (or by the parent it is given) and may be deleted at any
 * time; deleting or cancel()ing one that is not finished aborts its request. Everything a
 * server sends is bounded: the body's size, the time it may take in all and the time it may
 * stall, and the number of redirects, so a reply always finishes.
 */
class TESSERA_NETWORK_EXPORT PassWebServiceReply : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Operation operation READ operation CONSTANT)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finished)
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY finished)
    Q_PROPERTY(Error error READ error NOTIFY finished)
    Q_PROPERTY(QString errorString READ errorString NOTIFY finished)
    Q_PROPERTY(int httpStatus READ httpStatus NOTIFY finished)
    Q_PROPERTY(QString lastModified READ lastModified NOTIFY finished)
    Q_PROPERTY(QDateTime retryAfter READ retryAfter NOTIFY finished)
    Q_PROPERTY(QStringList serialNumbers READ serialNumbers NOTIFY finished)
    Q_PROPERTY(QString lastUpdated READ lastUpdated NOTIFY finished)

public:
    /** What was asked of the service. */
    enum Operation {
        FetchLatestPass, ///< GET v1/passes/{passTypeIdentifier}/{serialNumber}
        RegisterDevice, ///< POST v1/devices/{device}/registrations/{passTypeIdentifier}/{serialNumber}
        UnregisterDevice, ///< DELETE v1/devices/{device}/registrations/{passTypeIdentifier}/{serialNumber}
        UpdatedSerialNumbers, ///< GET v1/devices/{device}/registrations/{passTypeIdentifier}?passesUpdatedSince=
        Log, ///< POST v1/log
    };
    Q_ENUM(Operation)

    /** What the service answered; Failed when error() says why. */
    enum Outcome {
        Pending, ///< Not finished yet.
        Updated, ///< 200: a new version of the pass, checked; packageData() holds it.
        NotModified, ///< 304: the pass has not changed since lastModified.
        Registered, ///< 201: the device is now registered for the pass.
        AlreadyRegistered, ///< 200: the device was registered for the pass already.
        Unregistered, ///< 200: the device is no longer registered for the pass.
        SerialNumbersListed, ///< 200: serialNumbers() and lastUpdated() hold the answer.
        NoneUpdated, ///< 204: no pass of the type changed since the tag.
        Logged, ///< 200: the messages were recorded.
        Failed, ///< Nothing usable came back; error() and errorString() say why.
    };
    Q_ENUM(Outcome)

    /** Why a reply failed. */
    enum Error {
        NoError, ///< It did not fail.
        NotUpdatableError, ///< The pass has no "webServiceURL", "authenticationToken", type or serial number.
        InsecureUrlError, ///< The service is not HTTPS (plain HTTP is allowed only to a loopback address, on request).
        ConnectionError, ///< The host could not be found or reached, or the connection broke.
        TlsError, ///< The server's certificate is not trusted, or TLS failed.
        TimeoutError, ///< The server took longer than the timeouts allow, or stalled.
        CanceledError, ///< cancel() was called, or the reply was deleted.
        RedirectError, ///< A redirect to another origin or to plain HTTP, or too many redirects.
        UnauthorizedError, ///< 401: the service refused the authentication token.
        NotFoundError, ///< 404: the service does not know the pass or the device.
        RateLimitedError, ///< 429 or 503 with Retry-After: retryAfter() says when to ask again.
        ServerError, ///< Any other 5xx status.
        UnexpectedStatusError, ///< A status the protocol does not give for this request.
        TooLargeError, ///< The body is larger than the bound.
        InvalidReplyError, ///< A JSON body that does not read as the protocol says.
        InvalidPassError, ///< The new package does not open, or is truncated.
        IdentityMismatchError, ///< The new package has another type, serial number or team.
        NotAuthenticError, ///< The stored pass is authentic and the new package is not.
    };
    Q_ENUM(Error)

    /** Aborts the request if it is not finished. */
    ~PassWebServiceReply() override;

    /** What was asked. */
    Operation operation() const;
    /** Whether finished() was emitted. */
    bool isFinished() const;
    /** What the service answered; Pending until finished. */
    Outcome outcome() const;
    /** Why the reply failed; NoError unless outcome() is Failed. */
    Error error() const;
    /**
     * The reason of error() as one lower-case English sentence, with the status or the
     * check that failed; empty for NoError. Never holds the authentication token.
     */
    QString errorString() const;
    /** The HTTP status of the last response; 0 when none came. */
    int httpStatus() const;

    /** For Updated: the new package's exact bytes, which opened and passed every check. */
    QByteArray packageData() const;
    /** For Updated: the new package's verification, made with the service's verifier. */
    VerificationResult verification() const;
    /** The "Last-Modified" header as the server sent it, for the next request's If-Modified-Since. */
    QString lastModified() const;
    /**
     * When the server's "Retry-After" (seconds or an HTTP date, bounded to a day) allows
     * asking again; not valid when it gave none.
     */
    QDateTime retryAfter() const;
    /** For SerialNumbersListed: the "serialNumbers" of the passes that changed. */
    QStringList serialNumbers() const;
    /** For SerialNumbersListed: the "lastUpdated" tag to give the next such request. */
    QString lastUpdated() const;

public Q_SLOTS:
    /** Aborts the request; finished() follows, with CanceledError. Nothing once finished. */
    void cancel();

Q_SIGNALS:
    /** Emitted once, when the reply has its outcome; never from within the call that made it. */
    void finished();

private:
    friend class PassWebService;
    friend class PassWebServiceReplyPrivate;
    explicit PassWebServiceReply(Operation operation, QObject *parent = nullptr);
    std::unique_ptr<PassWebServiceReplyPrivate> d;
};

} // namespace Tessera

#endif
