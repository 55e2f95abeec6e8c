// SPDX-License-Identifier: MIT
// tessera update and tessera store update, run as separate processes against the test web
// service: a new version written whole (or nothing), not modified, the service's refusals and
// the replies the tool refuses (a pass authentic by --trust only for an authentic one), TLS
// trust with and without --ca, plain HTTP only on request, the JSON report, and a store's
// passes updated. No output ever holds a pass's token.

#include "packagebuilder.h"
#include "testauthority.h"
#include "testfiles.h"
#include "testwebserver.h"
#include "toolrun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace TesseraTest;

namespace {

// Ties three places together: the pass JSON, the path the test server files a pass under, and the
// UID of the signing certificate. They have to agree, so change it only here.
const QString passType = QStringLiteral("pass.example.update-tool");
// The token written into each held pass that has a web service. The service accepts the tool only
// where putPass was given this same string. It is long and distinctive, so that finding it in a
// run's output can only mean a leak.
const QString token = QStringLiteral("secret-token-0123456789abcdef");

// A coupon of @p serial served at @p service, whose offer field tells a wallet when it changes;
// signed by @p signer when one is given.
QByteArray package(const QString &serial, const QUrl &service, const QString &offer,
                   const TestCertificate *signer = nullptr)
{
    // The description ends in the serial, which is how storeUpdate recognises a line of output:
    // serial A with this organization name reads "Fixture Co: Pass A".
    QJsonObject passJson = passJsonOfStyle(
            QStringLiteral("coupon"),
            QJsonObject{ { QStringLiteral("passTypeIdentifier"), passType },
                         { QStringLiteral("serialNumber"), serial },
                         { QStringLiteral("teamIdentifier"), QStringLiteral("TEAM0001") },
                         { QStringLiteral("organizationName"), QStringLiteral("Fixture Co") },
                         { QStringLiteral("description"), QString(QLatin1String("Pass ") + serial) } });
    // An invalid URL leaves out both keys, which makes a pass that cannot be updated; storeUpdate
    // builds its pass C that way.
    if (service.isValid()) {
        passJson.insert(QStringLiteral("webServiceURL"), service.toString());
        passJson.insert(QStringLiteral("authenticationToken"), token);
    }
    // value() hands back a copy, so the changed coupon has to be inserted again below or the offer
    // field would be lost.
    QJsonObject coupon = passJson.value(QStringLiteral("coupon")).toObject();
    // The %@ in changeMessage stands for the new value: an offer going from 10% to 50% is
    // announced as "Offer now 50%", the text the tests look for.
    coupon.insert(QStringLiteral("primaryFields"),
                  QJsonArray{ QJsonObject{
                          { QStringLiteral("key"), QStringLiteral("offer") },
                          { QStringLiteral("label"), QStringLiteral("Offer") },
                          { QStringLiteral("value"), offer },
                          { QStringLiteral("changeMessage"), QStringLiteral("Offer now %@") } } });
    passJson.insert(QStringLiteral("coupon"), coupon);
    if (!signer)
        return PackageBuilder().addPassJson(passJson).build();
    // Serialized once and used twice: the manifest has to describe exactly the bytes stored as
    // pass.json, and the signature in turn covers exactly the manifest bytes stored beside it.
    const QByteArray passJsonBytes = QJsonDocument(passJson).toJson(QJsonDocument::Compact);
    const QByteArray manifest = manifestFor({ { QStringLiteral("pass.json"), passJsonBytes } });
    return PackageBuilder()
            .addFile(QStringLiteral("pass.json"), passJsonBytes)
            .addFile(QStringLiteral("manifest.json"), manifest)
            .addFile(QStringLiteral("signature"), signManifest(manifest, *signer, SignatureRequest()))
            .build();
}

// Noon on 1 January, in whole seconds. An HTTP date carries no fractions of a second, so such a
// time survives the way through Last-Modified and back unchanged.
QDateTime utc(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(12, 0), Qt::UTC);
}

QJsonDocument json(const QByteArray &bytes)
{
    // On a parse error the document comes back null, so the caller sees an empty object or array
    // and its own comparisons fail; the warning shows the first 300 bytes to explain why.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << error.errorString() << bytes.left(300);
    return document;
}

// Whether a run kept the pass's secret to itself.
bool keepsToken(const ToolRun &run)
{
    // Both streams are searched as raw bytes, so the check holds for text and JSON output alike.
    return !run.out.contains(token.toUtf8()) && !run.err.contains(token.toUtf8());
}

} // namespace

class TestUpdateCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void update_data();
    void update();
    void writesInPlace();
    void usageErrors_data();
    void usageErrors();
    void storeUpdate();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // One server for the whole class: passes put by one test and the requests it recorded stay
    // there for the next, hence the distinct serials and the calls to clearRequests().
    TestWebServer m_server;
    QTemporaryDir m_dir;
    // Path of the PEM file with the test server's authority, put in place of @CA.
    QString m_ca;
    QString m_root; // the signing authority, for --trust
    // Signs packages on request; issued by the authority whose certificate is in m_root, so
    // --trust with that file reaches it.
    TestCertificate m_signer;
    // Counts the rows of update() to give each its own serial.
    int m_serials = 0;
};

// Qt Test calls this before any other slot and runs none of the tests when it fails, so the tests
// can rely on the tool, the server and the certificate files being there.
void TestUpdateCommand::initTestCase()
{
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    CertificateRequest root;
    root.subject = { { "CN", QStringLiteral("Update Tool Test Root") } };
    root.isAuthority = true;
    root.key = newEllipticCurveKey();
    const TestCertificate authority = issueCertificate(root, nullptr);
    CertificateRequest signer;
    // UID and OU repeat the passTypeIdentifier and teamIdentifier that package() writes, so that
    // certificate and pass name the same type and team.
    signer.subject = { { "UID", passType },
                       { "CN", QLatin1String("Pass Type ID: ") + passType },
                       { "OU", QStringLiteral("TEAM0001") } };
    // Starts the validity thirty days back, so a signature made during the run lies well inside
    // it.
    signer.notBefore = QDateTime::currentDateTimeUtc().addDays(-30);
    signer.key = newEllipticCurveKey();
    m_signer = issueCertificate(signer, &authority);
    m_root = path(QStringLiteral("root.pem"));
    QVERIFY(writeFile(m_root, authority.pem()));
    m_ca = path(QStringLiteral("ca.pem"));
    QVERIFY(writeFile(m_ca, m_server.caPem()));
    // A readable file without PEM data, for the usage row where --ca can be opened but yields no
    // certificate.
    QVERIFY(writeFile(path(QStringLiteral("notes.txt")), "no certificate here"));
}

// The held file is from 2022; a file keeps no Last-Modified, so the question is
// unconditional and "not modified" means the service sent the held package again.
void TestUpdateCommand::update_data()
{
    // The order of the columns is the order of the << values in each row below, and the types have
    // to match those in QFETCH.
    QTest::addColumn<int>("origin"); // TestWebServer::Origin of the pass's webServiceURL
    QTest::addColumn<QString>("servedSerial"); // empty: the held one
    QTest::addColumn<QString>("servedToken");
    QTest::addColumn<int>("servedYear"); // 0: the held package is served again
    QTest::addColumn<int>("signedVersions"); // 0: none, 1: the held one, 2: both
    QTest::addColumn<QStringList>("options"); // @CA for the server's authority
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outcome"); // in the JSON
    QTest::addColumn<QString>("error"); // the JSON's error, the reply's enumerator

    // The @ names are placeholders; update() swaps them for real paths just before running the
    // tool.
    const QStringList trusted{ QStringLiteral("--ca"), QStringLiteral("@CA") };
    const int primary = TestWebServer::Primary;
    const int plain = TestWebServer::PlainHttp;
    // The plain success case: same serial, same token, a version from 2024 with the offer at 50%
    // against the held 10%.
    QTest::newRow("updated") << primary << QString() << token << 2024 << 0 << trusted << 0
                             << QStringLiteral("Updated") << QString();
    QTest::newRow("not modified") << primary << QString() << token << 0 << 0 << trusted << 0
                                  << QStringLiteral("NotModified") << QString();
    // The service knows the pass under a different token from the one in the held file, so it
    // answers the tool's request with a refusal.
    QTest::newRow("token refused (401)")
            << primary << QString() << QStringLiteral("another-token-0123456789") << 2024 << 0
            << trusted << 1 << QStringLiteral("Failed") << QStringLiteral("UnauthorizedError");
    // Filed under the held serial, so the request finds it, but the package that arrives says
    // serial OTHER inside.
    QTest::newRow("another pass served")
            << primary << QStringLiteral("OTHER") << token << 2024 << 0 << trusted << 1
            << QStringLiteral("Failed") << QStringLiteral("IdentityMismatchError");
    // The same service as in the first row; only --ca is missing, so the tool has no reason to
    // accept the test authority.
    QTest::newRow("untrusted certificate without --ca")
            << primary << QString() << token << 2024 << 0 << QStringList() << 1
            << QStringLiteral("Failed") << QStringLiteral("TlsError");
    QTest::newRow("plain http refused")
            << plain << QString() << token << 2024 << 0 << QStringList() << 1
            << QStringLiteral("Failed") << QStringLiteral("InsecureUrlError");
    QTest::newRow("plain http to the loopback server allowed")
            << plain << QString() << token << 2024 << 0
            << QStringList{ QStringLiteral("--allow-http") } << 0 << QStringLiteral("Updated")
            << QString();
    // --trust makes the held version authentic: then only an authentic one replaces it.
    const QStringList signers =
            trusted + QStringList{ QStringLiteral("--trust"), QStringLiteral("@ROOT") };
    QTest::newRow("signed version of an authentic pass")
            << primary << QString() << token << 2024 << 2 << signers << 0
            << QStringLiteral("Updated") << QString();
    // The value 1 signs the held package and leaves the served one unsigned, so with --trust the
    // new version may not take the place of the old.
    QTest::newRow("unsigned version of an authentic pass")
            << primary << QString() << token << 2024 << 1 << signers << 1
            << QStringLiteral("Failed") << QStringLiteral("NotAuthenticError");
}

