// SPDX-License-Identifier: MIT
// The test web service's fixture against a plain QNetworkAccessManager: what the other tests
// rely on, so that a fault of the fixture shows here and not as a client's fault there.
#include "testwebserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

using TesseraTest::TestWebServer;

namespace {

// The pass type, serial number, token, date and bytes below describe the pass that init() puts on
// the server before each test. The tests build their requests and expected answers from the same
// constants, so changing one here changes both sides together.
const QString type = QStringLiteral("pass.com.example.test");
// The space and the slash must be percent-encoded in a URL path: this becomes E5%20982%2F1. An
// unencoded slash would split the serial number into two path segments.
const QString serial = QStringLiteral("E5 982/1");
const QString token = QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc");
// A whole second in UTC. HTTP dates and the passesUpdatedSince tag both count in seconds, so a
// fraction here would be lost on the way and the comparisons for equality would no longer hold.
const QDateTime modified(QDate(2026, 5, 1), QTime(12, 30, 5), Qt::UTC);
// The space after \x04 ends the hexadecimal escape; a letter a directly behind it would be read as
// one more digit. The literal is 53 bytes long, and behaviours_data() relies on it being longer
// than the 10 bytes it cuts.
const QByteArray package("PK\x03\x04 a package's bytes, long enough to cut and repeat");

// What send() keeps of a reply once the reply itself is due for deletion. The tests compare these
// plain values and never hold a QNetworkReply.
struct Answer
{
    // Stays 0 when no HTTP status line arrived, since the missing attribute converts to 0.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    qint64 received = 0; // bytes that came, also when the reply was aborted
    // Keyed by the name in lower case, because HTTP header names ignore case; look them up in
    // lower case too.
    QMap<QByteArray, QByteArray> headers;
};

} // namespace

// Each test talks to one server, started once in initTestCase(), through send(). init() restores
// the pass and drops behaviours and logged requests before each test and each data row, so the
// tests can run singly or in any order.
class TestWebServerTest : public QObject
{
    Q_OBJECT

private:
    // Leaving out the later arguments gives a plain request: no credential, no body, no date. An
    // abortAt below 0 lets the reply run to its end; from 0 on, the reply is aborted as soon as
    // that many bytes have come.
    Answer send(const QByteArray &method, const QUrl &url, const QString &authorization = QString(),
                const QByteArray &body = QByteArray(), const QByteArray &ifModifiedSince = QByteArray(),
                int transferTimeoutMs = 10000, qint64 abortAt = -1);
    QUrl at(TestWebServer::Origin origin, const QString &path) const;

    // Declared before the network manager and therefore destroyed after it, so the client side is
    // gone before the server it talks to.
    TestWebServer m_server;
    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;

private Q_SLOTS:
    void initTestCase();
    void init();
    void passes_data();
    void passes();
    void registrations();
    void behaviours_data();
    void behaviours();
    void redirectChain();
    void requestLog();
};

// Sends one request and runs the event loop until the reply has finished, so a test reads as a
// sequence of plain calls. An HTTP error status is not a failure here: it comes back in the answer
// for the test to compare.
Answer TestWebServerTest::send(const QByteArray &method, const QUrl &url, const QString &authorization,
                               const QByteArray &body, const QByteArray &ifModifiedSince,
                               int transferTimeoutMs, qint64 abortAt)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_tls);
    // Redirects must come back as answers. Qt 6 would otherwise follow them itself, and neither
    // the 307 row nor the hop count in redirectChain() could be seen.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The timeout counts time without any transfer and then aborts the reply, which ends it with
    // OperationCanceledError. That is how a stalled body comes to an end; both values in use lie
    // well below the 30 seconds of the wait further down.
    request.setTransferTimeout(transferTimeoutMs);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization.toUtf8());
    if (!ifModifiedSince.isEmpty())
        request.setRawHeader("If-Modified-Since", ifModifiedSince);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = m_manager.sendCustomRequest(request, method, body);
    Answer answer;
    // The count is taken from the progress signal because the body of an aborted reply is not
    // read. Progress arrives in steps, so the received count can pass abortAt before the abort
    // happens.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&answer, reply, abortAt](qint64 received, qint64) {
                         answer.received = received;
                         if (abortAt >= 0 && received >= abortAt)
                             reply->abort();
                     });
    // The spy has to exist before the event loop runs. A reply that is already finished would not
    // signal again, and waiting for it would use up the whole 30 seconds, hence the check.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(30000);
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    // After an abort or a transfer timeout the body stays empty and the received count alone tells
    // how much came.
    if (answer.error != QNetworkReply::OperationCanceledError)
        answer.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.headers.insert(pair.first.toLower(), pair.second);
    reply->deleteLater();
    return answer;
}

