// SPDX-License-Identifier: MIT
#include "passwebservice_p.h"

#include "networktexts_p.h"
#include "originpolicy_p.h"
#include "passwebservicereply_p.h"
#include "serviceanswers_p.h"
#include "serviceurls_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSslSocket>
#include <QStringList>

#include <utility>

namespace Tessera {

namespace {

// The scheme of the Authorization header the protocol defines.
const char authorizationScheme[] = "ApplePass ";

// What a header can carry as it is: printable ASCII, so no line break can start a header of
// its own.
bool isHeaderText(const QString &text)
{
    // The range includes both ends: a space passes, while a tab, a line break, DEL and anything
    // outside ASCII fail. Empty text passes too, so a required value needs its own test for
    // emptiness, as missingParts() makes for the token.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Why @p target cannot be asked about, for the parts @p needToken and the rest say; empty if it can.
QString missingParts(const PassWebServiceTarget &target, bool needToken, bool needSerial)
{
    // Every gap is collected before returning, so one message names them all: a target without
    // token and serial number gives "the pass has no authentication token, no serial number" when
    // both are needed.
    QStringList missing;
    if (target.webServiceUrl.isEmpty() || !target.webServiceUrl.isValid())
        missing.append(NetworkTexts::translate("Tessera::PassWebService", "no web service address"));
    if (needToken && target.authenticationToken.isEmpty())
        missing.append(NetworkTexts::translate("Tessera::PassWebService", "no authentication token"));
    if (target.passTypeIdentifier.isEmpty())
        missing.append(NetworkTexts::translate("Tessera::PassWebService", "no pass type identifier"));
    if (needSerial && target.serialNumber.isEmpty())
        missing.append(NetworkTexts::translate("Tessera::PassWebService", "no serial number"));
    if (missing.isEmpty())
        return QString();
    return NetworkTexts::translate("Tessera::PassWebService", "the pass has %1")
            .arg(missing.join(QLatin1String(", ")));
}

} // namespace

QSslConfiguration PassWebServicePrivate::sslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Set explicitly, so that a weaker verify mode in the process-wide default does not carry over
    // to these requests.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Setting any authorities replaces the system's, which Qt otherwise loads on demand.
    // Qt reads the system's from disk at each call (a tenth of a second): once per process here.
    if (!addedAuthorities.isEmpty()) {
        // Filled at the first call that has added authorities; later changes to the system's store
        // are not seen until the process restarts.
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        configuration.setCaCertificates(system + addedAuthorities);
    }
    return configuration;
}

// Checks a request before it is made; the reply fails, asynchronously, when it cannot be sent.
struct RequestBuilder
{
    PassWebServicePrivate *service;
    PassWebServiceReply *reply;
    PassWebServiceReplyPrivate *replyData;
    // Filled in steps: checkService() sets the service base, checkTarget() the authorization, the
    // calling method the HTTP method, URL and body, and send() the settings shared by all
    // requests.
    RequestPlan plan;

    // The result is always false, so a check can fail the reply and report the refusal in one
    // statement. The caller must then return the reply without calling send().
    bool refuse(PassWebServiceReply::Error error, const QString &text)
    {
        replyData->fail(error, text);
        return false;
    }

