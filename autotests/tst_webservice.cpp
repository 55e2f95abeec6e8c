// SPDX-License-Identifier: MIT
// The pass web service client: the addresses it builds, what it reads from a server's headers
// and JSON, where it lets a request and its token go, the checks a new package passes, the
// failures it reports before sending anything, and every operation against a real local
// HTTPS service (TestWebServer) that misbehaves in each of the ways a server can.
#include <Tessera/pass.h>
#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>

#include <originpolicy_p.h>
#include <replacementcheck_p.h>
#include <serviceanswers_p.h>
#include <serviceurls_p.h>

#include "packagebuilder.h"
#include "testauthority.h"
#include "testwebserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// Tests the client in two layers. Helpers that build addresses, read answers and judge origins or
// packages are called directly with table rows, while whole requests run against a local server
// that one object shares between tests. Each data function adds columns that its test fetches
// again by the same name and type. The signing chain and the server must exist before the tables
// are built, since some rows hold signed packages or the server's own addresses. The server keeps
// its state from test to test, so tests that use it clear its behaviours first and store the pass
// they need.
Q_DECLARE_METATYPE(Tessera::OriginPolicy::ServiceVerdict)
Q_DECLARE_METATYPE(Tessera::OriginPolicy::RedirectVerdict)

using namespace Tessera;
using namespace TesseraTest;

namespace {

// initTestCase() issues the signing certificate for this type and team, and passJson() uses both
// as defaults. They have to stay in step, or the signed packages would name another pass than
// their signer does.
const QString passType = QStringLiteral("pass.com.example.rail");
const QString team = QStringLiteral("A1B2C3D4E5");
// One fixed value is sent by the client, expected by the server and searched for afterwards in
// error texts and recorded requests. The searches look for this exact text, so a test that uses
// another token must look for that one itself, as operations() does.
const QString token = QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc");

// The type and the team can be replaced one at a time, so a mismatch row differs from the held
// pass in a single identifier and the error can be traced to it.
QJsonObject passJson(const QString &serial, const QString &type = passType,
                     const QString &teamIdentifier = team)
{
    return passJsonOfStyle(
            QStringLiteral("storeCard"),
            { { QStringLiteral("passTypeIdentifier"), type },
              { QStringLiteral("serialNumber"), serial },
              { QStringLiteral("teamIdentifier"), teamIdentifier },
              { QStringLiteral("organizationName"), QStringLiteral("Example Rail") },
              { QStringLiteral("description"), QStringLiteral("A ticket") },
              { QStringLiteral("webServiceURL"), QStringLiteral("https://passes.example.com/ws/") },
              { QStringLiteral("authenticationToken"), token } });
}

// Packs pass.json alone, with neither manifest.json nor signature. Such a package opens and can be
// compared with the held pass, but it cannot be verified as authentic, which is what the "unsigned
// replacement" rows rely on.
QByteArray unsignedPackage(const QJsonObject &json)
{
    return PackageBuilder()
            .addFile(QStringLiteral("pass.json"), QJsonDocument(json).toJson(QJsonDocument::Compact))
            .build();
}

// Describes the same pass as passJson("S-1"): its type, serial number and team are the ones a
// replacement is compared with. The authentic flag says how the held pass was judged, and it
// decides whether an unsigned replacement is accepted.
PassWebServiceTarget heldTarget(bool authentic = false)
{
    PassWebServiceTarget target;
    target.webServiceUrl = QUrl(QStringLiteral("https://passes.example.com/ws/"));
    target.authenticationToken = token;
    target.passTypeIdentifier = passType;
    target.serialNumber = QStringLiteral("S-1");
    target.teamIdentifier = team;
    target.authentic = authentic;
    return target;
}

// A fixed clock that retryAfter() hands to the parser, so its expected times are exact. It falls
// on Monday 1 June 2026 at noon UTC, and the HTTP dates in that table are written relative to it.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
// A whole second, because HTTP dates carry no fractions. It is stored with each pass on the
// server, comes back as the Last-Modified text, and its seconds since the epoch are the tag that
// operations() expects with the list of serial numbers.
const QDateTime modified(QDate(2026, 5, 1), QTime(12, 30, 5), Qt::UTC);
const QString device = QStringLiteral("d3v1c3");

// The package a server row serves instead of the held pass's next version.
enum class Served {
    Same, // the same pass, unsigned
    SameSigned, // the same pass, signed by the test authority
    // This row and the two after it change one identifier each and leave the package unsigned.
    // fetch() turns them into JSON; for example the serial number becomes "E5 982/2" where the
    // target holds "E5 982/1".
    OtherSerial,
    OtherType,
    OtherTeam,
};

// Where the token of a server row may have gone: these origins and no other.
using Origins = QVector<int>;

// Waits for @p reply's finished(), at most @p ms; true when it came exactly once.
bool waitFinished(PassWebServiceReply *reply, int ms = 20000)
{
    // The spy only counts emissions from here on, so call this before control returns to the event
    // loop after the request. A reply that emitted finished() within the request call would
    // already be finished with a count of 0, and the result would be false.
    QSignalSpy finished(reply, &PassWebServiceReply::finished);
    if (!reply->isFinished() && !finished.wait(ms))
        return false;
    QCoreApplication::processEvents(); // a second emission would come now
    return finished.count() == 1 && reply->isFinished();
}

} // namespace

// The macro specialises a template at global scope, so it stands after the unnamed namespace is
// closed. It must also come before fetch_data(), which stores Served values in a test column.
Q_DECLARE_METATYPE(Served)

class TestWebService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void urls_data();
    void urls();
    void registrationsQuery_data();
    void registrationsQuery();

    void retryAfter_data();
    void retryAfter();
    void lastModified_data();
    void lastModified();
    void serialNumbers_data();
    void serialNumbers();

    void serviceOrigin_data();
    void serviceOrigin();
    void redirects_data();
    void redirects();

    void targetFromPass();
    void updatable_data();
    void updatable();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void settings();

    void replacement_data();
    void replacement();

    void fetch_data();
    void fetch();
    void operations();
    void serialNumbersAnswers_data();
    void serialNumbersAnswers();
    void cancelWhileSlow();
    void deleteWhileSlow();
    void serviceDeletedWhileSlow();

private:
    QByteArray signedPackage(const QJsonObject &json) const;
    // Gives the held pass the address of one of the server's origins. The caller picks the origin
    // to start from another address, as the plain HTTP rows of fetch() do.
    PassWebServiceTarget serverTarget(TestWebServer::Origin origin = TestWebServer::Primary) const;
    // A service that trusts the test server's authority and verifies with the test authority.
    std::unique_ptr<PassWebService> newService() const;

    // One server serves every test in this class. Passes, registrations and recorded requests stay
    // in it until something removes them, so the order of the tests can matter.
    TestWebServer m_server;
    // The root is the trust anchor, the intermediate links the signer to it, and the signer signs
    // the manifests. They are kept as members because signedPackage() and settings() need them
    // after the set-up.
    TestCertificate m_root;
    TestCertificate m_intermediate;
    TestCertificate m_signer;
    PassVerifier m_testVerifier; // trusts the test authority only
};