// @p path is percent-encoded: the serial number's "/" is %2F.
QUrl TestWebServerTest::at(TestWebServer::Origin origin, const QString &path) const
{
    // Only the scheme and the host with its port are taken from the server's URL, which already
    // ends in /ws. The paths given here start with /ws themselves, or leave it out to test a
    // request outside the service.
    const QUrl base = m_server.url(origin);
    return QUrl(base.scheme() + QStringLiteral("://") + base.authority() + path);
}

static QString encodedPassPath(const QString &serialNumber)
{
    // The type consists of letters and dots, which a path takes as they are; only the serial
    // number is encoded. With serial this gives the target that requestLog() expects the server to
    // have received.
    return QStringLiteral("/ws/v1/passes/") + type + QLatin1Char('/')
            + QString::fromLatin1(QUrl::toPercentEncoding(serialNumber));
}

void TestWebServerTest::initTestCase()
{
    // The port is needed for all the URLs that follow, so a server that does not start ends the
    // run here with its own message.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_tls = QSslConfiguration::defaultConfiguration();
    // This replaces the list of certificate authorities instead of adding to it: requests made
    // with this configuration accept certificates issued by the test server's authority and no
    // other.
    m_tls.setCaCertificates(QSslCertificate::fromData(m_server.caPem()));
    QCOMPARE(m_server.url().toString(),
             QStringLiteral("https://127.0.0.1:%1/ws").arg(m_server.port(TestWebServer::Primary)));
}

void TestWebServerTest::init()
{
    // Many behaviours last until they are cleared, so one left over from an earlier row would
    // answer the next one. Putting the pass again also takes back the later date that
    // registrations() gives it. Registrations are not dropped here: registrations() deletes its
    // own.
    m_server.clearBehaviours();
    m_server.clearRequests();
    m_server.putPass(type, serial, package, token, modified);
}

void TestWebServerTest::passes_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("authorization");
    QTest::addColumn<QByteArray>("ifModifiedSince");
    QTest::addColumn<int>("status");

    const QString path = encodedPassPath(serial);
    const QString good = QStringLiteral("ApplePass ") + token;
    // One second and one day around the pass's own date. Equal and newer dates give 304, an older
    // one gives 200, so the comparison is not a mere test for equality.
    const QByteArray same = TestWebServer::httpDate(modified).toLatin1();
    const QByteArray older = TestWebServer::httpDate(modified.addSecs(-1)).toLatin1();
    const QByteArray newer = TestWebServer::httpDate(modified.addDays(1)).toLatin1();
    QTest::newRow("200") << int(TestWebServer::Primary) << path << good << QByteArray() << 200;
    QTest::newRow("200 by name") << int(TestWebServer::PrimaryByName) << path << good
                                 << QByteArray() << 200;
    QTest::newRow("200 second port")
            << int(TestWebServer::Secondary) << path << good << QByteArray() << 200;
    QTest::newRow("200 plain") << int(TestWebServer::PlainHttp) << path << good << QByteArray() << 200;
    QTest::newRow("200 since older") << int(TestWebServer::Primary) << path << good << older << 200;
    QTest::newRow("304 since same") << int(TestWebServer::Primary) << path << good << same << 304;
    QTest::newRow("304 since newer") << int(TestWebServer::Primary) << path << good << newer << 304;
    QTest::newRow("401 other token") << int(TestWebServer::Primary) << path
                                     << QStringLiteral("ApplePass x") << QByteArray() << 401;
    QTest::newRow("401 no token") << int(TestWebServer::Primary) << path << QString()
                                  << QByteArray() << 401;
    // The date alone would earn a 304. A 401 shows that the token is checked before the date, so
    // an unauthorised client does not learn whether the pass changed.
    QTest::newRow("401 token of 304") << int(TestWebServer::Primary) << path << QString() << same << 401;
    QTest::newRow("404 other serial")
            << int(TestWebServer::Primary) << encodedPassPath(QStringLiteral("2")) << good
            << QByteArray() << 404;
    // Dropping the first three characters turns /ws/v1/passes/... into /v1/passes/..., the same
    // request outside the service's root.
    QTest::newRow("404 outside /ws")
            << int(TestWebServer::Primary) << path.mid(3) << good << QByteArray() << 404;
}