// Each row runs as text, with -o, and as JSON, without: the same outcome both ways, the new
// package written byte for byte only when updated, and nothing else written.
void TestUpdateCommand::update()
{
    QFETCH(int, origin);
    QFETCH(QString, servedSerial);
    QFETCH(QString, servedToken);
    QFETCH(int, servedYear);
    QFETCH(int, signedVersions);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, outcome);
    QFETCH(QString, error);

    // The first row gets S1, the next S2 and so on. File names and the server's entry derive from
    // the serial, so no row meets the leftovers of another.
    const QString serial = QStringLiteral("S%1").arg(++m_serials);
    const QUrl service = m_server.url(TestWebServer::Origin(origin));
    const QString held = path(serial + QLatin1String(".pkpass"));
    const QByteArray heldBytes =
            package(serial, service, QStringLiteral("10%"), signedVersions > 0 ? &m_signer : nullptr);
    QVERIFY(writeFile(held, heldBytes, utc(2022)));
    // For year 0 the very same bytes are served, not a rebuilt package, since being identical is
    // what counts as not modified here.
    const QByteArray served = servedYear == 0
            ? heldBytes
            : package(servedSerial.isEmpty() ? serial : servedSerial, service,
                      QStringLiteral("50%"), signedVersions > 1 ? &m_signer : nullptr);
    // Filed under the held serial even when the package inside names another. Year 0 becomes 2021,
    // before the 2022 given to the held file.
    m_server.putPass(passType, serial, served, servedToken, utc(servedYear == 0 ? 2021 : servedYear));
    options.replaceInStrings(QStringLiteral("@CA"), m_ca);
    options.replaceInStrings(QStringLiteral("@ROOT"), m_root);

    const QString output = path(serial + QLatin1String("-new.pkpass"));
    const ToolRun text = runTool(
            QStringList{ QStringLiteral("update"), held, QStringLiteral("-o"), output } + options);
    QCOMPARE(text.exitCode, exitCode);
    QVERIFY(keepsToken(text));
    const QStringList out = text.outText().split(QLatin1Char('\n'));
    if (outcome == QLatin1String("Updated")) {
        QCOMPARE(out.first(), QLatin1String("updated, written to ") + output);
        QVERIFY2(text.outText().contains(QStringLiteral("Changed fields")), qPrintable(text.outText()));
        QVERIFY2(text.outText().contains(QStringLiteral("Offer now 50%")), qPrintable(text.outText()));
        // Compares with the served bytes, so a package unpacked and packed again by the tool would
        // not pass even with equal contents.
        QCOMPARE(readFile(output), served);
    } else {
        QVERIFY(!QFile::exists(output));
    }
    if (outcome == QLatin1String("NotModified"))
        QCOMPARE(text.outText(), QStringLiteral("not modified\n"));
    // A file's modification time says nothing of the version it holds: never conditional.
    for (const TestWebServer::Request &request : m_server.requests()) {
        // The server still has the requests of earlier rows; only those with this row's serial in
        // the path count. A row that sent no request compares nothing here.
        if (request.path.contains(serial))
            QCOMPARE(request.header("If-Modified-Since"), QString());
    }
    // The streams exclude each other: success leaves standard error empty, failure leaves standard
    // output empty.
    if (exitCode == 0) {
        QCOMPARE(text.errText(), QString());
    } else {
        QCOMPARE(text.out, QByteArray());
        // One line, which says why.
        const QString err = text.errText();
        // "tessera: " is 9 characters, ": " is 2 and the newline 1, together 12 besides the path.
        // Being longer than that proves at least one character of reason.
        QVERIFY2(err.startsWith(QLatin1String("tessera: ") + held + QLatin1String(": "))
                         && err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1
                         && err.size() > held.size() + 12,
                 qPrintable(err));
    }

    // Clears away what the text run wrote, so that the check at the end speaks of the JSON run
    // alone. Where there is no such file, the false returned does not matter.
    QFile::remove(output);
    // Asks the same question again, which relies on the first run having left the held file as it
    // was and written only to the -o path.
    const ToolRun asJson =
            runTool(QStringList{ QStringLiteral("update"), held, QStringLiteral("--json") } + options);
    QCOMPARE(asJson.exitCode, exitCode);
    QVERIFY(keepsToken(asJson));
    const QJsonObject report = json(asJson.out).object();
    QCOMPARE(report.value(QLatin1String("outcome")).toString(), outcome);
    QCOMPARE(report.value(QLatin1String("error")).toString(), error);
    // Both are empty or neither is: an error always comes with a readable text, and success with
    // none.
    QCOMPARE(report.value(QLatin1String("errorString")).toString().isEmpty(), error.isEmpty());
    // isNull() is true for an explicit null but not for a missing key, so the report has to
    // contain "written" even when no file was asked for.
    QVERIFY(report.value(QLatin1String("written")).isNull());
    const QJsonObject changes = report.value(QLatin1String("changes")).toObject();
    if (outcome == QLatin1String("Updated")) {
        QCOMPARE(report.value(QLatin1String("lastModified")).toString(),
                 TestWebServer::httpDate(utc(servedYear)));
        QCOMPARE(changes.value(QLatin1String("notifications")).toArray(),
                 QJsonArray{ QStringLiteral("Offer now 50%") });
        // first() on an empty array gives an undefined value, so a report without changed fields
        // fails in the comparisons below instead of crashing.
        const QJsonObject field =
                changes.value(QLatin1String("changedFields")).toArray().first().toObject();
        QCOMPARE(field.value(QLatin1String("oldValue")).toString(), QStringLiteral("10%"));
        QCOMPARE(field.value(QLatin1String("newValue")).toString(), QStringLiteral("50%"));
    } else {
        QVERIFY(report.value(QLatin1String("changes")).isNull());
    }
    QVERIFY(!QFile::exists(output));
}

