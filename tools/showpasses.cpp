// SPDX-License-Identifier: MIT
#include "showpasses.h"

#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QStringBuilder>

namespace {

using Reporter = std::function<PassReport(const Tessera::Pass &)>;

// What one file gave: its text or its JSON document, and its status.
struct FileReport : PassReport
{
    bool shown = false; // false: the file failed and was reported
};

// The members that failed go to standard error; the passes that open are reported in turn.
FileReport reportBundle(const QString &fileName, const Tessera::PassBundle &bundle,
                        ReportFormat format, const Reporter &report)
{
    FileReport result;
    const QVector<Tessera::PassBundle::MemberError> failures = bundle.memberErrors();
    for (const Tessera::PassBundle::MemberError &failure : failures)
        writeErr(QLatin1String("tessera: ") % fileName % QLatin1String(": ") % failure.memberName
                 % QLatin1String(": ") % failure.errorString % QLatin1Char('\n'));
    const QVector<Tessera::Pass *> passes = bundle.passes();
    if (passes.isEmpty())
        result.status = reportFailure(fileName,
                                      ToolTexts::translate("Summary", "no pass in the bundle opens"));

    QJsonArray passArray;
    for (int i = 0; i < passes.size(); ++i) {
        const PassReport passReport = report(*passes.at(i));
        result.status = combinedStatus(result.status, passReport.status);
        if (format == ReportFormat::Json) {
            passArray.append(passReport.json);
            continue;
        }
        if (i > 0)
            result.text += QLatin1Char('\n');
        result.text += ToolTexts::translate("Summary", "Pass %1 of %2").arg(i + 1).arg(passes.size())
                % QLatin1String("\n\n") % passReport.text;
    }
    if (format == ReportFormat::Json) {
        QJsonArray failureArray;
        const QMetaEnum errors = QMetaEnum::fromType<Tessera::PassBundle::Error>();
        for (const Tessera::PassBundle::MemberError &failure : failures)
            failureArray.append(QJsonObject{
                    { QStringLiteral("index"), failure.index },
                    { QStringLiteral("member"), failure.memberName },
                    { QStringLiteral("error"), QLatin1String(errors.valueToKey(failure.error)) },
                    { QStringLiteral("reason"), failure.errorString } });
        result.json = QJsonObject{ { QStringLiteral("passes"), passArray },
                                   { QStringLiteral("failures"), failureArray } };
    }
    // The JSON lists the members that failed even when none opened; the text has nothing.
    result.shown = format == ReportFormat::Json || !passes.isEmpty();
    return result;
}

FileReport reportFile(const QString &fileName, ReportFormat format, const Reporter &report)
{
    // Standard input can be read only once: it is taken for a single pass.
    if (fileName != standardInputName) {
        Tessera::PassBundle bundle;
        if (bundle.readFile(fileName))
            return reportBundle(fileName, bundle, format, report);
        // A package of its own, or no archive at all: the single-pass path says which.
        if (bundle.error() == Tessera::PassBundle::TooManyPassesError) {
            FileReport result;
            result.status = reportFailure(fileName, bundle.errorString());
            return result;
        }
    }

    FileReport result;
    const LoadedPass loaded = loadPass(fileName);
    if (!loaded.pass) {
        result.status = reportFailure(displayName(fileName), loaded.failure);
        return result;
    }
    reportNotes(fileName, loaded);
    static_cast<PassReport &>(result) = report(*loaded.pass);
    result.shown = true;
    return result;
}

// A full disk or a closed pipe must not pass for success.
bool write(const QByteArray &bytes)
{
    if (writeOutBytes(bytes))
        return true;
    reportFailure(ToolTexts::translate("Output", "standard output"),
                  ToolTexts::translate("Output", "write failed"));
    return false;
}

} // namespace

ExitStatus showPasses(const QStringList &fileNames, ReportFormat format, const Reporter &report)
{
    const bool several = fileNames.size() > 1;
    ExitStatus status = ExitSuccess;
    bool wroteSection = false;
    QJsonArray documents;
    for (const QString &fileName : fileNames) {
        const FileReport fileReport = reportFile(fileName, format, report);
        status = combinedStatus(status, fileReport.status);
        if (!fileReport.shown)
            continue;
        if (format == ReportFormat::Json) {
            if (several)
                documents.append(fileReport.json);
            else if (!write(QJsonDocument(fileReport.json).toJson(QJsonDocument::Indented)))
                return ExitFailure;
            continue;
        }
        QString section = fileReport.text;
        if (several)
            section = QLatin1String(wroteSection ? "\n==> " : "==> ") % displayName(fileName)
                    % QLatin1String(" <==\n") % section;
        if (!write(section.toUtf8()))
            return ExitFailure;
        wroteSection = true;
    }
    // Every file given: a document even when none of them opened.
    if (format == ReportFormat::Json && several
        && !write(QJsonDocument(documents).toJson(QJsonDocument::Indented)))
        return ExitFailure;
    return status;
}
