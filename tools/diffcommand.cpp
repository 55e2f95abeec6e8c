// SPDX-License-Identifier: MIT
#include "diffcommand.h"

#include "changesreport.h"
#include "commandline.h"
#include "output.h"
#include "passloader.h"

#include <Tessera/pass.h>
#include <Tessera/passchanges.h>

#include <QJsonDocument>

// Loads the two operands in order, stops at the first that yields no pass, and prints what differs
// between them as text, or as indented JSON with --json.
ExitStatus runDiff(const CommandLine &commandLine)
{
    const QStringList operands = commandLine.operands();
    LoadedPass passes[2];
    for (int i = 0; i < 2; ++i) {
        passes[i] = loadPass(operands.at(i));
        // When OLD fails to load, NEW is not tried, so a run reports one failure at most and
        // prints no changes.
        if (!passes[i].pass)
            return reportFailure(displayName(operands.at(i)), passes[i].failure);
        reportNotes(operands.at(i), passes[i]);
    }
    const Tessera::PassChanges changes =
            Tessera::PassChanges::between(*passes[0].pass, *passes[1].pass);
    if (commandLine.isSet(QStringLiteral("json"))) {
        writeOut(QString::fromUtf8(QJsonDocument(changesJson(changes)).toJson(QJsonDocument::Indented)));
    } else {
        writeOut(changesText(changes));
    }
    return ExitSuccess;
}