// Qt Test runs this before the other slots and their data functions, and runs none of them if it
// fails. That is why the later code can use the certificates and the server's address without
// checking them again.
void TestWebService::initTestCase()
{
    const SigningChain chain = issueSigningChain(QStringLiteral("Web Service Test"), passType, team);
    m_root = chain.root;
    m_intermediate = chain.intermediate;
    m_signer = chain.signer;
    QVERIFY(m_testVerifier.setTrustAnchors(m_root.pem()));
    // The intermediate is given apart from the anchors: it helps to build the chain up to the root
    // but is not trusted by itself.
    QVERIFY(m_testVerifier.setIntermediates(m_intermediate.pem()));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

// The bytes of pass.json are made once and used both for the manifest and for the archive, and the
// signature is made over the very manifest bytes that are packed. Any difference between the
// packed and the signed bytes would make the package fail verification.
QByteArray TestWebService::signedPackage(const QJsonObject &json) const
{
    const QByteArray passJsonBytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    const QByteArray manifest = manifestFor({ { QStringLiteral("pass.json"), passJsonBytes } });
    return PackageBuilder()
            .addFile(QStringLiteral("pass.json"), passJsonBytes)
            .addFile(QStringLiteral("manifest.json"), manifest)
            .addFile(QStringLiteral("signature"), signManifest(manifest, m_signer, SignatureRequest()))
            .build();
}

// Starts from heldTarget() and replaces only the address and the serial number, so the token, type
// and team are the ones the server is given with putPass().
PassWebServiceTarget TestWebService::serverTarget(TestWebServer::Origin origin) const
{
    PassWebServiceTarget target = heldTarget();
    target.webServiceUrl = m_server.url(origin);
    target.serialNumber = QStringLiteral("E5 982/1"); // a space and a slash on the way
    return target;
}

std::unique_ptr<PassWebService> TestWebService::newService() const
{
    auto service = std::make_unique<PassWebService>();
    // QVERIFY ends with a plain return and so cannot be used in a function that returns a value.
    // Stopping the program also keeps a missing authority from showing up later as a TLS error in
    // every server test.
    if (!service->addCaCertificates(m_server.caPem()))
        qFatal("the test server's authority does not read");
    // Two separate kinds of trust are set here: the authority added above is for the TLS
    // connection, and this verifier is for the signature inside a package. The "untrusted
    // certificate" row of fetch() leaves out the first and keeps the second.
    service->setVerifier(m_testVerifier);
    return service;
}

// --- addresses ------------------------------------------------------------------------------

void TestWebService::urls_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("pass");
    QTest::addColumn<QByteArray>("registration");

    // A QByteArray, so that joining it with the literals gives a QByteArray too, the type that
    // toEncoded() returns and the columns hold.
    const QByteArray type = "pass.com.example.rail";
    QTest::newRow("plain") << "https://passes.example.com/ws/"
                           << "S-1"
                           << "https://passes.example.com/ws/v1/passes/" + type + "/S-1"
                           << "https://passes.example.com/ws/v1/devices/dev%201/registrations/"
                    + type + "/S-1";
    // The last path segment must survive without a trailing slash. Ordinary relative resolution
    // would replace "ws" with "v1"; the expected address keeps both.
    QTest::newRow("base without slash")
            << "https://passes.example.com/ws"
            << "S-1"
            << "https://passes.example.com/ws/v1/passes/" + type + "/S-1"
            << "https://passes.example.com/ws/v1/devices/dev%201/registrations/" + type + "/S-1";
    QTest::newRow("host only") << "https://passes.example.com"
                               << "S-1"
                               << "https://passes.example.com/v1/passes/" + type + "/S-1"
                               << "https://passes.example.com/v1/devices/dev%201/registrations/"
                    + type + "/S-1";
    // The port is part of where the service lives and stays, while the user name, password, query
    // and fragment are left out of the result. None of them may end up in front of or behind the
    // v1 path.
    QTest::newRow("query, fragment and user dropped")
            << "https://user:pw@passes.example.com:8443/ws/?a=b#top"
            << "S-1"
            << "https://passes.example.com:8443/ws/v1/passes/" + type + "/S-1"
            << "https://passes.example.com:8443/ws/v1/devices/dev%201/registrations/" + type + "/S-1";
    // A slash in a serial number is data. Left as it is, "a/b" would make two segments and name
    // another resource, so it has to arrive as "a%2Fb".
    QTest::newRow("slash in serial")
            << "https://passes.example.com/"
            << "a/b"
            << "https://passes.example.com/v1/passes/" + type + "/a%2Fb"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/a%2Fb";
    // Dots have no need of escaping, so the builder leaves ".." as the last segment and must not
    // fold it into the parent path. Sending such an address is prevented elsewhere:
    // refusedBeforeSending() expects this serial number to be turned down.
    QTest::newRow("dot segments stay data")
            << "https://passes.example.com/"
            << ".."
            << "https://passes.example.com/v1/passes/" + type + "/.."
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/..";
    // Unescaped, the question mark would start a query and the hash a fragment that is never sent,
    // leaving only "x" in the path.
    QTest::newRow("query and fragment characters")
            << "https://passes.example.com/"
            << "x?y=1#z"
            << "https://passes.example.com/v1/passes/" + type + "/x%3Fy%3D1%23z"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/x%3Fy%3D1%23z";
    // The percent sign has to be escaped itself, giving "%25", or the server would try to decode
    // what follows it. The plus becomes "%2B", since some servers read a bare plus as a space.
    QTest::newRow("percent and plus")
            << "https://passes.example.com/"
            << "100%+1"
            << "https://passes.example.com/v1/passes/" + type + "/100%25%2B1"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/100%25%2B1";
    // Escaping works on UTF-8 bytes, so the one letter ü becomes the two escapes "%C3%BC".
    QTest::newRow("non-ASCII") << "https://passes.example.com/" << QStringLiteral("Zürich 1")
                               << "https://passes.example.com/v1/passes/" + type + "/Z%C3%BCrich%201"
                               << "https://passes.example.com/v1/devices/dev%201/registrations/"
                    + type + "/Z%C3%BCrich%201";
}

void TestWebService::urls()
{
    QFETCH(QString, base);
    QFETCH(QString, serial);
    QFETCH(QByteArray, pass);
    QFETCH(QByteArray, registration);
    const QUrl url(base);
    // The encoded bytes are compared, not toString(), whose default form shows some escapes
    // decoded and would hide a missing one.
    QCOMPARE(ServiceUrls::pass(url, passType, serial).toEncoded(), pass);
    QCOMPARE(ServiceUrls::registration(url, QStringLiteral("dev 1"), passType, serial).toEncoded(),
             registration);
    // The path the server sees splits into exactly the segments given.
    const QStringList segments =
            ServiceUrls::pass(url, passType, serial).path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // Splitting has to happen on the encoded path, before decoding. For "a/b" the last segment is
    // "a%2Fb" and decodes to the whole serial number; with a raw slash the split would leave only
    // "b" and the comparison would fail.
    QCOMPARE(QUrl::fromPercentEncoding(segments.last().toLatin1()), serial);
}

void TestWebService::registrationsQuery_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray path =
            "https://passes.example.com/v1/devices/d/registrations/pass.com.example.rail";
    // Without a tag the address has no query at all, not an empty passesUpdatedSince parameter.
    QTest::newRow("no tag: every pass") << QString() << path;
    QTest::newRow("tag") << "1718386800" << path + "?passesUpdatedSince=1718386800";
    // The tag comes from the server and is returned as it was, so its delimiters must be escaped.
    // A bare "&" in "a+b&c=d e" would cut the tag at "a+b" and add a second parameter named "c".
    QTest::newRow("tag with delimiters")
            << "a+b&c=d e" << path + "?passesUpdatedSince=a%2Bb%26c%3Dd%20e";
}

void TestWebService::registrationsQuery()
{
    QFETCH(QString, tag);
    QFETCH(QByteArray, expected);
    QCOMPARE(ServiceUrls::registrations(QUrl(QStringLiteral("https://passes.example.com")),
                                        QStringLiteral("d"), passType, tag)
                     .toEncoded(),
             expected);
}

// --- what a server's answer is read into ------------------------------------------------------

