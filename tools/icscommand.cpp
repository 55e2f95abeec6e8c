// SPDX-License-Identifier: MIT
#include "icscommand.h"

#include "commandline.h"
#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passcalendar.h>

#include <QStringBuilder>

// Turns one pass into iCalendar bytes and sends them to standard output or a file. Loading and the
// check for events come before the output is written, so a pass that fails either leaves an
// existing OUT as it was.
ExitStatus runIcs(const CommandLine &commandLine)
{
    const QString fileName = commandLine.operands().at(0);
    const QString output = commandLine.value(QStringLiteral("output"));
    const LoadedPass loaded = loadPass(fileName);
    if (!loaded.pass)
        return reportFailure(displayName(fileName), loaded.failure);
    reportNotes(fileName, loaded);

    const Tessera::PassCalendar calendar(*loaded.pass);
    if (calendar.isEmpty())
        return reportFailure(
                displayName(fileName),
                ToolTexts::translate("IcsCommand", "the pass gives no date to make an event of"));
    // The texts of the events carry no control characters: the calendar may go to a terminal.
    const QByteArray text = calendar.toICalendar();
    // The name that stands for standard input as an operand means standard output when given to
    // -o.
    if (output.isEmpty() || output == standardInputName) {
        if (!writeOutBytes(text))
            return reportFailure(ToolTexts::translate("Output", "standard output"),
                                 ToolTexts::translate("Output", "write failed"));
        return ExitSuccess;
    }
    // The result is the reason for a failure, and empty when the file was written.
    const QString failure = writeWholeFile(output, text);
    if (!failure.isEmpty())
        return reportFailure(output, failure);
    return ExitSuccess;
}
