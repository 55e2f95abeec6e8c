// SPDX-License-Identifier: MIT
#include "passwebservicereply_p.h"

#include "bodyreader_p.h"
#include "networktexts_p.h"
#include "originpolicy_p.h"
#include "replacementcheck_p.h"
#include "serviceanswers_p.h"

#include <Tessera/version.h>

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <utility>

namespace Tessera {

namespace {

// Drives one web service request from sending to a single outcome. start() keeps the plan and
// send() issues a network request; onMetaData() hands the status to actOnStatus() once the headers
// are in. A redirect goes to follow(), which drops the request and sends again; a status that
// needs no body goes straight to answer(); otherwise the BodyReader collects the body until
// onNetworkFinished() passes it on. Success, failure and cancellation end in complete(), which
// accepts the first outcome and queues finished(). Until that signal the public getters withhold
// the outcome and its data.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Three significant digits, trailing zeros dropped: 1500 gives "1.5" and 60000 gives "60". From
// 1000 seconds on the format turns to an exponent, so 1000000 gives "1e+03".
QString seconds(int milliseconds)
{
    return QString::number(milliseconds / 1000.0, 'g', 3);
}

} // namespace

PassWebServiceReplyPrivate::PassWebServiceReplyPrivate(PassWebServiceReply *reply,
                                                       PassWebServiceReply::Operation operation)
    : q(reply)
    , operation(operation)
{
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, q, [this] {
        fail(PassWebServiceReply::TimeoutError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "the service took longer than %1 s")
                     .arg(seconds(m_timeout.interval())));
    });
}

// The method and body are copied out of the plan because a redirect may change them.
void PassWebServiceReplyPrivate::start(QNetworkAccessManager *manager, RequestPlan plan)
{
    m_manager = manager;
    m_plan = std::move(plan);
    m_method = m_plan.method;
    m_body = m_plan.body;
    // Started once here and not in send(), so one limit covers the request with its redirects. It
    // runs before send() because send() can complete at once, and complete() then stops it.
    m_timeout.start(m_plan.timeout);
    send(m_plan.url);
}

// Runs for the first request and again for each redirect followed, so whatever belongs to a single
// response is reset here.
void PassWebServiceReplyPrivate::send(const QUrl &url)
{
    // A QPointer: the manager may have been deleted since start(), for instance before a redirect
    // is sent.
    if (!m_manager) {
        fail(PassWebServiceReply::ConnectionError,
             NetworkTexts::translate("Tessera::PassWebServiceReply",
                                     "the network access manager is gone"));
        return;
    }
    m_currentUrl = url;
    // Left set from the redirect's response, this would make onMetaData() ignore the headers of
    // the new one.
    m_statusActedOn = false;
    m_sslErrors.clear();

    QNetworkRequest request(url);
    // Redirects are this reply's to judge: the token may go to the service's origin only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setSslConfiguration(m_plan.sslConfiguration);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Tessera/" TESSERA_VERSION_STRING));
    // A compressed body would be inflated by Qt before the bound could see it.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // Compared on each hop with the service's origin, not with the previous URL.
    if (!m_plan.authorization.isEmpty() && OriginPolicy::sameOrigin(url, m_plan.service))
        request.setRawHeader(QByteArrayLiteral("Authorization"), m_plan.authorization);
    if (!m_plan.ifModifiedSince.isEmpty())
        request.setRawHeader(QByteArrayLiteral("If-Modified-Since"), m_plan.ifModifiedSince);

    QNetworkReply *reply = nullptr;
    // A method other than POST or DELETE is sent as a GET.
    if (m_method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = m_manager->post(request, m_body);
    } else if (m_method == "DELETE") {
        reply = m_manager->deleteResource(request);
    } else {
        reply = m_manager->get(request);
    }
    m_networkReply = reply;
    // The reader is a child of the network reply and dies with it, so m_bodyReader must be cleared
    // whenever m_networkReply is let go.
    m_bodyReader = new BodyReader(reply, m_plan.bodyBound, m_plan.stallTimeout, reply);
    QObject::connect(m_bodyReader, &BodyReader::tooLarge, q, [this] {
        fail(PassWebServiceReply::TooLargeError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "the answer is larger than %1 bytes")
                     .arg(m_bodyReader->bound()));
    });
    QObject::connect(m_bodyReader, &BodyReader::stalled, q, [this] {
        fail(PassWebServiceReply::TimeoutError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "the service sent nothing for %1 s")
                     .arg(seconds(m_plan.stallTimeout)));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, q, [this] { onMetaData(); });
    QObject::connect(reply, &QNetworkReply::finished, q, [this] { onNetworkFinished(); });
    QObject::connect(reply, &QNetworkReply::sslErrors, q, [this](const QList<QSslError> &errors) {
        // Never ignored: the handshake fails, and these say why.
        QStringList texts;
        for (const QSslError &sslError : errors)
            texts.append(sslError.errorString());
        // Kept for failOnNetworkError(), which puts these texts in place of Qt's general handshake
        // message.
        m_sslErrors = texts.join(QLatin1String("; "));
    });
    // The manager went away with its replies (a service deleted with its own manager).
    QObject::connect(reply, &QObject::destroyed, q, [this] {
        // Reached only when something other than dropRequest() deletes the reply, since
        // dropRequest() disconnects first. With m_networkReply null, the dropRequest() inside
        // complete() returns at once and does not touch a reader that is being destroyed with its
        // parent.
        m_networkReply = nullptr;
        m_bodyReader = nullptr;
        fail(PassWebServiceReply::CanceledError,
             NetworkTexts::translate("Tessera::PassWebServiceReply",
                                     "the request was dropped with its network access manager"));
    });
}