void TestWebService::retryAfter_data()
{
    // A valid expected time means the header was understood, and an invalid QDateTime means it was
    // ignored. Results stay between now and one day later, whichever form the header takes.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("seconds") << QByteArray("120") << now.addSecs(120);
    QTest::newRow("seconds with spaces") << QByteArray(" 30 ") << now.addSecs(30);
    QTest::newRow("zero") << QByteArray("0") << now;
    // One second over a day is cut back to 86400 seconds, so a server cannot postpone the next
    // request for longer than that.
    QTest::newRow("over a day") << QByteArray("86401") << now.addSecs(86400);
    // The number does not fit in 64 bits. It still counts as a very long wait and gets the upper
    // bound, where a failed conversion would have made it look like no header at all.
    QTest::newRow("overflowing") << QByteArray("99999999999999999999999") << now.addSecs(86400);
    QTest::newRow("negative") << QByteArray("-5") << QDateTime();
    QTest::newRow("fraction") << QByteArray("1.5") << QDateTime();
    // The date is 13:30 and the fixed clock stands at 12:00, which gives 90 minutes or 5400
    // seconds.
    QTest::newRow("date") << QByteArray("Mon, 01 Jun 2026 13:30:00 GMT") << now.addSecs(5400);
    // A time that has passed gives the present moment, so callers never get a retry time lying
    // before now.
    QTest::newRow("date in the past") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << now;
    QTest::newRow("date years ahead")
            << QByteArray("Wed, 31 Dec 2036 23:59:59 GMT") << now.addSecs(86400);
    // The older date form with a two-digit year: "26" has to be read as 2026, ten minutes after
    // the fixed clock.
    QTest::newRow("RFC 850 date") << QByteArray("Monday, 01-Jun-26 12:10:00 GMT") << now.addSecs(600);
    // This form pads the day with a space and names no zone. It is read as GMT, five seconds after
    // the fixed clock.
    QTest::newRow("asctime date") << QByteArray("Mon Jun  1 12:00:05 2026") << now.addSecs(5);
    // June has 30 days. The date is turned down rather than carried over to 1 July.
    QTest::newRow("no such day") << QByteArray("Mon, 31 Jun 2026 12:00:00 GMT") << QDateTime();
    QTest::newRow("not GMT") << QByteArray("Mon, 01 Jun 2026 13:30:00 CET") << QDateTime();
    QTest::newRow("words") << QByteArray("later") << QDateTime();
    QTest::newRow("empty") << QByteArray() << QDateTime();
}

void TestWebService::retryAfter()
{
    QFETCH(QByteArray, value);
    QFETCH(QDateTime, expected);
    QCOMPARE(ServiceAnswers::retryAfter(value, now), expected);
}

void TestWebService::lastModified_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // The value is kept as text and not turned into a date, because the client only hands it back
    // to the server. That is also why "tag-7" in the next row is accepted.
    QTest::newRow("date") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT")
                          << QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT");
    QTest::newRow("trimmed") << QByteArray("  tag-7 ") << QStringLiteral("tag-7");
    // The stored value is later sent as If-Modified-Since, where a line break would end that
    // header and begin another. The whole value is dropped, not just the part after the break.
    QTest::newRow("line break: a header of its own")
            << QByteArray("x\r\nSet-Cookie: a=b") << QString();
    QTest::newRow("not ASCII") << QByteArray("Z\xc3\xbcrich") << QString();
    QTest::newRow("too long") << QByteArray(129, 'a') << QString();
}

void TestWebService::lastModified()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QCOMPARE(ServiceAnswers::lastModified(value), expected);
}

void TestWebService::serialNumbers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QString>("tag");
    // The read column is the expected return value. The rows that expect false also expect an
    // empty list and tag, so a caller cannot pick up half an answer.
    QTest::newRow("two") << QByteArray(R"({"serialNumbers":["S-1","S-2"],"lastUpdated":"1718"})")
                         << true << QStringList{ QStringLiteral("S-1"), QStringLiteral("S-2") }
                         << QStringLiteral("1718");
    // An empty list with an empty tag is a valid answer. Compare the "no tag" row, where
    // lastUpdated is missing altogether and the answer is refused.
    QTest::newRow("none") << QByteArray(R"({"serialNumbers":[],"lastUpdated":""})") << true
                          << QStringList() << QString();
    QTest::newRow("malformed") << QByteArray(R"({"serialNumbers":["S-1")") << false << QStringList()
                               << QString();
    QTest::newRow("not an object") << QByteArray(R"(["S-1"])") << false << QStringList() << QString();
    QTest::newRow("serials not a list") << QByteArray(R"({"serialNumbers":"S-1","lastUpdated":"1"})")
                                        << false << QStringList() << QString();
    // One wrong entry spoils the answer as a whole; "S-1" is not kept, since a shortened list
    // would look complete to the caller.
    QTest::newRow("a number among them")
            << QByteArray(R"({"serialNumbers":["S-1",2],"lastUpdated":"1"})") << false
            << QStringList() << QString();
    QTest::newRow("no tag") << QByteArray(R"({"serialNumbers":["S-1"]})") << false << QStringList()
                            << QString();
    // The JSON is well formed and has both members, so only its size can get it refused: the
    // serial number alone fills 65536 bytes and the text around it goes beyond the bound.
    QByteArray large =
            R"({"serialNumbers":[")" + QByteArray(64 * 1024, 'x') + R"("],"lastUpdated":"1"})";
    QTest::newRow("over 64 KiB") << large << false << QStringList() << QString();
}

void TestWebService::serialNumbers()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QStringList, serials);
    QFETCH(QString, tag);
    ServiceAnswers::SerialNumbers answer;
    QString reason;
    QCOMPARE(ServiceAnswers::readSerialNumbers(json, &answer, &reason), read);
    // A reason is given exactly when reading fails, which lets callers show it without testing for
    // an empty text.
    QCOMPARE(reason.isEmpty(), read);
    QCOMPARE(answer.serialNumbers, serials);
    QCOMPARE(answer.lastUpdated, tag);
}

// --- where requests go ----------------------------------------------------------------------

void TestWebService::serviceOrigin_data()
{
    using V = OriginPolicy::ServiceVerdict;
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowLoopback");
    QTest::addColumn<V>("verdict");
    QTest::newRow("HTTPS") << "https://passes.example.com/" << false << V::Allowed;
    QTest::newRow("HTTPS upper case") << "HTTPS://PASSES.EXAMPLE.COM/" << false << V::Allowed;
    QTest::newRow("HTTP") << "http://passes.example.com/" << false << V::Insecure;
    // The loopback permission covers loopback hosts only. Turning it on must not open plain HTTP
    // to the rest of the network.
    QTest::newRow("HTTP, loopback allowed, remote host")
            << "http://passes.example.com/" << true << V::Insecure;
    QTest::newRow("HTTP to 127.0.0.1, not allowed") << "http://127.0.0.1:8080/" << false << V::Insecure;
    QTest::newRow("HTTP to 127.0.0.1") << "http://127.0.0.1:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to 127.3.4.5") << "http://127.3.4.5/" << true << V::Allowed;
    QTest::newRow("HTTP to ::1") << "http://[::1]:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to localhost") << "http://LocalHost:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to a private address") << "http://10.0.0.1/" << true << V::Insecure;
    // The host has to be compared as an address or as a whole name. A test for the prefix "127."
    // would accept this remote name.
    QTest::newRow("HTTP to a name that starts like loopback")
            << "http://127.0.0.1.example.com/" << true << V::Insecure;
    QTest::newRow("FTP") << "ftp://passes.example.com/" << true << V::Insecure;
    // Unusable stands for an address without a host to talk to, as here and in the next row. It is
    // kept apart from Insecure, which stands for a usable host with a scheme that is not allowed.
    QTest::newRow("relative") << "/ws/" << true << V::Unusable;
    QTest::newRow("no host") << "https:///ws" << true << V::Unusable;
}

void TestWebService::serviceOrigin()
{
    QFETCH(QString, url);
    QFETCH(bool, allowLoopback);
    QFETCH(OriginPolicy::ServiceVerdict, verdict);
    QCOMPARE(OriginPolicy::checkService(QUrl(url), allowLoopback), verdict);
}

