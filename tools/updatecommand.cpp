// SPDX-License-Identifier: MIT
#include "updatecommand.h"

#include "changesreport.h"
#include "commandline.h"
#include "output.h"
#include "passloader.h"
#include "serviceoptions.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passchanges.h>
#include <Tessera/passreader.h>
#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>
#include <Tessera/verification.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QStringBuilder>

#include <memory>

namespace {

using Reply = Tessera::PassWebServiceReply;

// --trust: the anchors that judge the held version and the new one; false, reported as a
// usage error, when a file does not serve.
bool addTrustAnchors(const CommandLine &commandLine, Tessera::PassVerifier *verifier)
{
    // The option may be repeated, and the anchors of its files add up in the one verifier. The
    // first file that does not serve ends the loop; runUpdate() then stops, so a partly filled
    // verifier is not used.
    for (const QString &fileName : commandLine.values(QStringLiteral("trust"))) {
        QFile file(fileName);
        // Line breaks in the file name are replaced, so that the message stays on one line.
        const QString name = printable(fileName, LineBreaks::Replace);
        if (!file.open(QIODevice::ReadOnly)) {
            commandLine.usageError(ToolTexts::translate("UpdateCommand", "--trust: cannot read %1: %2")
                                           .arg(name, file.errorString()));
            return false;
        }
        if (!verifier->addTrustAnchors(file.readAll())) {
            commandLine.usageError(
                    ToolTexts::translate("UpdateCommand", "--trust: %1 holds no certificate (PEM or DER)")
                            .arg(name));
            return false;
        }
    }
    // Also the result without any --trust, when the verifier is left as it was.
    return true;
}

// Reports carry the enumerator's name instead of its number. Renumbering an enum therefore leaves
// the JSON unchanged, while renaming an enumerator changes what its readers see. The enum must be
// registered with Qt's meta-object system.
template<typename Enum>
QJsonValue enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

// A default-constructed QJsonValue is null, so a missing text reads as null and not as "".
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
    // Tells whether changes was filled in; an empty comparison is still a result.
    bool hasChanges = false;
    Tessera::PassChanges changes;
    QString written; // the file the new package went to; empty when none
};

// Every key is present whatever the outcome, and what does not apply is null, so a reader need not
// test for keys. The error keys are filled only for a failure, even if the report holds an error
// value otherwise.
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

// Called only for the outcomes Updated and NotModified, because runUpdate() returns on a failure
// first.
QString textReport(const UpdateReport &report)
{
    if (report.outcome == Reply::NotModified)
        return ToolTexts::translate("UpdateCommand", "not modified") + QLatin1Char('\n');
    const QString outcome = report.written.isEmpty()
            ? ToolTexts::translate("UpdateCommand", "updated (not written: no --output)")
            : ToolTexts::translate("UpdateCommand", "updated, written to %1")
                      .arg(printable(report.written, LineBreaks::Replace));
    return outcome % QLatin1Char('\n') % changesText(report.changes);
}

} // namespace

// Options are judged before the held pass is loaded, and the service is asked only once that pass
// has opened. The outcome is then settled step by step in the report, which both output formats
// read. Needs at least one operand.
ExitStatus runUpdate(const CommandLine &commandLine)
{
    const QString fileName = commandLine.operands().constFirst();
    const QString output = commandLine.value(QStringLiteral("output"));
    // isSet() tells an absent --output, which only reports, from an empty one, which is a usage
    // error. "-" is refused as well.
    const bool toFile = commandLine.isSet(QStringLiteral("output"));
    if (toFile && (output.isEmpty() || output == QLatin1String("-")))
        return commandLine.usageError(ToolTexts::translate(
                "UpdateCommand", "update writes the new package to a file: --output FILE"));

    Tessera::PassWebService service;
    Tessera::PassVerifier verifier;
    if (!addTrustAnchors(commandLine, &verifier))
        return ExitUsage;
    const ExitStatus configured = applyServiceOptions(commandLine, &service);
    if (configured != ExitSuccess)
        return configured;
    // The anchors are already in, so the service and the check of the held version below judge by
    // the same ones.
    service.setVerifier(verifier);

    const LoadedPass held = loadPass(fileName);
    if (!held.pass)
        return reportFailure(displayName(fileName), held.failure);
    reportNotes(fileName, held);

    // A held version that is authentic may only be replaced by an authentic one.
    const bool authentic = verifier.verify(*held.pass).isAuthentic();
    Tessera::PassWebServiceTarget target =
            Tessera::PassWebServiceTarget::fromPass(*held.pass, authentic);
    // A file keeps no Last-Modified, and its modification time says nothing of the version it
    // holds (a copy saved today of last month's attachment): the question is unconditional,
    // and the same package sent again is reported as not modified.
    const std::unique_ptr<Reply> reply(service.fetchLatestPass(target));
    // isFinished() covers a reply that has ended before the wait starts, as its signal would not
    // come again.
    waitUntil(reply.get(), &Reply::finished, reply->isFinished());

    UpdateReport report;
    report.outcome = reply->outcome();
    report.error = reply->error();
    report.errorString = reply->errorString();
    report.httpStatus = reply->httpStatus();
    report.lastModified = reply->lastModified();
    // From here on, only three outcomes remain to be handled.
    if (report.outcome != Reply::Updated && report.outcome != Reply::NotModified
        && report.outcome != Reply::Failed) {
        // No answer the protocol gives to a fetch.
        report.outcome = Reply::Failed;
        report.error = Reply::UnexpectedStatusError;
        report.errorString = ToolTexts::translate("UpdateCommand",
                                                  "the service did not answer the fetch of a pass");
    }
    // Compares the exact bytes. A service that sends the held package again thus ends as not
    // modified, with nothing written even if --output is set; httpStatus still holds what the
    // reply reported.
    if (report.outcome == Reply::Updated && reply->packageData() == held.pass->rawData())
        report.outcome = Reply::NotModified;
    if (report.outcome == Reply::Updated) {
        // The service opened and checked it already; it is read again for the comparison.
        const std::unique_ptr<Tessera::Pass> latest(
                Tessera::PassReader().readData(reply->packageData()));
        if (latest) {
            report.changes = Tessera::PassChanges::between(*held.pass, *latest);
            report.hasChanges = true;
        } else {
            // Changing the outcome also skips the writing below, so a package that does not open
            // never reaches the output file.
            report.outcome = Reply::Failed;
            report.error = Reply::InvalidPassError;
            report.errorString = ToolTexts::translate("UpdateCommand", "the new package does not open");
        }
    }
    if (report.outcome == Reply::Updated && toFile) {
        // An empty string means success. The file name enters the report only after that, so no
        // report names a file that was not written.
        const QString failure = writeWholeFile(output, reply->packageData());
        if (!failure.isEmpty())
            return reportFailure(output, failure);
        report.written = output;
    }

    // Comes before the test for failure, so that --json also gives an object for a failed fetch.
    // The text report is written only on success.
    if (commandLine.isSet(QStringLiteral("json")))
        writeOut(QString::fromUtf8(QJsonDocument(jsonReport(report)).toJson(QJsonDocument::Indented)));
    if (report.outcome == Reply::Failed)
        return reportFailure(displayName(fileName), report.errorString);
    if (!commandLine.isSet(QStringLiteral("json")))
        writeOut(textReport(report));
    return ExitSuccess;
}
