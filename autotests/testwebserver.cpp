// SPDX-License-Identifier: MIT
#include "testwebserver.h"

#include "testauthority.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef TESSERA_PASSWEBSERVER_SCRIPT
#error "TESSERA_PASSWEBSERVER_SCRIPT must name autotests/passwebserver.py"
#endif

namespace TesseraTest {

namespace {

// Runs a Python web server as a child process and steers it through files in a temporary folder.
// start() writes the certificate and key, launches the script and reads the ports from its first
// line of output, so it has to succeed before the addresses and passes can be used. putPass() and
// the behaviour methods write files for the server, while requests() and registrations() parse
// files from the same folder afresh on each call. The destructor ends the process.
constexpr int startTimeoutMs = 15000;
constexpr int stopTimeoutMs = 3000;

// The names serve both ways: they go into the behaviour rules and are looked up again in the
// request log. AnyOrigin has no name and gives an empty string.
QString originName(TestWebServer::Origin origin)
{
    switch (origin) {
    case TestWebServer::Primary:
        return QStringLiteral("primary");
    case TestWebServer::PrimaryByName:
        return QStringLiteral("localhost");
    case TestWebServer::Secondary:
        return QStringLiteral("secondary");
    case TestWebServer::PlainHttp:
        return QStringLiteral("http");
    case TestWebServer::AnyOrigin:
        break;
    }
    return QString();
}

// Runs originName() backwards over the listed origins, so the names are spelled in one place. A
// new origin has to join this list too; a name that matches none gives AnyOrigin.
TestWebServer::Origin originFromName(const QString &name)
{
    for (TestWebServer::Origin origin : { TestWebServer::Primary, TestWebServer::PrimaryByName,
                                          TestWebServer::Secondary, TestWebServer::PlainHttp }) {
        if (originName(origin) == name)
            return origin;
    }
    return TestWebServer::AnyOrigin;
}

// The name of a pass's files in passes/: as passwebserver.py's pass_key().
QString passKey(const QString &passTypeIdentifier, const QString &serialNumber)
{
    // The line break keeps the two parts distinct: without it "ab" with "c" and "a" with "bc"
    // would give the same key. The hash turns any identifier, even one with a slash, into 64
    // characters fit for a file name.
    const QByteArray key = (passTypeIdentifier + QLatin1Char('\n') + serialNumber).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
}

} // namespace

TestWebServer::TestWebServer() = default;

TestWebServer::~TestWebServer()
{
    // Nothing is left to stop when the server was not started, failed to start or has already
    // ended.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its stdin closes
    // The server gets three seconds to end by itself before it is killed. The second wait lets it
    // be gone before the members, the temporary folder among them, are destroyed.
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
    }
}

// Each return of false leaves its reason in m_error.
bool TestWebServer::start()
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder: ") + m_folder.errorString();
        return false;
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        m_error = QStringLiteral("python3 is not on the PATH; the test web server needs it "
                                 "(scripts/install-deps.sh --tests)");
        return false;
    }

    // Each start makes a new authority and a new server certificate. Only the authority's
    // certificate outlives this function, in m_caPem; its private key is dropped at the end.
    CertificateRequest authorityRequest;
    authorityRequest.subject = { { "CN", QStringLiteral("Tessera Test Web Authority") } };
    authorityRequest.isAuthority = true;
    authorityRequest.key = newEllipticCurveKey();
    const TestCertificate authority = issueCertificate(authorityRequest, nullptr);
    CertificateRequest serverRequest;
    serverRequest.subject = { { "CN", QStringLiteral("127.0.0.1") } };
    // Both hosts that url() can name have to stand here, the address as IP and localhost as DNS,
    // or a client that checks the host would refuse the certificate.
    serverRequest.subjectAltName = "IP:127.0.0.1,DNS:localhost";
    serverRequest.key = newEllipticCurveKey();
    const TestCertificate serverCertificate = issueCertificate(serverRequest, &authority);
    m_caPem = authority.pem();
    // The certificate and key have to be in place before the process starts, and the passes folder
    // before the first putPass(), because writeFile() creates no folders.
    if (!writeFile(QStringLiteral("server.pem"), serverCertificate.pem())
        || !writeFile(QStringLiteral("server.key"), serverCertificate.keyPem())
        || !QDir(m_folder.path()).mkpath(QStringLiteral("passes"))) {
        m_error = QStringLiteral("cannot write the server's files in ") + m_folder.path();
        return false;
    }

    // The server's error output goes straight to the test's own, which leaves standard output for
    // the line with the ports. The -B option below keeps Python from writing bytecode files next
    // to the script.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python,
                    { QStringLiteral("-B"), QStringLiteral(TESSERA_PASSWEBSERVER_SCRIPT),
                      m_folder.path() });
    if (!m_process.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("cannot start ") + python + QStringLiteral(": ")
                + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    // Data can arrive in pieces, so the loop waits for a whole line, the end of the process or the
    // deadline. The lower bound of 1 keeps the wait positive when the time runs out between the
    // check and the call.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    // Output that is not a JSON object parses to an empty one and a missing port reads as 0, so
    // the check below catches a timeout, an early exit and an incomplete answer alike.
    const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
    m_primaryPort = ports.value(QLatin1String("https")).toInt();
    m_secondaryPort = ports.value(QLatin1String("https2")).toInt();
    m_plainPort = ports.value(QLatin1String("http")).toInt();
    if (!m_primaryPort || !m_secondaryPort || !m_plainPort) {
        m_error = QStringLiteral("the test web server did not tell its ports within %1 ms (%2)")
                          .arg(startTimeoutMs)
                          .arg(m_process.state() == QProcess::Running
                                       ? QStringLiteral("still running")
                                       : QStringLiteral("exited with %1").arg(m_process.exitCode()));
        // A server without known ports is of no use, so it is stopped here and the destructor
        // finds nothing running.
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
        return false;
    }
    return true;
}