void TestWebService::redirects_data()
{
    using V = OriginPolicy::RedirectVerdict;
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("target");
    QTest::addColumn<V>("verdict");
    const QString service = QStringLiteral("https://passes.example.com/ws/");
    QTest::newRow("another path") << service << "https://passes.example.com/other/v1/passes/t/s"
                                  << V::Follow;
    // Port 443 is the HTTPS default, so this is the same origin as the service address without a
    // port. A comparison of the raw port values would see 443 against "not set" and refuse it.
    QTest::newRow("default port spelled out")
            << service << "https://passes.example.com:443/x" << V::Follow;
    QTest::newRow("host in capitals") << service << "https://PASSES.example.com/x" << V::Follow;
    QTest::newRow("another host") << service << "https://evil.example.net/x" << V::OtherOrigin;
    // An origin is matched on the exact host. A subdomain may belong to somebody else and does not
    // inherit the token.
    QTest::newRow("a subdomain") << service << "https://a.passes.example.com/x" << V::OtherOrigin;
    QTest::newRow("another port") << service << "https://passes.example.com:8443/x" << V::OtherOrigin;
    // Scheme and port both differ here, yet the verdict is PlainHttp and not OtherOrigin, so a
    // step down from HTTPS can be told apart from a move to another server.
    QTest::newRow("plain HTTP, same host") << service << "http://passes.example.com/x" << V::PlainHttp;
    QTest::newRow("another scheme") << service << "ftp://passes.example.com/x" << V::OtherOrigin;
    QTest::newRow("no host") << service << "https:///x" << V::Unusable;
    QTest::newRow("loopback HTTP service, same origin") << "http://127.0.0.1:8080/"
                                                        << "http://127.0.0.1:8080/y" << V::Follow;
    // The service itself uses plain HTTP here, so nothing is stepped down from. Only the port
    // differs, 8080 against 8081, and the verdict is OtherOrigin.
    QTest::newRow("loopback HTTP service, other port") << "http://127.0.0.1:8080/"
                                                       << "http://127.0.0.1:8081/y" << V::OtherOrigin;
}

void TestWebService::redirects()
{
    QFETCH(QString, service);
    QFETCH(QString, target);
    QFETCH(OriginPolicy::RedirectVerdict, verdict);
    QCOMPARE(OriginPolicy::checkRedirect(QUrl(service), QUrl(target)), verdict);
}

// --- targets and the failures found before sending ------------------------------------------

void TestWebService::targetFromPass()
{
    const std::unique_ptr<Pass> pass(
            Pass::fromData(unsignedPackage(passJson(QStringLiteral("S-1")))));
    QVERIFY(pass);
    // The second argument alone sets the authentic flag: the package here is unsigned and the
    // target still says true. The caller has to verify the pass beforehand and pass on the result.
    const PassWebServiceTarget target = PassWebServiceTarget::fromPass(*pass, true);
    QCOMPARE(target.webServiceUrl, QUrl(QStringLiteral("https://passes.example.com/ws/")));
    QCOMPARE(target.authenticationToken, token);
    QCOMPARE(target.passTypeIdentifier, passType);
    QCOMPARE(target.serialNumber, QStringLiteral("S-1"));
    QCOMPARE(target.teamIdentifier, team);
    QVERIFY(target.authentic);
    // A package does not say when the server last changed it. The field starts empty and has to be
    // filled by the caller, from an earlier reply, before a fetch can be answered with 304.
    QVERIFY(target.lastModified.isEmpty());
    QVERIFY(target.isUpdatable());
}

void TestWebService::updatable_data()
{
    // The text selects the member that updatable() clears. Its last branch takes whatever is not
    // recognised as the serial number, so a new row needs a branch of its own there.
    QTest::addColumn<QString>("member");
    QTest::newRow("no web service") << "webServiceUrl";
    QTest::newRow("no token") << "authenticationToken";
    QTest::newRow("no type") << "passTypeIdentifier";
    QTest::newRow("no serial number") << "serialNumber";
}

void TestWebService::updatable()
{
    QFETCH(QString, member);
    PassWebServiceTarget target = heldTarget();
    if (member == QLatin1String("webServiceUrl"))
        target.webServiceUrl = QUrl();
    else if (member == QLatin1String("authenticationToken"))
        target.authenticationToken.clear();
    else if (member == QLatin1String("passTypeIdentifier"))
        target.passTypeIdentifier.clear();
    else
        target.serialNumber.clear();
    QVERIFY(!target.isUpdatable());
    target.teamIdentifier.clear(); // not needed to ask
    QVERIFY(!target.isUpdatable());
}

void TestWebService::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("tokenValue");
    QTest::addColumn<bool>("allowLoopback");
    QTest::addColumn<PassWebServiceReply::Error>("error");
    QTest::newRow("no token") << "https://passes.example.com/" << QString() << false
                              << PassWebServiceReply::NotUpdatableError;
    // A line break inside the token would end the Authorization header and start a header named
    // X-A. The token is turned down before a request is made from it.
    QTest::newRow("token with a line break")
            << "https://passes.example.com/" << QString(token + QLatin1String("\r\nX-A: b"))
            << false << PassWebServiceReply::NotUpdatableError;
    // The table has no column for the serial number. The test looks for ".." in the row's name and
    // sets the serial number from that, so renaming this row would change what it tests.
    QTest::newRow("serial number \"..\"") << "https://passes.example.com/" << token << false
                                          << PassWebServiceReply::NotUpdatableError;
    // The loopback permission is on, but the host is remote, so the refusal shows that the
    // permission is checked against the host.
    QTest::newRow("plain HTTP") << "http://passes.example.com/" << token << true
                                << PassWebServiceReply::InsecureUrlError;
    QTest::newRow("plain HTTP to loopback, not allowed")
            << "http://127.0.0.1:9/" << token << false << PassWebServiceReply::InsecureUrlError;
    QTest::newRow("FTP") << "ftp://passes.example.com/" << token << false
                         << PassWebServiceReply::InsecureUrlError;
}

// Refused requests finish like any other: later, once, and without the token in the text.
void TestWebService::refusedBeforeSending()
{
    QFETCH(QString, url);
    QFETCH(QString, tokenValue);
    QFETCH(bool, allowLoopback);
    QFETCH(PassWebServiceReply::Error, error);
    PassWebServiceTarget target = heldTarget();
    target.webServiceUrl = QUrl(url);
    target.authenticationToken = tokenValue;
    if (QByteArray(QTest::currentDataTag()).contains(".."))
        target.serialNumber = QStringLiteral("..");
    // No authority and no verifier are needed, because none of these requests gets as far as a
    // connection.
    PassWebService service;
    service.setAllowPlainHttpToLoopback(allowLoopback);

    // Three operations that send the token are given the same bad target and must all report the
    // same error. They start together, which also shows that several refused replies can be
    // pending on one service.
    const std::unique_ptr<PassWebServiceReply> replies[] = {
        std::unique_ptr<PassWebServiceReply>(service.fetchLatestPass(target)),
        std::unique_ptr<PassWebServiceReply>(
                service.registerDevice(target, QStringLiteral("d"), QStringLiteral("push"))),
        std::unique_ptr<PassWebServiceReply>(service.unregisterDevice(target, QStringLiteral("d"))),
    };
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto &reply : replies) {
        // The spies are connected before the event loop runs again. The replies must still be
        // pending at this point, so the caller of the real service likewise has time to connect to
        // finished().
        spies.push_back(std::make_unique<QSignalSpy>(reply.get(), &PassWebServiceReply::finished));
        QVERIFY(!reply->isFinished()); // not from within the call
        QCOMPARE(reply->outcome(), PassWebServiceReply::Pending);
        QCOMPARE(reply->error(), PassWebServiceReply::NoError);
    }
    QTRY_VERIFY(std::all_of(spies.cbegin(), spies.cend(),
                            [](const auto &spy) { return spy->count() > 0; }));
    QCoreApplication::processEvents();
    for (size_t i = 0; i < spies.size(); ++i) {
        const PassWebServiceReply *reply = replies[i].get();
        QCOMPARE(spies[i]->count(), 1);
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->outcome(), PassWebServiceReply::Failed);
        QCOMPARE(reply->error(), error);
        QVERIFY(!reply->errorString().isEmpty());
        QVERIFY(!reply->errorString().contains(token));
        // Zero stands for no HTTP answer, as in the fetch() rows that fail before a status
        // arrives.
        QCOMPARE(reply->httpStatus(), 0);
        // Cancelling a finished reply must neither replace its error with CanceledError nor emit
        // finished() again. The next line checks the error, and the signal count is checked once
        // more after the events have run.
        replies[i]->cancel(); // nothing once finished
        QCOMPARE(reply->error(), error);
    }
    QCoreApplication::processEvents();
    QCOMPARE(spies[0]->count(), 1);
}