// Does nothing when no request is in flight, so it may be called repeatedly. It is often reached
// from a slot of the very reply it drops, which is why the deletion is deferred.
void PassWebServiceReplyPrivate::dropRequest()
{
    QNetworkReply *reply = m_networkReply;
    m_networkReply = nullptr;
    if (!reply)
        return;
    // Cuts the destroyed() connection as well; otherwise the later deletion would be reported as a
    // lost manager.
    QObject::disconnect(reply, nullptr, q, nullptr);
    if (m_bodyReader) {
        m_bodyReader->stop();
        QObject::disconnect(m_bodyReader, nullptr, q, nullptr);
        m_bodyReader = nullptr;
    }
    // Deleting a reply aborts its request; abort() itself would make Qt report the error of
    // a reply whose error status it is still reporting a second time.
    reply->deleteLater();
}

// The first call wins: a timeout that fires after an answer, or a cancel() after a failure,
// changes nothing.
void PassWebServiceReplyPrivate::complete(PassWebServiceReply::Outcome result,
                                          PassWebServiceReply::Error failure, const QString &text)
{
    if (completed)
        return;
    // Set before the request is dropped, so that a handler running from here on finds the reply
    // completed and returns.
    completed = true;
    m_timeout.stop();
    dropRequest();
    outcome = result;
    // A failure code and its text are kept for Failed alone; other outcomes report NoError and an
    // empty string.
    error = result == PassWebServiceReply::Failed ? failure : PassWebServiceReply::NoError;
    errorString = error == PassWebServiceReply::NoError ? QString() : text;
    if (outcome != PassWebServiceReply::Updated) {
        packageData.clear();
        verification = VerificationResult();
    }
    // Never from within the call that made the reply, nor from within a slot of the caller's.
    QMetaObject::invokeMethod(
            q,
            [this] {
                // Set before the signal, so that slots connected to finished() can already read
                // the results. The call is queued on q, so it is discarded if q is deleted first.
                finishedEmitted = true;
                Q_EMIT q->finished();
            },
            Qt::QueuedConnection);
}

void PassWebServiceReplyPrivate::onMetaData()
{
    // metaDataChanged() can come more than once for a response; its status is acted on only once.
    if (completed || m_statusActedOn || !m_networkReply)
        return;
    const int status = m_networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The attribute is missing until a status line has arrived and then reads as 0.
    // onNetworkFinished() deals with a reply that never gets one.
    if (status == 0)
        return;
    m_statusActedOn = true;
    // After a followed redirect m_bodyReader already belongs to the next request, so it must not
    // be started here.
    if (actOnStatus(status) || completed)
        return;
    m_bodyReader->start();
}