// Updating a file in place: replaced whole, and the same package again is not modified.
void TestUpdateCommand::writesInPlace()
{
    const QString serial = QStringLiteral("INPLACE");
    const QUrl service = m_server.url();
    const QString held = path(QStringLiteral("inplace.pkpass"));
    QVERIFY(writeFile(held, package(serial, service, QStringLiteral("10%")), utc(2022)));
    const QByteArray served = package(serial, service, QStringLiteral("50%"));
    m_server.putPass(passType, serial, served, token, utc(2024));
    // Input and output are the same path, so the second run reads what the first one wrote.
    const QStringList arguments{ QStringLiteral("update"), held, QStringLiteral("-o"), held,
                                 QStringLiteral("--ca"),   m_ca };
    const ToolRun first = runTool(arguments);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(readFile(held), served);
    // The service still offers the 2024 version, and the file now holds those same bytes, so the
    // outcome turns from updated to not modified.
    const ToolRun second = runTool(arguments);
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.outText(), QStringLiteral("not modified\n"));
    QCOMPARE(readFile(held), served);
}

void TestUpdateCommand::usageErrors_data()
{
    // Every argument of the command line is in the row itself, including the command;
    // usageErrors() adds nothing but real paths.
    QTest::addColumn<QStringList>("arguments"); // @HELD: an updatable pass
    QTest::addColumn<QString>("message"); // in the first line on standard error

    const QString update = QStringLiteral("update");
    const QString held = QStringLiteral("@HELD");
    QTest::newRow("unreadable --ca")
            << QStringList{ update, held, QStringLiteral("--ca"), QStringLiteral("/no/such/ca.pem") }
            << QStringLiteral("--ca: cannot read /no/such/ca.pem");
    QTest::newRow("--ca without a certificate")
            << QStringList{ update, held, QStringLiteral("--ca"), QStringLiteral("@NOTES") }
            << QStringLiteral("holds no PEM certificate");
    QTest::newRow("unreadable --trust") << QStringList{ update, held, QStringLiteral("--trust"),
                                                        QStringLiteral("/no/such/root.pem") }
                                        << QStringLiteral("--trust: cannot read /no/such/root.pem");
    QTest::newRow("no file") << QStringList{ update } << QStringLiteral("update needs a file");
    QTest::newRow("two files") << QStringList{ update, held, held }
                               << QStringLiteral("too many arguments for update");
    // The name "-" is refused for the output, and the message has to point to --output FILE.
    QTest::newRow("package to standard output")
            << QStringList{ update, held, QStringLiteral("-o"), QStringLiteral("-") }
            << QStringLiteral("--output FILE");
    QTest::newRow("an option of another command")
            << QStringList{ update, held, QStringLiteral("--back") }
            << QStringLiteral("update has no option --back");
    // "x1" stands where the ID of a pass belongs; it must be turned down as a number, not looked
    // up.
    QTest::newRow("store update: not a number")
            << QStringList{ QStringLiteral("store"), update, QStringLiteral("x1"),
                            QStringLiteral("--store"), QStringLiteral("@STORE") }
            << QStringLiteral("a pass number (ID) is a whole number");
    QTest::newRow("store update: unreadable --ca")
            << QStringList{ QStringLiteral("store"),   update,
                            QStringLiteral("--store"), QStringLiteral("@STORE"),
                            QStringLiteral("--ca"),    QStringLiteral("/no/such/ca.pem") }
            << QStringLiteral("--ca: cannot read");
}