void TestWebService::settings()
{
    PassWebService service;
    QVERIFY(service.networkAccessManager());
    QCOMPARE(service.timeout(), 60000);
    QCOMPARE(service.stallTimeout(), 15000);
    // 64 MiB, that is 67108864 bytes. One factor is made qint64 so that the product has the type
    // of the getter, which QCOMPARE requires.
    QCOMPARE(service.maximumPackageSize(), qint64(64) * 1024 * 1024);
    // The "three redirects" and "four redirects" rows of fetch_data() sit on either side of this
    // number and have to move with it.
    QCOMPARE(PassWebService::maximumRedirects(), 3);
    QVERIFY(!service.allowPlainHttpToLoopback());
    QVERIFY(!service.addCaCertificates("not a certificate"));
    // Two PEM certificates joined into one text are accepted in a single call.
    QVERIFY(service.addCaCertificates(m_root.pem() + m_intermediate.pem()));
    service.setVerifier(m_testVerifier);
    // Only the root counts as a trust anchor; the intermediate that initTestCase() gave the same
    // verifier does not raise the number.
    QCOMPARE(service.verifier().trustAnchorCount(), 1);
}

// --- the new package ------------------------------------------------------------------------

void TestWebService::replacement_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("heldAuthentic");
    QTest::addColumn<PassWebServiceReply::Error>("error");
    QTest::addColumn<QString>("reason");

    const QByteArray authentic = signedPackage(passJson(QStringLiteral("S-1")));
    const QByteArray plain = unsignedPackage(passJson(QStringLiteral("S-1")));

    // A pass that was never authentic may be replaced by an unsigned one. The last row uses the
    // same package against an authentic pass and expects a refusal.
    QTest::newRow("same pass, unsigned, held unsigned")
            << plain << false << PassWebServiceReply::NoError << QString();
    QTest::newRow("same pass, signed, held authentic")
            << authentic << true << PassWebServiceReply::NoError << QString();
    QTest::newRow("truncated") << plain.left(plain.size() / 2) << false
                               << PassWebServiceReply::InvalidPassError << "does not open";
    // What a server might send with status 200 during an outage. It has to fail as an invalid pass
    // with a reason that names the archive format.
    QTest::newRow("not a package") << QByteArray("<html>maintenance</html>") << false
                                   << PassWebServiceReply::InvalidPassError << "not a ZIP archive";
    QTest::newRow("other serial number")
            << unsignedPackage(passJson(QStringLiteral("S-2"))) << false
            << PassWebServiceReply::IdentityMismatchError << "serial number";
    QTest::newRow("other pass type")
            << unsignedPackage(passJson(QStringLiteral("S-1"), QStringLiteral("pass.com.example.other")))
            << false << PassWebServiceReply::IdentityMismatchError << "pass type identifier";
    // Serial number and type both match, so the refusal can only come from the team.
    QTest::newRow("other team") << unsignedPackage(
            passJson(QStringLiteral("S-1"), passType, QStringLiteral("Z9Y8X7W6V5")))
                                << false << PassWebServiceReply::IdentityMismatchError
                                << "team identifier";
    // The identity matches in full, so only the lost signature is left to object to. The reason
    // names manifest.json, which the unsigned package lacks.
    QTest::newRow("unsigned replacement of an authentic pass")
            << plain << true << PassWebServiceReply::NotAuthenticError << "manifest.json";
}

void TestWebService::replacement()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, heldAuthentic);
    QFETCH(PassWebServiceReply::Error, error);
    QFETCH(QString, reason);
    const ReplacementCheck check = checkReplacement(package, heldTarget(heldAuthentic), m_testVerifier);
    QCOMPARE(check.error, error);
    // Every text contains the empty text, so this check says nothing for rows without a reason.
    // For those the next line requires the error text itself to be empty.
    QVERIFY2(check.errorString.contains(reason), qPrintable(check.errorString));
    QCOMPARE(check.errorString.isEmpty(), error == PassWebServiceReply::NoError);
    // This holds because the two accepted rows pair unsigned with not authentic and signed with
    // authentic. A row with a signed package for a pass held as not authentic would need its own
    // expected value.
    if (error == PassWebServiceReply::NoError)
        QCOMPARE(check.verification.isAuthentic(), heldAuthentic);
}

// --- against the test web service ----------------------------------------------------------

