#ifndef TESSERA_TOOL_OUTPUT_H
#define TESSERA_TOOL_OUTPUT_H

#include <QByteArray>
#include <QString>

// Exit statuses of the tool.
enum ExitStatus {
    ExitSuccess = 0,
    ExitFailure = 1, // the file, the pass or the output failed
    ExitUsage = 2, // the command line was wrong
};

/** Writes @p text to standard output as UTF-8, whatever the locale's encoding. */
void writeOut(const QString &text);
/** Writes raw bytes to standard output; false if they could not all be written. */
bool writeOutBytes(const QByteArray &bytes);
/** Writes @p text to standard error as UTF-8. */
void writeErr(const QString &text);

/** The one line that reports a failure: "tessera: SUBJECT: REASON". Returns ExitFailure. */
int reportFailure(const QString &subject, const QString &reason);

#endif