void TestWebServerTest::passes()
{
    QFETCH(int, origin);
    QFETCH(QString, path);
    QFETCH(QString, authorization);
    QFETCH(QByteArray, ifModifiedSince);
    QFETCH(int, status);

    const Answer answer = send("GET", at(TestWebServer::Origin(origin), path), authorization,
                               QByteArray(), ifModifiedSince);
    QCOMPARE(answer.status, status);
    // The fixture's own 401 and 404 answers have no body, unlike the 401 that a behaviour
    // produces, which says "status 401".
    QCOMPARE(answer.body, status == 200 ? package : QByteArray());
    if (status == 200 || status == 304)
        QCOMPARE(answer.headers.value("last-modified"), TestWebServer::httpDate(modified).toLatin1());
}

// One registration from start to end: refused, made, repeated, listed, filtered by date and
// removed. Each step relies on the state the previous one left, so the order matters.
void TestWebServerTest::registrations()
{
    const QString device = QStringLiteral("device-1");
    const QString good = QStringLiteral("ApplePass ") + token;
    // The arg() with three values fills the places in a single pass, so the %20 and %2F inside the
    // encoded serial number are not mistaken for further places.
    const QString registration =
            QStringLiteral("/ws/v1/devices/%1/registrations/%2/%3")
                    .arg(device, type, QString::fromLatin1(QUrl::toPercentEncoding(serial)));
    const QString query = QStringLiteral("/ws/v1/devices/%1/registrations/%2").arg(device, type);
    const QByteArray push("{\"pushToken\": \"push-1\"}");

    QCOMPARE(send("POST", at(TestWebServer::Primary, registration), QStringLiteral("ApplePass x"), push)
                     .status,
             401);
    // 204 means that the device has nothing registered, which proves that the refused request
    // above left no trace.
    QCOMPARE(send("GET", at(TestWebServer::Primary, query)).status, 204);
    QCOMPARE(send("POST", at(TestWebServer::Primary, registration), good, push).status, 201);
    // Registering again is no error, but it answers 200 instead of 201 and must not add a second
    // entry.
    QCOMPARE(send("POST", at(TestWebServer::Primary, registration), good, push).status, 200);
    QCOMPARE(m_server.registrations().size(), 1);
    QCOMPARE(m_server.registrations().value(0).pushToken, QStringLiteral("push-1"));

    const QString tag = QString::number(modified.toSecsSinceEpoch());
    Answer listed = send("GET", at(TestWebServer::Primary, query));
    QCOMPARE(listed.status, 200);
    QCOMPARE(listed.body,
             QByteArray("{\"serialNumbers\": [\"E5 982/1\"], \"lastUpdated\": \"") + tag.toLatin1()
                     + "\"}");
    QUrl since = at(TestWebServer::Primary, query);
    since.setQuery(QStringLiteral("passesUpdatedSince=") + tag);
    // The tag stands for the pass's own second, and a pass counts as updated only when its date is
    // later. One second more, in the next step, is enough to list it again.
    QCOMPARE(send("GET", since).status, 204);
    m_server.putPass(type, serial, package, token, modified.addSecs(1));
    QCOMPARE(send("GET", since).status, 200);

    QCOMPARE(send("DELETE", at(TestWebServer::Primary, registration)).status, 401);
    QCOMPARE(send("DELETE", at(TestWebServer::Primary, registration), good).status, 200);
    QCOMPARE(m_server.registrations().size(), 0);
    // The log takes messages without a token. Its body still has to be JSON, as the single brace
    // below shows with a 400.
    QCOMPARE(send("POST", at(TestWebServer::Primary, QStringLiteral("/ws/v1/log")), QString(),
                  "{\"logs\": [\"a message\"]}")
                     .status,
             200);
    QCOMPARE(send("POST", at(TestWebServer::Primary, QStringLiteral("/ws/v1/log")), QString(), "{").status,
             400);
}

