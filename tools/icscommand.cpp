// SPDX-License-Identifier: MIT
#include "icscommand.h"

#include "commandline.h"
#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passcalendar.h>

#include <QSaveFile>
#include <QStringBuilder>

namespace {

// The calendar, whole or not at all: a file there is replaced only once it is complete.
QString writeCalendar(const QString &fileName, const QByteArray &calendar)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(calendar) != calendar.size() || !file.commit())
        return file.errorString();
    return QString();
}

} // namespace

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
    if (output.isEmpty() || output == standardInputName) {
        if (!writeOutBytes(text))
            return reportFailure(ToolTexts::translate("Output", "standard output"),
                                 ToolTexts::translate("Output", "write failed"));
        return ExitSuccess;
    }
    const QString failure = writeCalendar(output, text);
    if (!failure.isEmpty())
        return reportFailure(output, failure);
    return ExitSuccess;
}
