// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_TESTWEBSERVER_H
#define TESSERA_TEST_TESTWEBSERVER_H

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>

namespace TesseraTest {

/**
 * A pass web service (version 1 of the pass format's protocol) on 127.0.0.1 for one test:
 * autotests/passwebserver.py run by python3 in a temporary folder of its own, with a TLS
 * certificate for 127.0.0.1 and localhost made by a test authority of its own.
 *
 * @code
 * TesseraTest::TestWebServer server;
 * QVERIFY2(server.start(), qPrintable(server.errorString()));
 * service.addCaCertificates(server.caPem());
 * server.putPass(type, serial, packageBytes, token, lastModified);
 * // a pass whose "webServiceURL" is server.url().toString() and whose token is token ...
 * TesseraTest::TestWebServer::Behaviour unavailable;
 * unavailable.status = 503;
 * unavailable.retryAfter = QStringLiteral("120");
 * server.setPassBehaviour(type, serial, unavailable);
 * ...
 * QVERIFY(!server.tokenSentTo(TesseraTest::TestWebServer::Secondary, token));
 * @endcode
 *
 * Origins: the server listens on three ports, and "localhost" names the first one as
 * another origin than 127.0.0.1 does. url(origin) is the web service address there, with
 * the path "/ws": requests go to /ws/v1/passes/..., /ws/v1/devices/... and /ws/v1/log.
 *
 * What it answers, as the protocol says: GET of a pass put with putPass() gives 200 with
 * the package and its Last-Modified, 304 when If-Modified-Since is not older, 401 when
 * "Authorization: ApplePass TOKEN" is not the pass's token, 404 for a pass never put.
 * Registrations are kept per device, type and serial number (POST: 201 new, 200 again;
 * DELETE: 200; both 401 without the pass's token); the query for a device and type gives
 * the registered serial numbers whose tag (their lastModified in seconds since the epoch)
 * is above passesUpdatedSince, with the largest tag as "lastUpdated", or 204 when none.
 * POST v1/log with {"logs": [...]} gives 200. Anything else is 404 (or 405, 400).
 *
 * Misbehaviours are set per path (passPath() for a pass) and optionally per origin; the
 * first rule set for a path that has requests left answers instead of the protocol.
 * Every request, on every port, is logged before it is answered: requests().
 *
 * The server stops with the object (its stdin closed, then killed); several may run at
 * once. Everything here is synchronous: files written by rename in the server's folder.
 */
class TestWebServer
{
public:
    /** Where a request goes. */
    enum Origin {
        Primary, ///< https://127.0.0.1:P
        PrimaryByName, ///< https://localhost:P, the same port: another origin
        Secondary, ///< https://127.0.0.1:Q, a second port
        PlainHttp, ///< http://127.0.0.1:R
        AnyOrigin, ///< for setBehaviour(): every origin
    };

    /**
     * How the server misbehaves for a path. Fields left at their defaults do nothing; several
     * may be combined where it makes sense (a delay with anything; cut, oversize, stall or
     * endless apply to the protocol's own body).
     */
    struct Behaviour
    {
        /** Milliseconds to wait before answering: a slow server. */
        int delayMs = 0;
        /** Answer with this status (401, 404, 500, 503...) and a short text body instead. */
        int status = 0;
        /** A Retry-After header, as it is sent ("120" or an HTTP date); none when empty. */
        QString retryAfter;
        /** Answer with a redirect of this status (301, 302, 307, 308) to redirectTo. */
        int redirectStatus = 0;
        /** Where the redirect leads: an absolute URL or a path on the same origin. */
        QString redirectTo;
        /** The number of redirects before redirectTo: more than 1 makes a chain through /ws/_hop/. */
        int redirectHops = 1;
        /** Send this many bytes of the body (its whole length announced), then nothing. */
        qint64 stallAfter = -1;
        /** Send a body that never ends (1 KiB every 50 ms, no Content-Length) until the client closes. */
        bool endless = false;
        /** Send a body of exactly this many bytes (the real body repeated, or 'x'). */
        qint64 oversize = -1;
        /** For oversize: whether Content-Length announces it; if not, the connection's end does. */
        bool declareLength = true;
        /** Cut this many bytes off the end of the body: a truncated package. */
        int cut = 0;
        /** Answer 200 with a JSON body that does not parse. */
        bool malformedJson = false;
        /** Misbehave for the first this many matching requests only, then answer normally; -1: always. */
        int times = -1;
    };