void TestWebService::fetch_data()
{
    using B = TestWebServer::Behaviour;
    using R = PassWebServiceReply;
    using O = TestWebServer;
    QTest::addColumn<B>("behaviour");
    QTest::addColumn<Served>("served");
    QTest::addColumn<bool>("heldAuthentic");
    QTest::addColumn<bool>("lastModifiedKnown");
    QTest::addColumn<int>("origin"); // of the service
    QTest::addColumn<bool>("trusted"); // the test server's authority added
    QTest::addColumn<bool>("allowPlainHttp");
    QTest::addColumn<qint64>("maximumSize");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("stallTimeout");
    QTest::addColumn<R::Outcome>("outcome");
    QTest::addColumn<R::Error>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<Origins>("tokenOrigins");

    const B normal;
    const Origins primary{ O::Primary };
    const Origins nowhere;
    const qint64 size = 64 * 1024 * 1024;
    // Fills in the usual conditions: held pass not authentic, no known Last-Modified, primary
    // origin, trusted authority, no plain HTTP, 64 MiB, and limits of 20000 and 5000. Rows that
    // need something else in these columns are written out in full, in the order of the columns
    // above.
    auto row = [&](const char *name, const B &behaviour, Served served, R::Outcome outcome,
                   R::Error error, int status, const Origins &tokens = Origins{ O::Primary }) {
        QTest::newRow(name) << behaviour << served << false << false << int(O::Primary) << true
                            << false << size << 20000 << 5000 << outcome << error << status << tokens;
    };

    row("200 good", normal, Served::Same, R::Updated, R::NoError, 200);
    // The target carries the same date that the server stores with the pass, so nothing is newer
    // and the answer is 304. This is a success without a package: no error, and packageData()
    // stays empty.
    QTest::newRow("304 with If-Modified-Since")
            << normal << Served::Same << false << true << int(O::Primary) << true << false << size
            << 20000 << 5000 << R::NotModified << R::NoError << 304 << primary;
    // One object is changed from row to row, and each row stores a copy of its state at that
    // moment. The order therefore matters: a Retry-After set for one row stays for those after it
    // until it is cleared.
    B status;
    status.status = 401;
    row("401", status, Served::Same, R::Failed, R::UnauthorizedError, 401);
    status.status = 404;
    row("404", status, Served::Same, R::Failed, R::NotFoundError, 404);
    status.status = 500;
    row("500 without Retry-After", status, Served::Same, R::Failed, R::ServerError, 500);
    status.retryAfter = QStringLiteral("120");
    // With status 500 the header does not change the error, though the retry time is still read
    // and checked by fetch(). With 503 in the next row the same header turns the error into
    // RateLimitedError.
    row("500 with Retry-After", status, Served::Same, R::Failed, R::ServerError, 500);
    status.status = 503;
    row("503 with Retry-After", status, Served::Same, R::Failed, R::RateLimitedError, 503);
    status.status = 429;
    row("429 with Retry-After", status, Served::Same, R::Failed, R::RateLimitedError, 429);
    // Without this the next row would still carry "120" and be reported as RateLimitedError
    // instead of ServerError.
    status.retryAfter.clear();
    status.status = 503;
    row("503 without Retry-After", status, Served::Same, R::Failed, R::ServerError, 503);
    status.status = 418;
    row("a status of no meaning here", status, Served::Same, R::Failed, R::UnexpectedStatusError, 418);

    B stalled;
    stalled.stallAfter = 20;
    // The body stops while the total limit of 20000 is far away, so only the stall limit of 700
    // can end the request in time. The status is 200, as the headers had already arrived.
    QTest::newRow("stalled body") << stalled << Served::Same << false << false << int(O::Primary)
                                  << true << false << size << 20000 << 700 << R::Failed
                                  << R::TimeoutError << 200 << primary;
    B endless;
    endless.endless = true;
    // The limits are the other way round from the stalled row: data keeps coming, so the stall
    // limit of 5000 has no pause to measure and the total limit of 1500 has to end the request.
    QTest::newRow("endless body") << endless << Served::Same << false << false << int(O::Primary)
                                  << true << false << size << 1500 << 5000 << R::Failed
                                  << R::TimeoutError << 200 << primary;
    B oversize;
    oversize.oversize = 100000;
    // The body of 100000 bytes is ten times the bound of 10000 set in this row. Its length is
    // declared, so the client can tell from the headers.
    QTest::newRow("body over the bound, declared")
            << oversize << Served::Same << false << false << int(O::Primary) << true << false
            << qint64(10000) << 20000 << 5000 << R::Failed << R::TooLargeError << 200 << primary;
    // With no declared length the client learns the size only as the bytes arrive, so the bound
    // has to hold for what it has received as well.
    oversize.declareLength = false;
    QTest::newRow("body over the bound, undeclared")
            << oversize << Served::Same << false << false << int(O::Primary) << true << false
            << qint64(10000) << 20000 << 5000 << R::Failed << R::TooLargeError << 200 << primary;
    B cut;
    cut.cut = 40;
    row("truncated package", cut, Served::Same, R::Failed, R::InvalidPassError, 200);
    row("other serial number", normal, Served::OtherSerial, R::Failed, R::IdentityMismatchError, 200);
    row("other pass type", normal, Served::OtherType, R::Failed, R::IdentityMismatchError, 200);
    row("other team", normal, Served::OtherTeam, R::Failed, R::IdentityMismatchError, 200);
    QTest::newRow("unsigned replacement of an authentic pass")
            << normal << Served::Same << true << false << int(O::Primary) << true << false << size
            << 20000 << 5000 << R::Failed << R::NotAuthenticError << 200 << primary;
    QTest::newRow("signed replacement of an authentic pass")
            << normal << Served::SameSigned << true << false << int(O::Primary) << true << false
            << size << 20000 << 5000 << R::Updated << R::NoError << 200 << primary;

    // The path is kept in its encoded form, because it goes into a Location value and the serial
    // number contains a space and a slash. Decoded, the slash would lead to another resource.
    const QString path =
            QString::fromLatin1(ServiceUrls::pass(m_server.url(), passType, serverTarget().serialNumber)
                                        .path(QUrl::FullyEncoded)
                                        .toLatin1());
    B redirect;
    redirect.redirectStatus = 307;
    redirect.redirectTo = path;
    redirect.times = 1;
    row("redirect within the origin", redirect, Served::Same, R::Updated, R::NoError, 200);
    // Exactly maximumRedirects() hops, all of them followed.
    redirect.redirectHops = 3;
    row("three redirects", redirect, Served::Same, R::Updated, R::NoError, 200);
    // One hop more than allowed. The status reported is 307, that of the redirect which was not
    // followed, and the token still went to the primary origin only.
    redirect.redirectHops = 4;
    row("four redirects", redirect, Served::Same, R::Failed, R::RedirectError, 307);
    // Back to a single hop for the rows that lead elsewhere. fetch() uses this number to recognise
    // them and then requires that no request was recorded at another origin.
    redirect.redirectHops = 1;
    redirect.redirectStatus = 302;
    redirect.redirectTo = m_server.url(O::PrimaryByName).toString() + path.mid(3); // "/ws" is in both
    row("redirect to another host", redirect, Served::Same, R::Failed, R::RedirectError, 302);
    redirect.redirectTo = m_server.url(O::Secondary).toString() + path.mid(3);
    row("redirect to another port", redirect, Served::Same, R::Failed, R::RedirectError, 302);
    redirect.redirectTo = m_server.url(O::PlainHttp).toString() + path.mid(3);
    row("redirect to plain HTTP", redirect, Served::Same, R::Failed, R::RedirectError, 302);

    // The service is made without the test server's authority, so the TLS handshake fails. No
    // request is sent, which is why the status is 0 and the token is expected nowhere.
    QTest::newRow("untrusted certificate")
            << normal << Served::Same << false << false << int(O::Primary) << false << false << size
            << 20000 << 5000 << R::Failed << R::TlsError << 0 << nowhere;
    QTest::newRow("plain HTTP refused")
            << normal << Served::Same << false << false << int(O::PlainHttp) << true << false
            << size << 20000 << 5000 << R::Failed << R::InsecureUrlError << 0 << nowhere;
    // The only row where the token is expected at the plain HTTP origin; it takes both a loopback
    // address and the explicit permission.
    QTest::newRow("plain HTTP to loopback allowed")
            << normal << Served::Same << false << false << int(O::PlainHttp) << true << true << size
            << 20000 << 5000 << R::Updated << R::NoError << 200 << Origins{ O::PlainHttp };
}