bool PassWebServiceReplyPrivate::actOnStatus(int status)
{
    httpStatus = status;
    const QByteArray modified = m_networkReply->rawHeader(QByteArrayLiteral("Last-Modified"));
    if (!modified.isEmpty())
        lastModified = ServiceAnswers::lastModified(modified);
    const QByteArray retry = m_networkReply->rawHeader(QByteArrayLiteral("Retry-After"));
    // Reset when the header is absent, because answer() uses its validity to classify a 503; a
    // value from an earlier redirect must not count.
    retryAfter = retry.isEmpty() ? QDateTime()
                                 : ServiceAnswers::retryAfter(retry, QDateTime::currentDateTimeUtc());

    if (isRedirect(status)) {
        follow(m_networkReply->rawHeader(QByteArrayLiteral("Location")));
        return true;
    }
    // Only these two operations read data from a 200. Other answers, error pages included, are
    // judged by status alone and their bodies are not waited for.
    const bool bodyWanted = status == 200
            && (operation == PassWebServiceReply::FetchLatestPass
                || operation == PassWebServiceReply::UpdatedSerialNumbers);
    if (bodyWanted)
        return false;
    answer(status, QByteArray());
    return true;
}

// Still reached with a live request in two cases: a wanted body has ended, or the status has not
// been acted on yet.
void PassWebServiceReplyPrivate::onNetworkFinished()
{
    if (completed || !m_networkReply)
        return;
    const int status = m_networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt also reports HTTP statuses such as 404 as network errors, so an error alone does not mean
    // that no answer came. A 404 not yet acted on passes this test and is judged by its status
    // below.
    if (m_networkReply->error() != QNetworkReply::NoError && (status == 0 || m_statusActedOn)) {
        // No answer came, or the body broke off.
        failOnNetworkError();
        return;
    }
    if (status == 0) {
        fail(PassWebServiceReply::ConnectionError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "the service sent no HTTP answer"));
        return;
    }
    if (!m_statusActedOn) {
        m_statusActedOn = true;
        if (actOnStatus(status) || completed)
            return;
    }
    // completed is tested after finish(): if the reader signals a failure from within it,
    // complete() has cleared m_bodyReader and body() must not be called.
    if (!m_bodyReader->finish() || completed)
        return;
    answer(status, m_bodyReader->body());
}

void PassWebServiceReplyPrivate::failOnNetworkError()
{
    const QNetworkReply::NetworkError networkError = m_networkReply->error();
    const QString text = m_networkReply->errorString();
    switch (networkError) {
    case QNetworkReply::SslHandshakeFailedError:
        // The list is empty when the handshake failed without certificate errors being reported;
        // Qt's own text is used then.
        fail(PassWebServiceReply::TlsError,
             m_sslErrors.isEmpty()
                     ? NetworkTexts::translate("Tessera::PassWebServiceReply", "TLS failed: %1").arg(text)
                     : NetworkTexts::translate("Tessera::PassWebServiceReply",
                                               "the server's certificate is not trusted: %1")
                               .arg(m_sslErrors));
        return;
    // A timeout reported by the network layer, apart from m_timeout and from the reader's stall
    // limit.
    case QNetworkReply::TimeoutError:
        fail(PassWebServiceReply::TimeoutError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "the connection timed out: %1")
                     .arg(text));
        return;
    default:
        fail(PassWebServiceReply::ConnectionError,
             NetworkTexts::translate("Tessera::PassWebServiceReply", "cannot reach the service: %1")
                     .arg(text));
        return;
    }
}