void TestWebServerTest::behaviours_data()
{
    QTest::addColumn<TestWebServer::Behaviour>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("header"); // "name: value", one that must be there
    QTest::addColumn<qint64>("received"); // for a reply that never ends: the bytes that come
    QTest::addColumn<bool>("normalThen"); // whether the next request gets the package

    // One object is reused for the rows: assigning {} puts the defaults back, and where that is
    // missing the row builds on the one before it. So "401 once" is the 401 with a limit of one
    // answer, and "oversize undeclared" is the oversize row without its length.
    TestWebServer::Behaviour b;
    b.status = 503;
    b.retryAfter = QStringLiteral("120");
    QTest::newRow("503 retry") << b << 503 << QByteArray("status 503\n")
                               << QByteArray("retry-after: 120") << qint64(-1) << false;
    b = {};
    b.status = 401;
    QTest::newRow("401") << b << 401 << QByteArray("status 401\n") << QByteArray() << qint64(-1)
                         << false;
    b.times = 1;
    QTest::newRow("401 once") << b << 401 << QByteArray("status 401\n") << QByteArray()
                              << qint64(-1) << true;
    b = {};
    b.delayMs = 200;
    // A late answer is still the right one, so the following request also gets the package
    // although the delay lasts.
    QTest::newRow("delay") << b << 200 << package << QByteArray() << qint64(-1) << true;
    b = {};
    b.cut = 10;
    // 10 of 53 bytes are left off and the declared length is 43 to match. To the client this is a
    // complete reply, so no network error gives the loss away.
    QTest::newRow("cut") << b << 200 << package.left(package.size() - 10)
                         << QByteArray("content-length: ") + QByteArray::number(package.size() - 10)
                         << qint64(-1) << false;
    b = {};
    b.oversize = 1000;
    // 1000 / 53 is 18, and one more makes 19 copies or 1007 bytes, which are then cut to exactly
    // 1000.
    const QByteArray repeated = package.repeated(1000 / package.size() + 1).left(1000);
    QTest::newRow("oversize") << b << 200 << repeated << QByteArray("content-length: 1000")
                              << qint64(-1) << false;
    b.declareLength = false;
    // Without a declared length the closing of the connection is what marks the end of the body,
    // hence the header that is expected here.
    QTest::newRow("oversize undeclared")
            << b << 200 << repeated << QByteArray("connection: close") << qint64(-1) << false;
    b = {};
    b.malformedJson = true;
    QTest::newRow("malformed") << b << 200 << QByteArray("{\"serialNumbers\": [\"1\", ")
                               << QByteArray() << qint64(-1) << false;
    b = {};
    b.redirectStatus = 307;
    b.redirectTo = QStringLiteral("/ws/elsewhere");
    QTest::newRow("redirect") << b << 307 << QByteArray() << QByteArray("location: /ws/elsewhere")
                              << qint64(-1) << false;
    b = {};
    b.stallAfter = 7;
    QTest::newRow("stall") << b << 200 << QByteArray() << QByteArray() << qint64(7) << false;
    b = {};
    b.endless = true;
    QTest::newRow("endless") << b << 200 << QByteArray() << QByteArray() << qint64(8 * 1024) << false;
}