int TestWebServer::port(Origin origin) const
{
    switch (origin) {
    case Primary:
    case PrimaryByName:
        return m_primaryPort;
    case Secondary:
        return m_secondaryPort;
    case PlainHttp:
        return m_plainPort;
    // Naming this case instead of writing a default lets compilers warn when a new origin is not
    // handled. AnyOrigin is no place to connect to and gives port 0.
    case AnyOrigin:
        break;
    }
    return 0;
}

QUrl TestWebServer::url(Origin origin) const
{
    QUrl url;
    url.setScheme(origin == PlainHttp ? QStringLiteral("http") : QStringLiteral("https"));
    // Primary and PrimaryByName reach the same port and differ only in the host, which makes them
    // two origins to a client though one listener serves both.
    url.setHost(origin == PrimaryByName ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"));
    url.setPort(port(origin));
    url.setPath(QStringLiteral("/ws"));
    return url;
}

QString TestWebServer::passPath(const QString &passTypeIdentifier, const QString &serialNumber)
{
    // Both parts go in unescaped, so they should consist of characters that a URL path can hold.
    return QStringLiteral("/ws/v1/passes/") + passTypeIdentifier + QLatin1Char('/') + serialNumber;
}

QString TestWebServer::httpDate(const QDateTime &lastModified)
{
    // The C locale keeps the day and month names English on any system. GMT is fixed text, so the
    // conversion to UTC has to come first: 01:00 on 1 January 2000 at UTC+1 becomes "Sat, 01 Jan
    // 2000 00:00:00 GMT".
    return QLocale::c().toString(lastModified.toUTC(),
                                 QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
}

void TestWebServer::putPass(const QString &passTypeIdentifier, const QString &serialNumber,
                            const QByteArray &package, const QString &token,
                            const QDateTime &lastModified)
{
    // The same type and serial number give the same base name, so putting a pass again replaces
    // both of its files.
    const QString base = QStringLiteral("passes/") + passKey(passTypeIdentifier, serialNumber);
    QJsonObject meta;
    meta.insert(QStringLiteral("passTypeIdentifier"), passTypeIdentifier);
    meta.insert(QStringLiteral("serialNumber"), serialNumber);
    meta.insert(QStringLiteral("token"), token);
    meta.insert(QStringLiteral("lastModified"), httpDate(lastModified));
    // The date and the tag both count whole seconds, so versions that must differ in them need
    // times at least a second apart.
    meta.insert(QStringLiteral("tag"), double(lastModified.toSecsSinceEpoch()));
    // The package first: the server reads the pass's JSON, then its package.
    writeFile(base + QStringLiteral(".pkpass"), package);
    writeFile(base + QStringLiteral(".json"), QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

void TestWebServer::removePass(const QString &passTypeIdentifier, const QString &serialNumber)
{
    const QString base = QStringLiteral("passes/") + passKey(passTypeIdentifier, serialNumber);
    // The JSON goes first, the reverse of putPass(), so that it does not stand there without its
    // package.
    QFile::remove(filePath(base + QStringLiteral(".json")));
    QFile::remove(filePath(base + QStringLiteral(".pkpass")));
}

void TestWebServer::setBehaviour(const QString &path, const Behaviour &behaviour, Origin origin)
{
    // Rules add up in the order of the calls. Ids keep counting after clearBehaviours(), which
    // does not reset the counter, so a new rule is not taken for a cleared one.
    m_rules.append({ m_nextRuleId++, path, origin, behaviour });
    writeBehaviours();
}

void TestWebServer::setPassBehaviour(const QString &passTypeIdentifier, const QString &serialNumber,
                                     const Behaviour &behaviour, Origin origin)
{
    setBehaviour(passPath(passTypeIdentifier, serialNumber), behaviour, origin);
}

void TestWebServer::clearBehaviours()
{
    m_rules.clear();
    writeBehaviours();
}

// Writes the complete list on each change, so the file mirrors m_rules; once the rules are cleared
// it holds an empty array.
void TestWebServer::writeBehaviours()
{
    QJsonArray rules;
    for (const Rule &rule : qAsConst(m_rules)) {
        const Behaviour &b = rule.behaviour;
        QJsonObject object;
        object.insert(QStringLiteral("id"), rule.id);
        object.insert(QStringLiteral("path"), rule.path);
        // AnyOrigin has no name to write, so the key is left out for it.
        if (rule.origin != AnyOrigin)
            object.insert(QStringLiteral("origin"), originName(rule.origin));
        object.insert(QStringLiteral("times"), b.times);
        if (b.delayMs > 0)
            object.insert(QStringLiteral("delayMs"), b.delayMs);
        if (b.status > 0)
            object.insert(QStringLiteral("status"), b.status);
        if (!b.retryAfter.isEmpty())
            object.insert(QStringLiteral("retryAfter"), b.retryAfter);
        if (b.redirectStatus > 0) {
            QJsonObject redirect;
            redirect.insert(QStringLiteral("status"), b.redirectStatus);
            redirect.insert(QStringLiteral("location"), b.redirectTo);
            redirect.insert(QStringLiteral("hops"), b.redirectHops);
            object.insert(QStringLiteral("redirect"), redirect);
        }
        // Zero is a real setting here and for the oversize below, so a negative value means unset,
        // unlike the delay and the statuses, where zero does.
        if (b.stallAfter >= 0)
            object.insert(QStringLiteral("stallAfter"), double(b.stallAfter));
        if (b.endless)
            object.insert(QStringLiteral("endless"), true);
        if (b.oversize >= 0) {
            object.insert(QStringLiteral("oversize"), double(b.oversize));
            // Written only together with an oversize; set without one, declareLength has no
            // effect.
            object.insert(QStringLiteral("declareLength"), b.declareLength);
        }
        if (b.cut > 0)
            object.insert(QStringLiteral("cut"), b.cut);
        if (b.malformedJson)
            object.insert(QStringLiteral("malformedJson"), true);
        rules.append(object);
    }
    writeFile(QStringLiteral("behaviours.json"), QJsonDocument(rules).toJson(QJsonDocument::Compact));
}

QVector<TestWebServer::Request> TestWebServer::requests() const
{
    QVector<Request> requests;
    QFile file(filePath(QStringLiteral("requests.jsonl")));
    // A log that cannot be opened, for instance because it does not exist yet, counts as no
    // requests.
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    const QByteArray log = file.readAll();
    // Only whole lines: the server may be writing the next one.
    const QList<QByteArray> lines = log.left(log.lastIndexOf('\n') + 1).split('\n');
    for (const QByteArray &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // The text kept ends with a line break, so the split yields an empty last entry, which is
        // skipped here. For a log of "a", a line break and half of "b", the entries are "a" and
        // the empty one; without any line break lastIndexOf() gives -1 and nothing is kept.
        if (object.isEmpty())
            continue;
        Request request;
        request.port = object.value(QLatin1String("port")).toInt();
        request.origin = originFromName(object.value(QLatin1String("origin")).toString());
        request.method = object.value(QLatin1String("method")).toString();
        request.target = object.value(QLatin1String("target")).toString();
        request.path = object.value(QLatin1String("path")).toString();
        const QJsonObject headers = object.value(QLatin1String("headers")).toObject();
        // HTTP header names are case-insensitive, so they are stored in lower case, whatever
        // spelling the client sent.
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers.insert(it.key().toLatin1().toLower(), it.value().toString());
        request.body = object.value(QLatin1String("body")).toString().toUtf8();
        requests.append(request);
    }
    return requests;
}

void TestWebServer::clearRequests()
{
    // The server appends (O_APPEND): after the truncation its next line starts the file.
    QFile file(filePath(QStringLiteral("requests.jsonl")));
    file.resize(0);
}

// Searches the log as it stands now, back to the last clearRequests(). The whole header value is
// compared, scheme included, so a token that merely contains the one sought does not match.
bool TestWebServer::tokenSentTo(Origin origin, const QString &token) const
{
    const QString authorization = QStringLiteral("ApplePass ") + token;
    for (const Request &request : requests()) {
        if ((origin == AnyOrigin || request.origin == origin)
            && request.header("Authorization") == authorization)
            return true;
    }
    return false;
}

QVector<TestWebServer::Registration> TestWebServer::registrations() const
{
    QVector<Registration> registrations;
    QFile file(filePath(QStringLiteral("registrations.json")));
    // A file that cannot be opened gives an empty list, and so does one that does not parse as a
    // JSON array.
    if (!file.open(QIODevice::ReadOnly))
        return registrations;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        registrations.append({ entry.value(QLatin1String("device")).toString(),
                               entry.value(QLatin1String("passTypeIdentifier")).toString(),
                               entry.value(QLatin1String("serialNumber")).toString(),
                               entry.value(QLatin1String("pushToken")).toString() });
    }
    return registrations;
}

QString TestWebServer::filePath(const QString &name) const
{
    return m_folder.filePath(name);
}

bool TestWebServer::writeFile(const QString &name, const QByteArray &bytes) const
{
    QSaveFile file(filePath(name)); // written beside, then renamed: the server never reads half
    // The new content takes the place of the old only in commit(). When an earlier step fails, the
    // existing file stays as it was and the result is false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace TesseraTest
