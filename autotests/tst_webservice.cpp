// SPDX-License-Identifier: MIT
// The pass web service client: the addresses it builds, what it reads from a server's headers
// and JSON, where it lets a request and its token go, the checks a new package passes, and
// the failures it reports before sending anything.
#include <Tessera/pass.h>
#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>

#include <originpolicy_p.h>
#include <replacementcheck_p.h>
#include <serviceanswers_p.h>
#include <serviceurls_p.h>

#include "packagebuilder.h"
#include "testauthority.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(Tessera::OriginPolicy::ServiceVerdict)
Q_DECLARE_METATYPE(Tessera::OriginPolicy::RedirectVerdict)

using namespace Tessera;
using namespace TesseraTest;

namespace {

const QString passType = QStringLiteral("pass.com.example.rail");
const QString team = QStringLiteral("A1B2C3D4E5");
const QString token = QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc");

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

QByteArray unsignedPackage(const QJsonObject &json)
{
    return PackageBuilder()
            .addFile(QStringLiteral("pass.json"), QJsonDocument(json).toJson(QJsonDocument::Compact))
            .build();
}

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

const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

} // namespace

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

private:
    TestCertificate m_root;
    TestCertificate m_intermediate;
    TestCertificate m_signer;
    PassVerifier m_testVerifier; // trusts the test authority only
};

void TestWebService::initTestCase()
{
    CertificateRequest root;
    root.subject = { { "CN", QStringLiteral("Web Service Test Root") } };
    root.isAuthority = true;
    root.key = newEllipticCurveKey();
    m_root = issueCertificate(root, nullptr);
    CertificateRequest intermediate;
    intermediate.subject = { { "CN", QStringLiteral("Web Service Test Intermediate") } };
    intermediate.isAuthority = true;
    intermediate.key = newEllipticCurveKey();
    m_intermediate = issueCertificate(intermediate, &m_root);
    CertificateRequest signer;
    signer.subject = { { "UID", passType },
                       { "CN", QStringLiteral("Pass Type ID: ") + passType },
                       { "OU", team } };
    signer.notBefore = QDateTime::currentDateTimeUtc().addDays(-30);
    signer.notAfter = QDateTime::currentDateTimeUtc().addDays(300);
    signer.key = newEllipticCurveKey();
    m_signer = issueCertificate(signer, &m_intermediate);
    QVERIFY(m_testVerifier.setTrustAnchors(m_root.pem()));
    QVERIFY(m_testVerifier.setIntermediates(m_intermediate.pem()));
}

// --- addresses ------------------------------------------------------------------------------

void TestWebService::urls_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("pass");
    QTest::addColumn<QByteArray>("registration");

    const QByteArray type = "pass.com.example.rail";
    QTest::newRow("plain") << "https://passes.example.com/ws/"
                           << "S-1"
                           << "https://passes.example.com/ws/v1/passes/" + type + "/S-1"
                           << "https://passes.example.com/ws/v1/devices/dev%201/registrations/"
                    + type + "/S-1";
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
    QTest::newRow("query, fragment and user dropped")
            << "https://user:pw@passes.example.com:8443/ws/?a=b#top"
            << "S-1"
            << "https://passes.example.com:8443/ws/v1/passes/" + type + "/S-1"
            << "https://passes.example.com:8443/ws/v1/devices/dev%201/registrations/" + type + "/S-1";
    QTest::newRow("slash in serial")
            << "https://passes.example.com/"
            << "a/b"
            << "https://passes.example.com/v1/passes/" + type + "/a%2Fb"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/a%2Fb";
    QTest::newRow("dot segments stay data")
            << "https://passes.example.com/"
            << ".."
            << "https://passes.example.com/v1/passes/" + type + "/.."
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/..";
    QTest::newRow("query and fragment characters")
            << "https://passes.example.com/"
            << "x?y=1#z"
            << "https://passes.example.com/v1/passes/" + type + "/x%3Fy%3D1%23z"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/x%3Fy%3D1%23z";
    QTest::newRow("percent and plus")
            << "https://passes.example.com/"
            << "100%+1"
            << "https://passes.example.com/v1/passes/" + type + "/100%25%2B1"
            << "https://passes.example.com/v1/devices/dev%201/registrations/" + type + "/100%25%2B1";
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
    QCOMPARE(ServiceUrls::pass(url, passType, serial).toEncoded(), pass);
    QCOMPARE(ServiceUrls::registration(url, QStringLiteral("dev 1"), passType, serial).toEncoded(),
             registration);
    // The path the server sees splits into exactly the segments given.
    const QStringList segments =
            ServiceUrls::pass(url, passType, serial).path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    QCOMPARE(QUrl::fromPercentEncoding(segments.last().toLatin1()), serial);
}

