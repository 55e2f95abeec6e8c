// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_PASSWEBSERVICEREPLY_P_H
#define TESSERA_NETWORK_PASSWEBSERVICEREPLY_P_H

#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>
#include <Tessera/verification.h>

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace Tessera {

class BodyReader;

/** Everything a reply needs to send its request and judge the answer. */
struct RequestPlan
{
    QByteArray method; // GET, POST or DELETE
    QUrl url;
    QUrl service; // the pass's webServiceURL: its origin is the only one the token goes to
    QByteArray authorization; // the Authorization header's value, empty for none
    QByteArray ifModifiedSince;
    QByteArray body; // JSON, for POST
    qint64 bodyBound = 0; // the largest body read
    int timeout = 0;
    int stallTimeout = 0;
    QSslConfiguration sslConfiguration;
    PassWebServiceTarget target; // for FetchLatestPass: what the new package must match
    PassVerifier verifier;
};

/**
 * A reply's request from sending to its outcome: the requests of its redirects, the body
 * read within its bounds, the status read as the operation's answer. complete() sets the
 * outcome once; finished() follows from the event loop.
 */
class PassWebServiceReplyPrivate
{
public:
    PassWebServiceReplyPrivate(PassWebServiceReply *reply, PassWebServiceReply::Operation operation);

    /** Sends the plan's request through @p manager. */
    void start(QNetworkAccessManager *manager, RequestPlan plan);
    /** Sets the outcome: Failed with @p error unless NoError; finished() is queued. */
    void complete(PassWebServiceReply::Outcome outcome,
                  PassWebServiceReply::Error error = PassWebServiceReply::NoError,
                  const QString &text = QString());
    void fail(PassWebServiceReply::Error error, const QString &text)
    {
        complete(PassWebServiceReply::Failed, error, text);
    }
    /** Drops the request in flight, without a word from it. */
    void dropRequest();

    PassWebServiceReply *const q;
    const PassWebServiceReply::Operation operation;
    bool completed = false; // the outcome is set
    bool finishedEmitted = false;
    PassWebServiceReply::Outcome outcome = PassWebServiceReply::Pending;
    PassWebServiceReply::Error error = PassWebServiceReply::NoError;
    QString errorString;
    int httpStatus = 0;
    QByteArray packageData;
    VerificationResult verification;
    QString lastModified;
    QDateTime retryAfter;
    QStringList serialNumbers;
    QString lastUpdated;

private:
    void send(const QUrl &url);
    void onMetaData();
    void onNetworkFinished();
    // Acts on a status with its headers; true when the reply needs no body for it.
    bool actOnStatus(int status);
    void follow(const QByteArray &location);
    void answer(int status, const QByteArray &body);
    void answerPackage(const QByteArray &body);
    void answerSerialNumbers(const QByteArray &body);
    void failOnNetworkError();

    QPointer<QNetworkAccessManager> m_manager;
    RequestPlan m_plan;
    QUrl m_currentUrl;
    QByteArray m_method;
    QByteArray m_body;
    int m_redirects = 0;
    bool m_statusActedOn = false;
    QString m_sslErrors;
    QPointer<QNetworkReply> m_networkReply;
    BodyReader *m_bodyReader = nullptr; // a child of m_networkReply
    QTimer m_timeout;
};

} // namespace Tessera

#endif