// One fetch per misbehaviour: its outcome, its error, and where the token went.
void TestWebService::fetch()
{
    QFETCH(TestWebServer::Behaviour, behaviour);
    QFETCH(Served, served);
    QFETCH(bool, heldAuthentic);
    QFETCH(bool, lastModifiedKnown);
    QFETCH(int, origin);
    QFETCH(bool, trusted);
    QFETCH(bool, allowPlainHttp);
    QFETCH(qint64, maximumSize);
    QFETCH(int, timeout);
    QFETCH(int, stallTimeout);
    QFETCH(PassWebServiceReply::Outcome, outcome);
    QFETCH(PassWebServiceReply::Error, error);
    QFETCH(int, status);
    QFETCH(Origins, tokenOrigins);

    PassWebServiceTarget target = serverTarget(TestWebServer::Origin(origin));
    target.authentic = heldAuthentic;
    if (lastModifiedKnown)
        target.lastModified = TestWebServer::httpDate(modified);
    // The usual package names the same serial number as the target, "E5 982/1". The branches below
    // replace one identifier each and leave the others equal.
    QJsonObject json = passJson(target.serialNumber);
    if (served == Served::OtherSerial)
        json = passJson(QStringLiteral("E5 982/2"));
    else if (served == Served::OtherType)
        json = passJson(target.serialNumber, QStringLiteral("pass.com.example.other"));
    else if (served == Served::OtherTeam)
        json = passJson(target.serialNumber, passType, QStringLiteral("Z9Y8X7W6V5"));
    const QByteArray package =
            served == Served::SameSigned ? signedPackage(json) : unsignedPackage(json);

    // Behaviours and requests of the row before would otherwise still apply, and the token checks
    // below would count old requests.
    m_server.clearBehaviours();
    m_server.clearRequests();
    m_server.putPass(passType, target.serialNumber, package, token, modified);
    m_server.setPassBehaviour(passType, target.serialNumber, behaviour);

    // A bare service lacks the test server's authority, which is all that the "untrusted
    // certificate" row needs. The verifier is set afterwards for both kinds, so that row differs
    // in TLS trust alone.
    std::unique_ptr<PassWebService> service =
            trusted ? newService() : std::make_unique<PassWebService>();
    service->setVerifier(m_testVerifier);
    service->setAllowPlainHttpToLoopback(allowPlainHttp);
    service->setMaximumPackageSize(maximumSize);
    service->setTimeout(timeout);
    service->setStallTimeout(stallTimeout);

    // Taken before the request starts, so that it is a lower bound for any time that the client
    // works out from its own clock when the answer arrives.
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    const std::unique_ptr<PassWebServiceReply> reply(service->fetchLatestPass(target));
    QVERIFY(waitFinished(reply.get()));
    // QVERIFY2 is used so that a failure prints the reply's own error text, which tells more than
    // two enum values.
    QVERIFY2(reply->error() == error, qPrintable(reply->errorString()));
    QCOMPARE(reply->outcome(), outcome);
    QCOMPARE(reply->httpStatus(), status);
    QVERIFY(!reply->errorString().contains(token));
    QCOMPARE(reply->errorString().isEmpty(), error == PassWebServiceReply::NoError);

    if (outcome == PassWebServiceReply::Updated) {
        // The bytes must come back exactly as served, since a signature and its manifest cover
        // them and a repacked archive would no longer be the server's package.
        QCOMPARE(reply->packageData(), package);
        QCOMPARE(reply->lastModified(), TestWebServer::httpDate(modified));
        QCOMPARE(reply->verification().isAuthentic(), served == Served::SameSigned);
    } else {
        QVERIFY(reply->packageData().isEmpty());
    }
    if (!behaviour.retryAfter.isEmpty()) {
        // The table's only Retry-After value is "120", and the bounds are built on it: one second
        // of slack below, and at most 120 seconds from the present above. A row with another value
        // would need other bounds.
        QVERIFY(reply->retryAfter() >= sent.addSecs(119));
        QVERIFY(reply->retryAfter() <= QDateTime::currentDateTimeUtc().addSecs(120));
    } else {
        QVERIFY(!reply->retryAfter().isValid());
    }
    if (lastModifiedKnown) {
        const QVector<TestWebServer::Request> requests = m_server.requests();
        QVERIFY(!requests.isEmpty());
        // Looks at the first request, the one that the client sent to the service address itself,
        // and expects the date text unchanged.
        QCOMPARE(requests.first().header("If-Modified-Since"), target.lastModified);
    }
    // A request refused before sending never reaches the server.
    if (error == PassWebServiceReply::InsecureUrlError)
        QVERIFY(m_server.requests().isEmpty());

    // Checks both directions: the token must have reached each origin in the row's list and must
    // be absent from the others. A row that expects no token thus fails if it turns up at any of
    // the four.
    for (const TestWebServer::Origin where : { TestWebServer::Primary, TestWebServer::PrimaryByName,
                                               TestWebServer::Secondary, TestWebServer::PlainHttp })
        QVERIFY2(m_server.tokenSentTo(where, token) == tokenOrigins.contains(where),
                 qPrintable(QStringLiteral("the token at origin %1").arg(int(where))));
    // A redirect elsewhere is refused before anything is sent there, token or not.
    if (error == PassWebServiceReply::RedirectError && behaviour.redirectHops == 1) {
        for (const TestWebServer::Request &request : m_server.requests())
            QCOMPARE(request.origin, TestWebServer::Primary);
    }
    if (behaviour.redirectStatus && error == PassWebServiceReply::NoError) {
        int withToken = 0;
        for (const TestWebServer::Request &request : m_server.requests())
            withToken += request.header("Authorization") == QLatin1String("ApplePass ") + token;
        // A row with three hops makes four requests, three answered with a redirect and the last
        // with the package, and each must carry the header. Requests without it are not counted,
        // so a hop that lost the token shows as a smaller number.
        QCOMPARE(withToken, behaviour.redirectHops + 1); // the token went with every hop
    }
}

// Walks one device through registering, listing, unregistering and logging. Each step depends on
// what the one before left on the server, so the steps cannot be reordered. The single
// registration expected below also relies on no earlier test having registered a device there.
void TestWebService::operations()
{
    m_server.clearBehaviours();
    m_server.clearRequests();
    const PassWebServiceTarget target = serverTarget();
    m_server.putPass(passType, target.serialNumber, unsignedPackage(passJson(target.serialNumber)),
                     token, modified);
    const std::unique_ptr<PassWebService> service = newService();

    // Takes ownership of the reply and returns it finished. It can only warn on a timeout, since
    // QVERIFY cannot return a value; a reply that is still pending then fails the outcome check
    // that follows.
    auto run = [](PassWebServiceReply *made) {
        std::unique_ptr<PassWebServiceReply> reply(made);
        if (!waitFinished(reply.get()))
            qWarning("no finished()");
        return reply;
    };
    auto registered = run(service->registerDevice(target, device, QStringLiteral("push-1")));
    QCOMPARE(registered->outcome(), PassWebServiceReply::Registered);
    QCOMPARE(registered->httpStatus(), 201);
    QCOMPARE(m_server.requests().last().header("Authorization"), QLatin1String("ApplePass ") + token);
    QCOMPARE(QJsonDocument::fromJson(m_server.requests().last().body)
                     .object()
                     .value(QLatin1String("pushToken"))
                     .toString(),
             QStringLiteral("push-1"));
    QCOMPARE(m_server.registrations().size(), 1);
    QCOMPARE(m_server.registrations().first().device, device);
    QCOMPARE(m_server.registrations().first().serialNumber, target.serialNumber);

    // The same device and pass again: the server answers 200 instead of 201, and the client turns
    // that into an outcome of its own rather than an error.
    auto again = run(service->registerDevice(target, device, QStringLiteral("push-1")));
    QCOMPARE(again->outcome(), PassWebServiceReply::AlreadyRegistered);
    QCOMPARE(again->httpStatus(), 200);

    PassWebServiceTarget wrongToken = target;
    // A token the server does not know for this pass. The error text is searched for this value,
    // since the usual token was not sent and looking for it would prove nothing.
    wrongToken.authenticationToken = QStringLiteral("not-the-token-of-this-pass");
    auto refused = run(service->registerDevice(wrongToken, device, QStringLiteral("push-1")));
    QCOMPARE(refused->error(), PassWebServiceReply::UnauthorizedError);
    QVERIFY(!refused->errorString().contains(wrongToken.authenticationToken));

    m_server.clearRequests();
    // An empty tag asks for every pass of this type registered for the device, which after the
    // step above is exactly one.
    auto listed = run(service->updatedSerialNumbers(target, device, QString()));
    QCOMPARE(listed->outcome(), PassWebServiceReply::SerialNumbersListed);
    QCOMPARE(listed->serialNumbers(), QStringList{ target.serialNumber });
    QCOMPARE(listed->lastUpdated(), QString::number(modified.toSecsSinceEpoch()));
    QVERIFY(m_server.requests().last().header("Authorization").isEmpty()); // the protocol sends none

    // Sends back the tag just received. The pass has not changed since, so the server answers 204,
    // and the client reports an empty list as a success of its own kind.
    auto none = run(service->updatedSerialNumbers(target, device, listed->lastUpdated()));
    QCOMPARE(none->outcome(), PassWebServiceReply::NoneUpdated);
    QCOMPARE(none->httpStatus(), 204);
    QVERIFY(none->serialNumbers().isEmpty());
    // Everything after the first question mark is the query. The tag consists of digits only, so
    // it can be compared without regard to escaping.
    QCOMPARE(m_server.requests().last().target.section(QLatin1Char('?'), 1),
             QLatin1String("passesUpdatedSince=") + listed->lastUpdated());

    auto unregistered = run(service->unregisterDevice(target, device));
    QCOMPARE(unregistered->outcome(), PassWebServiceReply::Unregistered);
    QCOMPARE(unregistered->httpStatus(), 200);
    QCOMPARE(m_server.requests().last().method, QStringLiteral("DELETE"));
    QCOMPARE(m_server.requests().last().header("Authorization"), QLatin1String("ApplePass ") + token);
    QVERIFY(m_server.registrations().isEmpty());

    // Logging is given an address and no target, so it has no token to send. Both messages travel
    // in one request as an array, which the size of 2 below confirms.
    auto logged =
            run(service->log(target.webServiceUrl, { QStringLiteral("one"), QStringLiteral("two") }));
    QCOMPARE(logged->outcome(), PassWebServiceReply::Logged);
    QCOMPARE(m_server.requests().last().path, QStringLiteral("/ws/v1/log"));
    QCOMPARE(QJsonDocument::fromJson(m_server.requests().last().body)
                     .object()
                     .value(QLatin1String("logs"))
                     .toArray()
                     .size(),
             2);
    QVERIFY(m_server.requests().last().header("Authorization").isEmpty());

    // Only the pass's own service saw the token, and only for the requests that carry it.
    QVERIFY(!m_server.tokenSentTo(TestWebServer::Secondary, token));
    QVERIFY(!m_server.tokenSentTo(TestWebServer::PrimaryByName, token));
    QVERIFY(!m_server.tokenSentTo(TestWebServer::PlainHttp, token));
}