void TestWebService::registrationsQuery_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray path =
            "https://passes.example.com/v1/devices/d/registrations/pass.com.example.rail";
    QTest::newRow("no tag: every pass") << QString() << path;
    QTest::newRow("tag") << "1718386800" << path + "?passesUpdatedSince=1718386800";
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
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("seconds") << QByteArray("120") << now.addSecs(120);
    QTest::newRow("seconds with spaces") << QByteArray(" 30 ") << now.addSecs(30);
    QTest::newRow("zero") << QByteArray("0") << now;
    QTest::newRow("over a day") << QByteArray("86401") << now.addSecs(86400);
    QTest::newRow("overflowing") << QByteArray("99999999999999999999999") << now.addSecs(86400);
    QTest::newRow("negative") << QByteArray("-5") << QDateTime();
    QTest::newRow("fraction") << QByteArray("1.5") << QDateTime();
    QTest::newRow("date") << QByteArray("Mon, 01 Jun 2026 13:30:00 GMT") << now.addSecs(5400);
    QTest::newRow("date in the past") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << now;
    QTest::newRow("date years ahead")
            << QByteArray("Wed, 31 Dec 2036 23:59:59 GMT") << now.addSecs(86400);
    QTest::newRow("RFC 850 date") << QByteArray("Monday, 01-Jun-26 12:10:00 GMT") << now.addSecs(600);
    QTest::newRow("asctime date") << QByteArray("Mon Jun  1 12:00:05 2026") << now.addSecs(5);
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
    QTest::newRow("date") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT")
                          << QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT");
    QTest::newRow("trimmed") << QByteArray("  tag-7 ") << QStringLiteral("tag-7");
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
    QTest::newRow("two") << QByteArray(R"({"serialNumbers":["S-1","S-2"],"lastUpdated":"1718"})")
                         << true << QStringList{ QStringLiteral("S-1"), QStringLiteral("S-2") }
                         << QStringLiteral("1718");
    QTest::newRow("none") << QByteArray(R"({"serialNumbers":[],"lastUpdated":""})") << true
                          << QStringList() << QString();
    QTest::newRow("malformed") << QByteArray(R"({"serialNumbers":["S-1")") << false << QStringList()
                               << QString();
    QTest::newRow("not an object") << QByteArray(R"(["S-1"])") << false << QStringList() << QString();
    QTest::newRow("serials not a list") << QByteArray(R"({"serialNumbers":"S-1","lastUpdated":"1"})")
                                        << false << QStringList() << QString();
    QTest::newRow("a number among them")
            << QByteArray(R"({"serialNumbers":["S-1",2],"lastUpdated":"1"})") << false
            << QStringList() << QString();
    QTest::newRow("no tag") << QByteArray(R"({"serialNumbers":["S-1"]})") << false << QStringList()
                            << QString();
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
    QTest::newRow("HTTP, loopback allowed, remote host")
            << "http://passes.example.com/" << true << V::Insecure;
    QTest::newRow("HTTP to 127.0.0.1, not allowed") << "http://127.0.0.1:8080/" << false << V::Insecure;
    QTest::newRow("HTTP to 127.0.0.1") << "http://127.0.0.1:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to 127.3.4.5") << "http://127.3.4.5/" << true << V::Allowed;
    QTest::newRow("HTTP to ::1") << "http://[::1]:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to localhost") << "http://LocalHost:8080/" << true << V::Allowed;
    QTest::newRow("HTTP to a private address") << "http://10.0.0.1/" << true << V::Insecure;
    QTest::newRow("HTTP to a name that starts like loopback")
            << "http://127.0.0.1.example.com/" << true << V::Insecure;
    QTest::newRow("FTP") << "ftp://passes.example.com/" << true << V::Insecure;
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
    QTest::newRow("default port spelled out")
            << service << "https://passes.example.com:443/x" << V::Follow;
    QTest::newRow("host in capitals") << service << "https://PASSES.example.com/x" << V::Follow;
    QTest::newRow("another host") << service << "https://evil.example.net/x" << V::OtherOrigin;
    QTest::newRow("a subdomain") << service << "https://a.passes.example.com/x" << V::OtherOrigin;
    QTest::newRow("another port") << service << "https://passes.example.com:8443/x" << V::OtherOrigin;
    QTest::newRow("plain HTTP, same host") << service << "http://passes.example.com/x" << V::PlainHttp;
    QTest::newRow("another scheme") << service << "ftp://passes.example.com/x" << V::OtherOrigin;
    QTest::newRow("no host") << service << "https:///x" << V::Unusable;
    QTest::newRow("loopback HTTP service, same origin") << "http://127.0.0.1:8080/"
                                                        << "http://127.0.0.1:8080/y" << V::Follow;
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
    const PassWebServiceTarget target = PassWebServiceTarget::fromPass(*pass, true);
    QCOMPARE(target.webServiceUrl, QUrl(QStringLiteral("https://passes.example.com/ws/")));
    QCOMPARE(target.authenticationToken, token);
    QCOMPARE(target.passTypeIdentifier, passType);
    QCOMPARE(target.serialNumber, QStringLiteral("S-1"));
    QCOMPARE(target.teamIdentifier, team);
    QVERIFY(target.authentic);
    QVERIFY(target.lastModified.isEmpty());
    QVERIFY(target.isUpdatable());
}