void TestWebServerTest::behaviours()
{
    QFETCH(TestWebServer::Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, header);
    QFETCH(qint64, received);
    QFETCH(bool, normalThen);

    // Only at the primary origin: the second port answers normally.
    m_server.setPassBehaviour(type, serial, behaviour, TestWebServer::Primary);
    const QString path = encodedPassPath(serial);
    const QString authorization = QStringLiteral("ApplePass ") + token;
    // A stalled body ends by the transfer timeout, an endless one once enough came.
    const Answer answer =
            send("GET", at(TestWebServer::Primary, path), authorization, QByteArray(), QByteArray(),
                 received >= 0 ? 1000 : 10000, behaviour.endless ? received : -1);
    QCOMPARE(answer.status, status);
    if (received >= 0) {
        // Both the transfer timeout and the abort in send() end with this error, so one check
        // serves the stalled and the endless reply.
        QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
        QVERIFY2(answer.received >= received, qPrintable(QString::number(answer.received)));
        // A stall stops at exactly the set number of bytes. An endless body has usually gone past
        // it by the time progress is reported, so the lower bound above is all that can be asked.
        if (!behaviour.endless)
            QCOMPARE(answer.received, received);
    } else {
        QCOMPARE(answer.body, body);
    }
    if (!header.isEmpty()) {
        // Splits "retry-after: 120" at index 11 into the name and, two characters further on, the
        // value 120.
        const int colon = header.indexOf(": ");
        QCOMPARE(answer.headers.value(header.left(colon)), header.mid(colon + 2));
    }
    if (received < 0) // the misbehaviour lasts unless it was for once
        QCOMPARE(send("GET", at(TestWebServer::Primary, path), authorization).body == package,
                 normalThen);
    // The behaviour was set for the primary origin alone, so the same pass at the second port must
    // be untouched in each row.
    QCOMPARE(send("GET", at(TestWebServer::Secondary, path), authorization).body, package);
}

void TestWebServerTest::redirectChain()
{
    TestWebServer::Behaviour b;
    b.redirectStatus = 302;
    b.redirectHops = 3;
    b.redirectTo = at(TestWebServer::Secondary, encodedPassPath(serial)).toString();
    m_server.setPassBehaviour(type, serial, b, TestWebServer::Primary);

    QUrl url = at(TestWebServer::Primary, encodedPassPath(serial));
    const QString authorization = QStringLiteral("ApplePass ") + token;
    int redirects = 0;
    Answer answer;
    // Follows the redirects by hand. Three answers of 302 raise the count to 3 and the fourth
    // request leaves the loop with 200; the bound of 10 stops a chain that never ends.
    for (; redirects < 10; ++redirects) {
        answer = send("GET", url, authorization);
        if (answer.status != 302)
            break;
        // Resolving against the current URL handles a location that is only a path as well as a
        // complete one.
        url = url.resolved(QUrl(QString::fromUtf8(answer.headers.value("location"))));
    }
    QCOMPARE(redirects, 3);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, package);
    QCOMPARE(url.port(), m_server.port(TestWebServer::Secondary));
}

void TestWebServerTest::requestLog()
{
    const QString path = TestWebServer::passPath(type, serial);
    QCOMPARE(send("GET", at(TestWebServer::PrimaryByName, encodedPassPath(serial)),
                  QStringLiteral("ApplePass ") + token)
                     .status,
             200);
    QCOMPARE(send("POST", at(TestWebServer::PlainHttp, QStringLiteral("/ws/v1/log")), QString(),
                  "{\"logs\": [\"x\"]}")
                     .status,
             200);

    const QVector<TestWebServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    // The primary port serves two origins, by address and by name. The log has to keep them apart
    // although the port is the same, or the token checks below could not tell where a credential
    // went.
    QCOMPARE(requests[0].origin, TestWebServer::PrimaryByName);
    QCOMPARE(requests[0].port, m_server.port(TestWebServer::Primary));
    QCOMPARE(requests[0].method, QStringLiteral("GET"));
    QCOMPARE(requests[0].path, path);
    // The target is the path as it was sent, with its percent-encoding; the path compared above is
    // the server's own form of it.
    QCOMPARE(requests[0].target, QStringLiteral("/ws/v1/passes/pass.com.example.test/E5%20982%2F1"));
    QCOMPARE(requests[1].origin, TestWebServer::PlainHttp);
    QCOMPARE(requests[1].body, QByteArray("{\"logs\": [\"x\"]}"));
    QVERIFY(m_server.tokenSentTo(TestWebServer::PrimaryByName, token));
    QVERIFY(!m_server.tokenSentTo(TestWebServer::Primary, token));
    QVERIFY(!m_server.tokenSentTo(TestWebServer::PlainHttp, token));
    m_server.clearRequests();
    QVERIFY(m_server.requests().isEmpty());
}

// Network requests and their signals need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestWebServerTest)
#include "tst_testwebserver.moc"