void PassWebServiceReplyPrivate::follow(const QByteArray &location)
{
    // A relative Location is resolved against the URL just requested: "y" on a request for /a/x
    // leads to /a/y.
    const QUrl target = m_currentUrl.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
    // An empty Location is tested by itself because it would resolve to the current URL, which is
    // valid, and repeat the same request.
    if (location.isEmpty() || !target.isValid()) {
        fail(PassWebServiceReply::RedirectError,
             NetworkTexts::translate("Tessera::PassWebServiceReply",
                                     "the service redirected (status %1) without a usable address")
                     .arg(httpStatus));
        return;
    }
    // Checked against the service and not the previous hop, so a chain of redirects cannot drift
    // away from its origin.
    switch (OriginPolicy::checkRedirect(m_plan.service, target)) {
    case OriginPolicy::RedirectVerdict::Follow:
        break;
    case OriginPolicy::RedirectVerdict::PlainHttp:
        fail(PassWebServiceReply::RedirectError,
             NetworkTexts::translate(
                     "Tessera::PassWebServiceReply",
                     "the service redirected to plain HTTP, which is not followed"));
        return;
    case OriginPolicy::RedirectVerdict::OtherOrigin:
        // The message names scheme, host and port only; path, query, fragment and user info are
        // stripped.
        fail(PassWebServiceReply::RedirectError,
             NetworkTexts::translate(
                     "Tessera::PassWebServiceReply",
                     "the service redirected to another origin (%1), which is not followed")
                     .arg(target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery
                                          | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                  .toString()));
        return;
    case OriginPolicy::RedirectVerdict::Unusable:
        fail(PassWebServiceReply::RedirectError,
             NetworkTexts::translate("Tessera::PassWebServiceReply",
                                     "the service redirected to an address that is not usable"));
        return;
    }
    // Counted over the reply's whole life. With a maximum of 3, the third redirect is followed and
    // the fourth fails.
    if (++m_redirects > PassWebService::maximumRedirects()) {
        fail(PassWebServiceReply::RedirectError,
             NetworkTexts::translate("Tessera::PassWebServiceReply",
                                     "the service redirected more than %1 times")
                     .arg(PassWebService::maximumRedirects()));
        return;
    }
    // "See other" asks for the answer with a GET; the others repeat the request as it was.
    if (httpStatus == 303) {
        m_method = QByteArrayLiteral("GET");
        m_body.clear();
    }
    // Must precede send(), which overwrites m_networkReply: the old reply would stay connected and
    // its finished() would be taken for the new one's.
    dropRequest();
    send(target);
}

// The operation's own statuses are tried first; a break leads to the errors shared by all
// operations. A 201 thus means Registered for RegisterDevice but ends as UnexpectedStatusError for
// FetchLatestPass.
void PassWebServiceReplyPrivate::answer(int status, const QByteArray &body)
{
    using R = PassWebServiceReply;
    switch (operation) {
    case R::FetchLatestPass:
        if (status == 200)
            return answerPackage(body);
        if (status == 304)
            return complete(R::NotModified);
        break;
    case R::RegisterDevice:
        if (status == 201)
            return complete(R::Registered);
        if (status == 200)
            return complete(R::AlreadyRegistered);
        break;
    case R::UnregisterDevice:
        if (status == 200)
            return complete(R::Unregistered);
        break;
    case R::UpdatedSerialNumbers:
        if (status == 200)
            return answerSerialNumbers(body);
        if (status == 204)
            return complete(R::NoneUpdated);
        break;
    case R::Log:
        if (status == 200)
            return complete(R::Logged);
        break;
    }
    const QString code = QString::number(status);
    if (status == 401)
        return fail(
                R::UnauthorizedError,
                NetworkTexts::translate("Tessera::PassWebServiceReply",
                                        "the service refused the authentication token (status %1)")
                        .arg(code));
    if (status == 404)
        return fail(R::NotFoundError,
                    NetworkTexts::translate(
                            "Tessera::PassWebServiceReply",
                            "the service does not know the pass or the device (status %1)")
                            .arg(code));
    // A 503 counts as rate limiting only with a readable Retry-After and is otherwise a
    // ServerError below. A 429 counts either way.
    if (status == 429 || (status == 503 && retryAfter.isValid()))
        return fail(
                R::RateLimitedError,
                retryAfter.isValid()
                        ? NetworkTexts::translate("Tessera::PassWebServiceReply",
                                                  "the service asks to wait until %1 (status %2)")
                                  .arg(retryAfter.toString(Qt::ISODate), code)
                        : NetworkTexts::translate("Tessera::PassWebServiceReply",
                                                  "the service asks to wait (status %1)")
                                  .arg(code));
    if (status >= 500 && status < 600)
        return fail(R::ServerError,
                    NetworkTexts::translate("Tessera::PassWebServiceReply", "the service failed (status %1)")
                            .arg(code));
    fail(R::UnexpectedStatusError,
         NetworkTexts::translate(
                 "Tessera::PassWebServiceReply",
                 "the service answered with a status the protocol does not give for this "
                 "request (status %1)")
                 .arg(code));
}