void TestWebService::serialNumbersAnswers_data()
{
    using B = TestWebServer::Behaviour;
    QTest::addColumn<B>("behaviour");
    QTest::addColumn<PassWebServiceReply::Error>("error");
    B malformed;
    malformed.malformedJson = true;
    QTest::newRow("malformed JSON") << malformed << PassWebServiceReply::InvalidReplyError;
    B oversize;
    // 71680 bytes, over the 65536 allowed for a list of serial numbers. This bound is separate
    // from the maximum package size, which is left at its default here.
    oversize.oversize = 70 * 1024;
    QTest::newRow("over 64 KiB") << oversize << PassWebServiceReply::TooLargeError;
    B unavailable;
    unavailable.status = 503;
    // The text is a valid date years ago, so the client must give the time of the answer and not a
    // moment in 2015. Because the header could be read, the 503 counts as RateLimitedError.
    unavailable.retryAfter = QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"); // long past: now
    QTest::newRow("503 with a past date") << unavailable << PassWebServiceReply::RateLimitedError;
}

void TestWebService::serialNumbersAnswers()
{
    QFETCH(TestWebServer::Behaviour, behaviour);
    QFETCH(PassWebServiceReply::Error, error);
    const PassWebServiceTarget target = serverTarget();
    m_server.clearBehaviours();
    m_server.putPass(passType, target.serialNumber, unsignedPackage(passJson(target.serialNumber)),
                     token, modified);
    const std::unique_ptr<PassWebService> service = newService();
    const std::unique_ptr<PassWebServiceReply> registered(
            service->registerDevice(target, device, QStringLiteral("p")));
    // Only the end of the registration matters, not its outcome: nothing unregisters the device
    // afterwards, so a later row finds it already registered.
    QVERIFY(waitFinished(registered.get()));
    // Set on the path of the list and only after the registration has finished, so the
    // misbehaviour meets the request under test and not the preparation.
    m_server.setBehaviour(QStringLiteral("/ws/v1/devices/") + device
                                  + QStringLiteral("/registrations/") + passType,
                          behaviour);
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    const std::unique_ptr<PassWebServiceReply> reply(
            service->updatedSerialNumbers(target, device, QString()));
    QVERIFY(waitFinished(reply.get()));
    QVERIFY2(reply->error() == error, qPrintable(reply->errorString()));
    QVERIFY(reply->serialNumbers().isEmpty());
    if (!behaviour.retryAfter.isEmpty()) {
        // One second of slack below the start time. The upper bound is the present, so a retry
        // time in the future would fail as well.
        QVERIFY(reply->retryAfter() >= sent.addSecs(-1));
        QVERIFY(reply->retryAfter() <= QDateTime::currentDateTimeUtc());
    }
}

void TestWebService::cancelWhileSlow()
{
    const PassWebServiceTarget target = serverTarget();
    m_server.clearBehaviours();
    m_server.clearRequests();
    m_server.putPass(passType, target.serialNumber, unsignedPackage(passJson(target.serialNumber)),
                     token, modified);
    TestWebServer::Behaviour slow;
    // Much longer than the 1000 ms allowed below for finished(), so the signal seen there must
    // come from cancel() and not from the server's answer.
    slow.delayMs = 4000;
    m_server.setPassBehaviour(passType, target.serialNumber, slow);
    const std::unique_ptr<PassWebService> service = newService();
    const std::unique_ptr<PassWebServiceReply> reply(service->fetchLatestPass(target));
    QSignalSpy finished(reply.get(), &PassWebServiceReply::finished);
    // Cancelling before the request has reached the server would test a different case. Waiting
    // for it to be recorded makes sure that a request is really under way.
    QTRY_VERIFY(!m_server.requests().isEmpty()); // the server holds it
    QElapsedTimer clock;
    clock.start();
    reply->cancel();
    QVERIFY(!reply->isFinished()); // finished() comes later, not from within cancel()
    QVERIFY(finished.wait(1000));
    QVERIFY(clock.elapsed() < 2000);
    // A second cancel() on the finished reply must do nothing. The short wait after it gives a
    // wrongly repeated finished() time to arrive before the count is checked.
    reply->cancel();
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(reply->error(), PassWebServiceReply::CanceledError);
    QCOMPARE(reply->outcome(), PassWebServiceReply::Failed);
    QVERIFY(reply->packageData().isEmpty());
}

void TestWebService::deleteWhileSlow()
{
    const PassWebServiceTarget target = serverTarget();
    m_server.clearBehaviours();
    m_server.clearRequests();
    m_server.putPass(passType, target.serialNumber, unsignedPackage(passJson(target.serialNumber)),
                     token, modified);
    TestWebServer::Behaviour slow;
    slow.delayMs = 1500;
    slow.times = 1;
    m_server.setPassBehaviour(passType, target.serialNumber, slow);
    const std::unique_ptr<PassWebService> service = newService();
    // A plain pointer, because the test deletes the reply itself halfway through the request.
    PassWebServiceReply *reply = service->fetchLatestPass(target);
    bool finishedAfterDeletion = false;
    // The flag would also catch a finished() emitted while the reply is being destroyed. Deleting
    // a reply has to end it silently, since its receiver could otherwise touch an object that is
    // half gone.
    connect(reply, &PassWebServiceReply::finished, this, [&] { finishedAfterDeletion = true; });
    QTRY_VERIFY(!m_server.requests().isEmpty());
    delete reply;
    QTest::qWait(2000); // past the server's answer: nothing may reach the deleted reply
    QVERIFY(!finishedAfterDeletion);
    // The service goes on as before.
    const std::unique_ptr<PassWebServiceReply> next(service->fetchLatestPass(target));
    // Uses the same service after the deletion, so a request abandoned halfway must not leave it
    // unable to send or finish the next one.
    QVERIFY(waitFinished(next.get()));
    QCOMPARE(next->outcome(), PassWebServiceReply::Updated);
}

// A reply may outlive its service, and with it the manager the service owned.
void TestWebService::serviceDeletedWhileSlow()
{
    const PassWebServiceTarget target = serverTarget();
    m_server.clearBehaviours();
    m_server.clearRequests();
    m_server.putPass(passType, target.serialNumber, unsignedPackage(passJson(target.serialNumber)),
                     token, modified);
    TestWebServer::Behaviour slow;
    slow.delayMs = 1500;
    m_server.setPassBehaviour(passType, target.serialNumber, slow);
    std::unique_ptr<PassWebService> service = newService();
    const std::unique_ptr<PassWebServiceReply> reply(service->fetchLatestPass(target));
    QTRY_VERIFY(!m_server.requests().isEmpty());
    // Destroys the service while the request is still waiting for its answer. The reply belongs to
    // the test and has to stay usable.
    service.reset();
    // The limit is shorter than the server's delay of 1500 ms, so the end cannot come from an
    // answer. The spy inside is created only now, after the service is gone, so finished() has to
    // arrive later through the event loop and not during the destruction.
    QVERIFY(waitFinished(reply.get(), 1000));
    QCOMPARE(reply->error(), PassWebServiceReply::CanceledError);
}

// Creates a QCoreApplication, which gives the event loop that the network code and the spies need
// without requiring a display.
QTEST_GUILESS_MAIN(TestWebService)
#include "tst_webservice.moc"
