// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_OUTPUT_H
#define TESSERA_TOOL_OUTPUT_H

#include "exitstatus.h"

#include <QByteArray>
#include <QString>

/** Writes @p text to standard output as UTF-8, whatever the locale's encoding. */
void writeOut(const QString &text);
/** Writes raw bytes to standard output; false if they could not all be written. */
bool writeOutBytes(const QByteArray &bytes);
/** Writes @p text to standard error as UTF-8. */
void writeErr(const QString &text);

/** What printable() does with line breaks. */
enum class LineBreaks {
    Keep, // line feeds and tabs stay, a carriage return becomes a line feed
    Replace, // every control character goes, for values shown on one line
};

/**
 * @p text from a package made safe for a terminal: control characters (escape sequences,
 * carriage returns) would act on it instead of being read; they become U+FFFD.
 */
QString printable(const QString &text, LineBreaks lineBreaks);

/**
 * Writes @p bytes as the file @p fileName, whole or not at all: a file there is replaced only
 * once the new one is complete. Returns why it failed, or empty.
 */
QString writeWholeFile(const QString &fileName, const QByteArray &bytes);

/** The one line that reports a failure: "tessera: SUBJECT: REASON". Returns ExitFailure. */
ExitStatus reportFailure(const QString &subject, const QString &reason);

/**
 * Why binary data (@p what: "image data", "a package") cannot go to standard output, or
 * empty: it would garble a terminal and could act on it.
 */
QString binaryOutputRefusal(const QString &what = QStringLiteral("image data"));

#endif