    // Stores the base address in the plan only when the address is allowed. An address that cannot
    // be used ends in NotUpdatableError, one with an unacceptable scheme in InsecureUrlError.
    bool checkService(const QUrl &webServiceUrl)
    {
        switch (OriginPolicy::checkService(webServiceUrl, service->allowPlainHttpToLoopback)) {
        case OriginPolicy::ServiceVerdict::Allowed:
            plan.service = ServiceUrls::base(webServiceUrl);
            return true;
        case OriginPolicy::ServiceVerdict::Unusable:
            return refuse(PassWebServiceReply::NotUpdatableError,
                          NetworkTexts::translate(
                                  "Tessera::PassWebService",
                                  "the web service address is not an absolute URL with a host"));
        case OriginPolicy::ServiceVerdict::Insecure:
            break;
        }
        // A loopback host gets here only while allowPlainHttpToLoopback is off, since the verdict
        // would otherwise be Allowed; its text therefore speaks of permission. For any other host
        // the setting changes nothing, and the text says so.
        if (webServiceUrl.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            return refuse(PassWebServiceReply::InsecureUrlError,
                          OriginPolicy::isLoopbackHost(webServiceUrl.host())
                                  ? NetworkTexts::translate(
                                          "Tessera::PassWebService",
                                          "the web service is plain HTTP, which is not allowed")
                                  : NetworkTexts::translate(
                                          "Tessera::PassWebService",
                                          "the web service is plain HTTP, which is used for "
                                          "a loopback address only"));
        return refuse(PassWebServiceReply::InsecureUrlError,
                      NetworkTexts::translate("Tessera::PassWebService",
                                              "the web service address is not HTTPS"));
    }

    // Goes from presence to form and stops at the first failure, so the reply is failed at most
    // once. The address is judged before the token is put into the plan. A token or serial number
    // that the request does not need is neither required nor examined.
    bool checkTarget(const PassWebServiceTarget &target, bool needToken, bool needSerial)
    {
        const QString missing = missingParts(target, needToken, needSerial);
        if (!missing.isEmpty())
            return refuse(PassWebServiceReply::NotUpdatableError, missing);
        if (!checkService(target.webServiceUrl))
            return false;
        if (!ServiceUrls::isUsableSegment(target.passTypeIdentifier)
            || (needSerial && !ServiceUrls::isUsableSegment(target.serialNumber)))
            return refuse(
                    PassWebServiceReply::NotUpdatableError,
                    NetworkTexts::translate("Tessera::PassWebService",
                                            "the pass type identifier or serial number cannot be a "
                                            "path segment"));
        if (needToken) {
            // Tested on the original text, because toLatin1() replaces characters that Latin-1
            // lacks and would silently alter the token.
            if (!isHeaderText(target.authenticationToken))
                return refuse(
                        PassWebServiceReply::NotUpdatableError,
                        NetworkTexts::translate("Tessera::PassWebService",
                                                "the authentication token holds characters that an "
                                                "HTTP header cannot carry"));
            plan.authorization =
                    QByteArray(authorizationScheme) + target.authenticationToken.toLatin1();
        }
        return true;
    }

    // Callers run this after checkTarget(), joined by a short-circuiting ||, so a reply that has
    // already failed is not failed a second time.
    bool checkDevice(const QString &deviceLibraryIdentifier)
    {
        if (!ServiceUrls::isUsableSegment(deviceLibraryIdentifier))
            return refuse(PassWebServiceReply::NotUpdatableError,
                          NetworkTexts::translate("Tessera::PassWebService",
                                                  "no usable device library identifier was given"));
        return true;
    }

    // Reads the service's settings at the moment of sending, so a setter called later affects only
    // later requests. Call it once, as the last step: the plan is moved into the reply and must
    // not be used afterwards.
    void send()
    {
        plan.timeout = service->timeout;
        plan.stallTimeout = service->stallTimeout;
        plan.sslConfiguration = service->sslConfiguration();
        plan.verifier = service->verifier;
        // Zero counts as no bound set and selects the limit for JSON answers, so a caller with its
        // own bound must pass at least 1.
        if (plan.bodyBound == 0)
            plan.bodyBound = ServiceAnswers::maxJsonAnswerSize;
        replyData->start(service->manager, std::move(plan));
    }
};

PassWebService::PassWebService(QObject *parent)
    : QObject(parent)
    , d(new PassWebServicePrivate)
{
    d->manager = new QNetworkAccessManager(this);
}

PassWebService::PassWebService(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent)
    , d(new PassWebServicePrivate)
{
    // A manager passed in is not reparented here, so its owner must keep it alive while this
    // service uses it. For null the service creates one as its own child, deleted along with it.
    d->manager = manager ? manager : new QNetworkAccessManager(this);
}

PassWebService::~PassWebService() = default;

QNetworkAccessManager *PassWebService::networkAccessManager() const
{
    return d->manager;
}

bool PassWebService::addCaCertificates(const QByteArray &pem)
{
    QList<QSslCertificate> read;
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    for (const QSslCertificate &certificate : certificates) {
        if (!certificate.isNull())
            read.append(certificate);
    }
    // Null certificates were dropped above, so data without a usable one leaves the authorities as
    // they were.
    if (read.isEmpty())
        return false;
    // Adds to the earlier ones without looking for duplicates. The next request picks them up,
    // since send() builds its TLS configuration anew.
    d->addedAuthorities += read;
    return true;
}

void PassWebService::setAllowPlainHttpToLoopback(bool allow)
{
    d->allowPlainHttpToLoopback = allow;
}

bool PassWebService::allowPlainHttpToLoopback() const
{
    return d->allowPlainHttpToLoopback;
}

void PassWebService::setVerifier(const PassVerifier &verifier)
{
    d->verifier = verifier;
}

PassVerifier PassWebService::verifier() const
{
    return d->verifier;
}

void PassWebService::setTimeout(int milliseconds)
{
    // Zero or a negative value becomes 1 millisecond; it does not switch the timeout off.
    d->timeout = qMax(1, milliseconds);
}

int PassWebService::timeout() const
{
    return d->timeout;
}

void PassWebService::setStallTimeout(int milliseconds)
{
    // Has the same floor as setTimeout(): 0 becomes 1 millisecond, not an unlimited wait.
    d->stallTimeout = qMax(1, milliseconds);
}

int PassWebService::stallTimeout() const
{
    return d->stallTimeout;
}

void PassWebService::setMaximumPackageSize(qint64 bytes)
{
    // A negative size is stored as 0, which the getter then returns, though fetchLatestPass()
    // applies it as a bound of 1 byte.
    d->maximumPackageSize = qMax<qint64>(0, bytes);
}

qint64 PassWebService::maximumPackageSize() const
{
    return d->maximumPackageSize;
}

int PassWebService::maximumRedirects()
{
    return redirectLimit;
}

PassWebServiceReply *PassWebService::fetchLatestPass(const PassWebServiceTarget &target, QObject *parent)
{
    auto *reply = new PassWebServiceReply(PassWebServiceReply::FetchLatestPass, parent);
    RequestBuilder request{ d.get(), reply, reply->d.get(), {} };
    // A refused request still returns its reply, so the caller learns of the failure from that
    // object and not from a null pointer.
    if (!request.checkTarget(target, true, true))
        return request.reply;
    request.plan.method = QByteArrayLiteral("GET");
    request.plan.url =
            ServiceUrls::pass(target.webServiceUrl, target.passTypeIdentifier, target.serialNumber);
    // A value that gives no usable date, or whose original text could not stand in a header,
    // leaves ifModifiedSince unset. The pass is then requested without that condition; the request
    // is not refused.
    const QString modified = ServiceAnswers::lastModified(target.lastModified.toLatin1());
    if (!modified.isEmpty() && isHeaderText(target.lastModified))
        request.plan.ifModifiedSince = modified.toLatin1();
    // Keeps a maximum of 0 from reaching send() as 0, where it would be replaced by the limit for
    // JSON answers.
    request.plan.bodyBound = qMax<qint64>(1, d->maximumPackageSize);
    request.plan.target = target;
    request.send();
    return request.reply;
}

PassWebServiceReply *PassWebService::registerDevice(const PassWebServiceTarget &target,
                                                    const QString &deviceLibraryIdentifier,
                                                    const QString &pushToken, QObject *parent)
{
    auto *reply = new PassWebServiceReply(PassWebServiceReply::RegisterDevice, parent);
    RequestBuilder request{ d.get(), reply, reply->d.get(), {} };
    if (!request.checkTarget(target, true, true) || !request.checkDevice(deviceLibraryIdentifier))
        return request.reply;
    request.plan.method = QByteArrayLiteral("POST");
    request.plan.url = ServiceUrls::registration(target.webServiceUrl, deviceLibraryIdentifier,
                                                 target.passTypeIdentifier, target.serialNumber);
    // QJsonDocument does the quoting and escaping, so the push token cannot break the body's
    // structure: ab12 becomes {"pushToken":"ab12"}.
    request.plan.body = QJsonDocument(QJsonObject{ { QStringLiteral("pushToken"), pushToken } })
                                .toJson(QJsonDocument::Compact);
    request.send();
    return request.reply;
}

PassWebServiceReply *PassWebService::unregisterDevice(const PassWebServiceTarget &target,
                                                      const QString &deviceLibraryIdentifier,
                                                      QObject *parent)
{
    auto *reply = new PassWebServiceReply(PassWebServiceReply::UnregisterDevice, parent);
    RequestBuilder request{ d.get(), reply, reply->d.get(), {} };
    if (!request.checkTarget(target, true, true) || !request.checkDevice(deviceLibraryIdentifier))
        return request.reply;
    request.plan.method = QByteArrayLiteral("DELETE");
    // Built from the same parts as in registerDevice(), so both address the same registration and
    // only the HTTP method differs. No body is set here.
    request.plan.url = ServiceUrls::registration(target.webServiceUrl, deviceLibraryIdentifier,
                                                 target.passTypeIdentifier, target.serialNumber);
    request.send();
    return request.reply;
}

// Asks about a pass type as a whole, so the target's serial number and token may be empty and
// plan.authorization is not set. The service address, pass type identifier and device identifier
// are still required.
PassWebServiceReply *PassWebService::updatedSerialNumbers(const PassWebServiceTarget &target,
                                                          const QString &deviceLibraryIdentifier,
                                                          const QString &passesUpdatedSince,
                                                          QObject *parent)
{
    auto *reply = new PassWebServiceReply(PassWebServiceReply::UpdatedSerialNumbers, parent);
    RequestBuilder request{ d.get(), reply, reply->d.get(), {} };
    // The protocol sends no token with this query: it names a device, not a pass.
    if (!request.checkTarget(target, false, false) || !request.checkDevice(deviceLibraryIdentifier))
        return request.reply;
    request.plan.method = QByteArrayLiteral("GET");
    request.plan.url = ServiceUrls::registrations(target.webServiceUrl, deviceLibraryIdentifier,
                                                  target.passTypeIdentifier, passesUpdatedSince);
    request.send();
    return request.reply;
}

// Takes a bare address in place of a target, so checkTarget() is not run and no token is put into
// the plan. The address must still pass the same HTTPS and loopback rules as for other requests.
PassWebServiceReply *PassWebService::log(const QUrl &webServiceUrl, const QStringList &messages,
                                         QObject *parent)
{
    auto *reply = new PassWebServiceReply(PassWebServiceReply::Log, parent);
    RequestBuilder request{ d.get(), reply, reply->d.get(), {} };
    // checkService() would refuse an empty address too, but with the text about an absolute URL;
    // this gives the plainer reason.
    if (webServiceUrl.isEmpty()) {
        request.refuse(PassWebServiceReply::NotUpdatableError,
                       NetworkTexts::translate("Tessera::PassWebService",
                                               "no web service address was given"));
        return request.reply;
    }
    if (!request.checkService(webServiceUrl))
        return request.reply;
    request.plan.method = QByteArrayLiteral("POST");
    request.plan.url = ServiceUrls::log(webServiceUrl);
    // The messages go out as one array in the order given; an empty list still sends {"logs":[]}.
    request.plan.body = QJsonDocument(QJsonObject{ { QStringLiteral("logs"),
                                                     QJsonArray::fromStringList(messages) } })
                                .toJson(QJsonDocument::Compact);
    request.send();
    return request.reply;
}

} // namespace Tessera