    /** One request as the server received it. */
    struct Request
    {
        int port = 0;
        Origin origin = AnyOrigin;
        QString method;
        /** The request target as sent, with its query. */
        QString target;
        /** The path, percent-decoded, without the query. */
        QString path;
        /** Header names in lower case. */
        QMap<QByteArray, QString> headers;
        QByteArray body;

        /** The header @p name (any case); empty when not sent. */
        QString header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    /** One registration the server holds. */
    struct Registration
    {
        QString device;
        QString passTypeIdentifier;
        QString serialNumber;
        QString pushToken;
    };

    TestWebServer();
    /** Stops the server. */
    ~TestWebServer();
    TestWebServer(const TestWebServer &) = delete;
    TestWebServer &operator=(const TestWebServer &) = delete;

    /** Makes the certificates and starts the server; false, with errorString(), if it could not. */
    bool start();
    /** Why start() failed. */
    QString errorString() const { return m_error; }

    /** The test authority's certificate, PEM: the one authority to trust. */
    QByteArray caPem() const { return m_caPem; }
    /** The port of @p origin. */
    int port(Origin origin) const;
    /** The web service address at @p origin, for a pass's "webServiceURL" (no trailing slash). */
    QUrl url(Origin origin = Primary) const;
    /** The path of the pass's GET, "/ws/v1/passes/TYPE/SERIAL", for setBehaviour(). */
    static QString passPath(const QString &passTypeIdentifier, const QString &serialNumber);

    /**
     * Serves @p package as the pass (@p passTypeIdentifier, @p serialNumber) to requests that
     * carry @p token, with @p lastModified (whole seconds) as its Last-Modified; replaces
     * what was put for it before.
     */
    void putPass(const QString &passTypeIdentifier, const QString &serialNumber,
                 const QByteArray &package, const QString &token,
                 const QDateTime &lastModified = QDateTime::currentDateTimeUtc());
    /** Forgets the pass: its GET answers 404 again. */
    void removePass(const QString &passTypeIdentifier, const QString &serialNumber);
    /** The Last-Modified header that putPass() sends for @p lastModified. */
    static QString httpDate(const QDateTime &lastModified);

    /** Misbehaves as @p behaviour says for requests to @p path at @p origin. */
    void setBehaviour(const QString &path, const Behaviour &behaviour, Origin origin = AnyOrigin);
    /** setBehaviour() for the pass's GET. */
    void setPassBehaviour(const QString &passTypeIdentifier, const QString &serialNumber,
                          const Behaviour &behaviour, Origin origin = AnyOrigin);
    /** Removes every behaviour: the server follows the protocol again. */
    void clearBehaviours();

    /** Every request received so far, in order. */
    QVector<Request> requests() const;
    /** Forgets the requests received so far. */
    void clearRequests();
    /** Whether a request to @p origin carried "Authorization: ApplePass @p token". */
    bool tokenSentTo(Origin origin, const QString &token) const;
    /** The registrations the server holds now. */
    QVector<Registration> registrations() const;

private:
    QString filePath(const QString &name) const;
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    void writeBehaviours();

    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_caPem;
    QString m_error;
    int m_primaryPort = 0;
    int m_secondaryPort = 0;
    int m_plainPort = 0;
    struct Rule
    {
        int id; // the server counts a rule's requests by it
        QString path;
        Origin origin;
        Behaviour behaviour;
    };
    QVector<Rule> m_rules;
    int m_nextRuleId = 1;
};

} // namespace TesseraTest

Q_DECLARE_METATYPE(TesseraTest::TestWebServer::Behaviour) // a column of QtTest tables

#endif