// A wrong command line exits with 2 before anything is asked of the service.
void TestUpdateCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString held = path(QStringLiteral("usage.pkpass"));
    // The pass itself is a good one with a working service, so the command line is the only thing
    // that can make the run fail.
    QVERIFY(writeFile(held, package(QStringLiteral("USAGE"), m_server.url(), QStringLiteral("1"))));
    arguments.replaceInStrings(QStringLiteral("@HELD"), held);
    arguments.replaceInStrings(QStringLiteral("@NOTES"), path(QStringLiteral("notes.txt")));
    arguments.replaceInStrings(QStringLiteral("@STORE"), path(QStringLiteral("usage-store")));
    // Drops what earlier tests left on the server; otherwise the final check for no requests would
    // fail through no fault of this run.
    m_server.clearRequests();

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QStringList err = run.errText().split(QLatin1Char('\n'));
    QVERIFY2(err.first().startsWith(QLatin1String("tessera: ")) && err.first().contains(message),
             qPrintable(run.errText()));
    // value(1) gives an empty string when there is no second line, so a missing hint fails the
    // check where at(1) would abort the test.
    QVERIFY2(err.value(1).startsWith(QLatin1String("Try 'tessera ")), qPrintable(run.errText()));
    QVERIFY(m_server.requests().isEmpty());
}