// The body is checked against the plan's target and verifier before it is stored, so a rejected
// package never reaches packageData().
void PassWebServiceReplyPrivate::answerPackage(const QByteArray &body)
{
    ReplacementCheck check = checkReplacement(body, m_plan.target, m_plan.verifier);
    if (check.error != PassWebServiceReply::NoError)
        return fail(check.error, check.errorString);
    // Stored before complete(), which keeps both values for Updated and clears them for other
    // outcomes.
    packageData = body;
    verification = check.verification;
    complete(PassWebServiceReply::Updated);
}

// Reads into locals first, so an unreadable answer leaves the reply's own lists untouched.
void PassWebServiceReplyPrivate::answerSerialNumbers(const QByteArray &body)
{
    ServiceAnswers::SerialNumbers read;
    QString reason;
    if (!ServiceAnswers::readSerialNumbers(body, &read, &reason))
        return fail(PassWebServiceReply::InvalidReplyError, reason);
    serialNumbers = read.serialNumbers;
    lastUpdated = read.lastUpdated;
    complete(PassWebServiceReply::SerialNumbersListed);
}

// --- PassWebServiceReply ------------------------------------------------------------------

PassWebServiceReply::PassWebServiceReply(Operation operation, QObject *parent)
    : QObject(parent)
    , d(new PassWebServiceReplyPrivate(this, operation))
{
}

PassWebServiceReply::~PassWebServiceReply()
{
    d->completed = true; // no outcome, no signal: the reply is going
    // The network reply belongs to its manager and would otherwise run on after this object is
    // gone.
    d->dropRequest();
}

PassWebServiceReply::Operation PassWebServiceReply::operation() const
{
    return d->operation;
}

// Still false between complete() and the queued signal, although the outcome is then already
// fixed.
bool PassWebServiceReply::isFinished() const
{
    return d->finishedEmitted;
}

PassWebServiceReply::Outcome PassWebServiceReply::outcome() const
{
    return d->finishedEmitted ? d->outcome : Pending;
}

// NoError is also returned while the request is pending, so it does not by itself mean success.
PassWebServiceReply::Error PassWebServiceReply::error() const
{
    return d->finishedEmitted ? d->error : NoError;
}

QString PassWebServiceReply::errorString() const
{
    return d->finishedEmitted ? d->errorString : QString();
}

// Available before finished(): the status of the latest response, which may be a redirect's, or 0
// before the first.
int PassWebServiceReply::httpStatus() const
{
    return d->httpStatus;
}

QByteArray PassWebServiceReply::packageData() const
{
    return d->finishedEmitted ? d->packageData : QByteArray();
}

VerificationResult PassWebServiceReply::verification() const
{
    return d->finishedEmitted ? d->verification : VerificationResult();
}

QString PassWebServiceReply::lastModified() const
{
    return d->lastModified;
}

// Not held back until finished(); invalid when the latest response carried no Retry-After.
QDateTime PassWebServiceReply::retryAfter() const
{
    return d->retryAfter;
}

// Also empty after NoneUpdated, which completes without a list.
QStringList PassWebServiceReply::serialNumbers() const
{
    return d->finishedEmitted ? d->serialNumbers : QStringList();
}

QString PassWebServiceReply::lastUpdated() const
{
    return d->finishedEmitted ? d->lastUpdated : QString();
}

// finished() still follows, from the event loop. If an outcome is already set and only its signal
// is outstanding, that outcome stands.
void PassWebServiceReply::cancel()
{
    d->fail(CanceledError,
            NetworkTexts::translate("Tessera::PassWebServiceReply", "the request was canceled"));
}

} // namespace Tessera