void TestWebService::updatable_data()
{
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
    QTest::newRow("token with a line break")
            << "https://passes.example.com/" << QString(token + QLatin1String("\r\nX-A: b"))
            << false << PassWebServiceReply::NotUpdatableError;
    QTest::newRow("serial number \"..\"") << "https://passes.example.com/" << token << false
                                          << PassWebServiceReply::NotUpdatableError;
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
    PassWebService service;
    service.setAllowPlainHttpToLoopback(allowLoopback);

    const std::unique_ptr<PassWebServiceReply> replies[] = {
        std::unique_ptr<PassWebServiceReply>(service.fetchLatestPass(target)),
        std::unique_ptr<PassWebServiceReply>(
                service.registerDevice(target, QStringLiteral("d"), QStringLiteral("push"))),
        std::unique_ptr<PassWebServiceReply>(service.unregisterDevice(target, QStringLiteral("d"))),
    };
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto &reply : replies) {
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
        QCOMPARE(reply->httpStatus(), 0);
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
    QCOMPARE(service.maximumPackageSize(), qint64(64) * 1024 * 1024);
    QCOMPARE(PassWebService::maximumRedirects(), 3);
    QVERIFY(!service.allowPlainHttpToLoopback());
    QVERIFY(!service.addCaCertificates("not a certificate"));
    QVERIFY(service.addCaCertificates(m_root.pem() + m_intermediate.pem()));
    service.setVerifier(m_testVerifier);
    QCOMPARE(service.verifier().trustAnchorCount(), 1);
}

// --- the new package ------------------------------------------------------------------------

void TestWebService::replacement_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("heldAuthentic");
    QTest::addColumn<PassWebServiceReply::Error>("error");
    QTest::addColumn<QString>("reason");

    const QByteArray passJsonBytes =
            QJsonDocument(passJson(QStringLiteral("S-1"))).toJson(QJsonDocument::Compact);
    const QByteArray manifest = manifestFor({ { QStringLiteral("pass.json"), passJsonBytes } });
    const QByteArray signedPackage =
            PackageBuilder()
                    .addFile(QStringLiteral("pass.json"), passJsonBytes)
                    .addFile(QStringLiteral("manifest.json"), manifest)
                    .addFile(QStringLiteral("signature"),
                             signManifest(manifest, m_signer, SignatureRequest()))
                    .build();
    const QByteArray plain = unsignedPackage(passJson(QStringLiteral("S-1")));

    QTest::newRow("same pass, unsigned, held unsigned")
            << plain << false << PassWebServiceReply::NoError << QString();
    QTest::newRow("same pass, signed, held authentic")
            << signedPackage << true << PassWebServiceReply::NoError << QString();
    QTest::newRow("truncated") << plain.left(plain.size() / 2) << false
                               << PassWebServiceReply::InvalidPassError << "does not open";
    QTest::newRow("not a package") << QByteArray("<html>maintenance</html>") << false
                                   << PassWebServiceReply::InvalidPassError << "not a ZIP archive";
    QTest::newRow("other serial number")
            << unsignedPackage(passJson(QStringLiteral("S-2"))) << false
            << PassWebServiceReply::IdentityMismatchError << "serial number";
    QTest::newRow("other pass type")
            << unsignedPackage(passJson(QStringLiteral("S-1"), QStringLiteral("pass.com.example.other")))
            << false << PassWebServiceReply::IdentityMismatchError << "pass type identifier";
    QTest::newRow("other team") << unsignedPackage(
            passJson(QStringLiteral("S-1"), passType, QStringLiteral("Z9Y8X7W6V5")))
                                << false << PassWebServiceReply::IdentityMismatchError
                                << "team identifier";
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
    QVERIFY2(check.errorString.contains(reason), qPrintable(check.errorString));
    QCOMPARE(check.errorString.isEmpty(), error == PassWebServiceReply::NoError);
    if (error == PassWebServiceReply::NoError)
        QCOMPARE(check.verification.isAuthentic(), heldAuthentic);
}

QTEST_GUILESS_MAIN(TestWebService)
#include "tst_webservice.moc"