// store update: a pass with a new version is replaced in the store and says its notification;
// one whose service refuses its token fails, the others still done; a pass without a web
// service is no part of it. Asked again, the stored Last-Modified makes the question
// conditional.
void TestUpdateCommand::storeUpdate()
{
    const QString store = path(QStringLiteral("store"));
    const QUrl service = m_server.url();
    // Kept in a variable because the exported pass is compared with these exact bytes further
    // down.
    const QByteArray newA = package(QStringLiteral("A"), service, QStringLiteral("50%"));
    QVERIFY(writeFile(path(QStringLiteral("a.pkpass")),
                      package(QStringLiteral("A"), service, QStringLiteral("10%"))));
    QVERIFY(writeFile(path(QStringLiteral("b.pkpass")),
                      package(QStringLiteral("B"), service, QStringLiteral("10%"))));
    QVERIFY(writeFile(path(QStringLiteral("c.pkpass")),
                      package(QStringLiteral("C"), QUrl(), QStringLiteral("10%"))));
    m_server.putPass(passType, QStringLiteral("A"), newA, token, utc(2024));
    // B's held token is not the one the service expects, so its update is refused while A's goes
    // through.
    m_server.putPass(passType, QStringLiteral("B"),
                     package(QStringLiteral("B"), service, QStringLiteral("50%")),
                     QStringLiteral("another-token-0123456789"), utc(2024));
    const QStringList inStore{ QStringLiteral("--store"), store };
    // The order of the files matters: the rest of the test takes A to be pass 1, B pass 2 and C
    // pass 3.
    const ToolRun added =
            runTool(QStringList{ QStringLiteral("store"), QStringLiteral("add"),
                                 path(QStringLiteral("a.pkpass")), path(QStringLiteral("b.pkpass")),
                                 path(QStringLiteral("c.pkpass")) }
                    + inStore);
    QCOMPARE(added.exitCode, 0);

    const QStringList update = QStringList{ QStringLiteral("store"), QStringLiteral("update"),
                                            QStringLiteral("--ca"), m_ca }
            + inStore;
    const ToolRun run = runTool(update);
    // One failed pass is enough for exit code 1, even though A was updated in the same run.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(keepsToken(run));
    QStringList out = run.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the positions certain whichever pass finished first: "failed" comes before
    // "updated". C has no line at all, hence a size of 2.
    out.sort(); // in the order the passes were done
    QCOMPARE(out.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^failed +2 +Fixture Co: Pass B: .+$"))
                     .match(out.at(0))
                     .hasMatch(),
             qPrintable(out.at(0)));
    QVERIFY2(QRegularExpression(QStringLiteral("^updated +1 +Fixture Co: Pass A: Offer now 50%$"))
                     .match(out.at(1))
                     .hasMatch(),
             qPrintable(out.at(1)));
    // Reads pass 1 back out of the store, to show that the new package was kept there and not
    // merely reported.
    const QString exported = path(QStringLiteral("exported-a.pkpass"));
    QCOMPARE(runTool(QStringList{ QStringLiteral("store"), QStringLiteral("export"),
                                  QStringLiteral("1"), QStringLiteral("-o"), exported }
                     + inStore)
                     .exitCode,
             0);
    QCOMPARE(readFile(exported), newA);

    // Leaves only the requests of the next run on the server, so the last one recorded belongs to
    // it.
    m_server.clearRequests();
    const ToolRun again = runTool(QStringList{ QStringLiteral("store"), QStringLiteral("update"),
                                               QStringLiteral("1"), QStringLiteral("--json"),
                                               QStringLiteral("--ca"), m_ca }
                                  + inStore);
    QCOMPARE(again.exitCode, 0);
    QVERIFY(keepsToken(again));
    const QJsonArray results = json(again.out).array();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().toObject().value(QLatin1String("id")).toInt(), 1);
    QCOMPARE(results.first().toObject().value(QLatin1String("outcome")).toString(),
             QStringLiteral("NotModified"));
    // The date sent is the Last-Modified of 2024 that came with A's new version, which shows that
    // the store kept it between two processes.
    QCOMPARE(m_server.requests().constLast().header("If-Modified-Since"),
             TestWebServer::httpDate(utc(2024)));

    // B failed a moment ago: left alone for a while, it is skipped with the reason.
    const ToolRun later = runTool(update);
    // A skipped pass is not a failure: with A not modified and B skipped, the exit code is 0,
    // where the first run over the same passes gave 1.
    QCOMPARE(later.exitCode, 0);
    out = later.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.sort();
    QCOMPARE(out.size(), 2);
    QVERIFY2(out.at(0).startsWith(QLatin1String("not modified  1 ")), qPrintable(out.at(0)));
    // The time up to which B is left alone has to end in Z, thus be in UTC, and the reason of the
    // earlier failure has to follow it.
    QVERIFY2(QRegularExpression(QStringLiteral("^skipped +2 +Fixture Co: Pass B: not asked before "
                                               "\\S+Z, as it last failed: .+$"))
                     .match(out.at(1))
                     .hasMatch(),
             qPrintable(out.at(1)));

    // Pass 3 is C, without a web service. A run over the whole store passes over it silently, but
    // asking for it by number is an error.
    const ToolRun notUpdatable = runTool(
            QStringList{ QStringLiteral("store"), QStringLiteral("update"), QStringLiteral("3") }
            + inStore);
    QCOMPARE(notUpdatable.exitCode, 1);
    QVERIFY2(notUpdatable.errText().startsWith(QLatin1String("tessera: pass 3: cannot be updated")),
             qPrintable(notUpdatable.errText()));
}

// Supplies main() for the test. The class with Q_OBJECT is defined in this source file, not in a
// header, so its generated moc code has to be included after it.
QTEST_MAIN(TestUpdateCommand)
#include "tst_updatecommand.moc"
