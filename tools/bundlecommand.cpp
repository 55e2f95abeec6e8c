/*
 * Reads a file as a bundle and prints its passes as one text summary or one JSON document. Failed
 * members go to standard error first, in both output forms; the text is then built in memory and
 * written in a single call. The exit status comes last, so a bundle without passes still gets its
 * output before the failure is reported.
 */
#include "bundlecommand.h"

#include "jsonexport.h"
#include "output.h"
#include "summary.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QStringBuilder>

int runOnBundle(const QString &fileName, BundleOutput output)
{
    Tessera::PassBundle bundle;
    if (!bundle.readFile(fileName)) {
        // A package of its own, or no archive at all: the single-pass path says which.
        if (bundle.error() != Tessera::PassBundle::TooManyPassesError)
            return -1;
        // Of the read errors, this one alone is final: -1 would send the caller on to read the
        // file as a single pass.
        return reportFailure(fileName, bundle.errorString());
    }

    const QVector<Tessera::PassBundle::MemberError> failures = bundle.memberErrors();
    for (const Tessera::PassBundle::MemberError &failure : failures)
        writeErr(QLatin1String("tessera: ") % fileName % QLatin1String(": ") % failure.memberName
                 % QLatin1String(": ") % failure.errorString % QLatin1Char('\n'));

    const QVector<Tessera::Pass *> passes = bundle.passes();
    QByteArray text;
    if (output == BundleOutput::Summary) {
        QString summary;
        for (int i = 0; i < passes.size(); ++i) {
            if (i > 0)
                summary += QLatin1Char('\n');
            // Numbers are positions in passes: a list of two gives "Pass 1 of 2", then "Pass 2 of
            // 2".
            summary += QLatin1String("Pass ") % QString::number(i + 1) % QLatin1String(" of ")
                    % QString::number(passes.size()) % QLatin1String("\n\n")
                    % passSummary(*passes.at(i));
        }
        text = summary.toUtf8();
    } else {
        QJsonArray passArray;
        for (const Tessera::Pass *pass : passes)
            passArray.append(passToJson(*pass));
        QJsonArray failureArray;
        // Errors are exported by enumerator name; a value without one has a null key and becomes
        // an empty string.
        const QMetaEnum errors = QMetaEnum::fromType<Tessera::PassBundle::Error>();
        for (const Tessera::PassBundle::MemberError &failure : failures)
            failureArray.append(QJsonObject{
                    { QStringLiteral("index"), failure.index },
                    { QStringLiteral("member"), failure.memberName },
                    { QStringLiteral("error"), QLatin1String(errors.valueToKey(failure.error)) },
                    { QStringLiteral("reason"), failure.errorString } });
        text = QJsonDocument(QJsonObject{ { QStringLiteral("passes"), passArray },
                                          { QStringLiteral("failures"), failureArray } })
                       .toJson(QJsonDocument::Indented);
    }
    if (!writeOutBytes(text))
        return reportFailure(QStringLiteral("standard output"), QStringLiteral("write failed"));
    // One pass is enough for success, even when other members failed.
    return passes.isEmpty() ? reportFailure(fileName, QStringLiteral("no pass in the bundle opens"))
                            : ExitSuccess;
}
