// SPDX-License-Identifier: MIT
#include "updatecommand.h"

#include "changesreport.h"
#include "commandline.h"
#include "output.h"
#include "passloader.h"
#include "serviceoptions.h"

#include <Tessera/pass.h>
#include <Tessera/passchanges.h>
#include <Tessera/passreader.h>
#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>
#include <Tessera/verification.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSaveFile>
#include <QStringBuilder>

#include <memory>

namespace {

using Reply = Tessera::PassWebServiceReply;

// --trust: the anchors that judge the held version and the new one; false, reported as a
// usage error, when a file does not serve.
bool addTrustAnchors(const CommandLine &commandLine, Tessera::PassVerifier *verifier)
{
    for (const QString &fileName : commandLine.values(QStringLiteral("trust"))) {
        QFile file(fileName);
        const QString name = printable(fileName, LineBreaks::Replace);
        if (!file.open(QIODevice::ReadOnly)) {
            commandLine.usageError(QLatin1String("--trust: cannot read ") % name
                                   % QLatin1String(": ") % file.errorString());
            return false;
        }
        if (!verifier->addTrustAnchors(file.readAll())) {
            commandLine.usageError(QLatin1String("--trust: ") % name
                                   % QLatin1String(" holds no certificate (PEM or DER)"));
            return false;
        }
    }
    return true;
}

// An HTTP date, as Last-Modified and If-Modified-Since carry it.
const QString httpDateFormat = QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'");

// The held version's age for If-Modified-Since: its file's modification time, which update
// sets to the service's Last-Modified when it writes a new version; empty for standard input.
QString heldLastModified(const QString &fileName)
{
    if (fileName == standardInputName)
        return QString();
    const QDateTime modified = QFileInfo(fileName).lastModified();
    return modified.isValid() ? QLocale::c().toString(modified.toUTC(), httpDateFormat) : QString();
}

// The new package, whole or not at all: a file there is replaced only once it is complete.
// Its modification time becomes @p lastModified, for the next run's If-Modified-Since.
QString writePackage(const QString &fileName, const QByteArray &package, const QString &lastModified)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(package) != package.size() || !file.commit())
        return file.errorString();
    const QDateTime parsed = QLocale::c().toDateTime(lastModified, httpDateFormat);
    const QDateTime time(parsed.date(), parsed.time(), Qt::UTC);
    QFile written(fileName);
    if (time.isValid() && written.open(QIODevice::ReadWrite))
        written.setFileTime(time, QFileDevice::FileModificationTime);
    return QString();
}

template<typename Enum>
QJsonValue enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// What the run found, for either report.
struct UpdateReport
{
    Reply::Outcome outcome = Reply::Failed;
    Reply::Error error = Reply::NoError;
    QString errorString;
    int httpStatus = 0;
    QString lastModified;
    bool hasChanges = false;
    Tessera::PassChanges changes;
    QString written; // the file the new package went to; empty when none
};

QJsonObject jsonReport(const UpdateReport &report)
{
    const bool failed = report.outcome == Reply::Failed;
    return {
        { QStringLiteral("outcome"), enumKey(report.outcome) },
        { QStringLiteral("lastModified"), textOrNull(report.lastModified) },
        { QStringLiteral("httpStatus"), report.httpStatus },
        { QStringLiteral("changes"),
          report.hasChanges ? QJsonValue(changesJson(report.changes)) : QJsonValue() },
        { QStringLiteral("written"), textOrNull(report.written) },
        { QStringLiteral("error"), failed ? enumKey(report.error) : QJsonValue() },
        { QStringLiteral("errorString"), failed ? textOrNull(report.errorString) : QJsonValue() },
    };
}

QString textReport(const UpdateReport &report)
{
    if (report.outcome == Reply::NotModified)
        return QStringLiteral("not modified\n");
    const QString where = report.written.isEmpty()
            ? QStringLiteral(" (not written: no --output)")
            : QLatin1String(", written to ") % printable(report.written, LineBreaks::Replace);
    return QLatin1String("updated") % where % QLatin1Char('\n') % changesText(report.changes);
}

} // namespace

ExitStatus runUpdate(const CommandLine &commandLine)
{
    const QString fileName = commandLine.operands().constFirst();
    const QString output = commandLine.value(QStringLiteral("output"));
    const bool toFile = commandLine.isSet(QStringLiteral("output"));
    if (toFile && (output.isEmpty() || output == QLatin1String("-")))
        return commandLine.usageError(
                QStringLiteral("update writes the new package to a file: --output FILE"));

    Tessera::PassWebService service;
    Tessera::PassVerifier verifier;
    if (!addTrustAnchors(commandLine, &verifier))
        return ExitUsage;
    const ExitStatus configured = applyServiceOptions(commandLine, &service);
    if (configured != ExitSuccess)
        return configured;
    service.setVerifier(verifier);

    const LoadedPass held = loadPass(fileName);
    if (!held.pass)
        return reportFailure(displayName(fileName), held.failure);
    reportNotes(fileName, held);

    // A held version that is authentic may only be replaced by an authentic one.
    const bool authentic = verifier.verify(*held.pass).isAuthentic();
    Tessera::PassWebServiceTarget target =
            Tessera::PassWebServiceTarget::fromPass(*held.pass, authentic);
    target.lastModified = heldLastModified(fileName);
    const std::unique_ptr<Reply> reply(service.fetchLatestPass(target));
    waitUntil(reply.get(), &Reply::finished, reply->isFinished());

    UpdateReport report;
    report.outcome = reply->outcome();
    report.error = reply->error();
    report.errorString = reply->errorString();
    report.httpStatus = reply->httpStatus();
    report.lastModified = reply->lastModified();
    if (report.outcome != Reply::Updated && report.outcome != Reply::NotModified
        && report.outcome != Reply::Failed) {
        // No answer the protocol gives to a fetch.
        report.outcome = Reply::Failed;
        report.error = Reply::UnexpectedStatusError;
        report.errorString = QStringLiteral("the service did not answer the fetch of a pass");
    }
    if (report.outcome == Reply::Updated) {
        // The service opened and checked it already; it is read again for the comparison.
        const std::unique_ptr<Tessera::Pass> latest(
                Tessera::PassReader().readData(reply->packageData()));
        if (latest) {
            report.changes = Tessera::PassChanges::between(*held.pass, *latest);
            report.hasChanges = true;
        } else {
            report.outcome = Reply::Failed;
            report.error = Reply::InvalidPassError;
            report.errorString = QStringLiteral("the new package does not open");
        }
    }
    if (report.outcome == Reply::Updated && toFile) {
        const QString failure = writePackage(output, reply->packageData(), report.lastModified);
        if (!failure.isEmpty())
            return reportFailure(output, failure);
        report.written = output;
    }

    if (commandLine.isSet(QStringLiteral("json")))
        writeOut(QString::fromUtf8(QJsonDocument(jsonReport(report)).toJson(QJsonDocument::Indented)));
    if (report.outcome == Reply::Failed)
        return reportFailure(displayName(fileName), report.errorString);
    if (!commandLine.isSet(QStringLiteral("json")))
        writeOut(textReport(report));
    return ExitSuccess;
}
