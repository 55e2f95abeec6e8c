// SPDX-License-Identifier: MIT
#include "output.h"
#include "tooltexts.h"

#include <QLocale>
#include <QSaveFile>
#include <QStringBuilder>

#include <cstdio>

#include <unistd.h>

namespace {

// Carries the tool's output: text and raw bytes to the standard streams, whole files to disk, and
// failures as single lines on standard error. The stream functions all go through writeAll(),
// which flushes each time, so output and error lines appear in the order they were written.
// Commands return the result of reportFailure() as their exit status.
bool writeAll(std::FILE *stream, const QByteArray &bytes)
{
    const bool written =
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    // The flush comes first in the condition so that it runs even after a short write. Its result
    // counts too: fwrite() may only have filled the buffer, and a full disk then shows up here.
    return std::fflush(stream) == 0 && written;
}

} // namespace

void writeOut(const QString &text)
{
    writeAll(stdout, text.toUtf8());
}

bool writeOutBytes(const QByteArray &bytes)
{
    return writeAll(stdout, bytes);
}

void writeErr(const QString &text)
{
    writeAll(stderr, text.toUtf8());
}

QString writeWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Until commit() renames the temporary file, the old one is untouched; returning early
    // discards the temporary.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return QString();
}

ExitStatus reportFailure(const QString &subject, const QString &reason)
{
    // Line breaks inside a reason would split the report; a caller reads one line.
    QString line = QLatin1String("tessera: ") % subject % QLatin1String(": ") % reason;
    // Qt's file errors start with a capital; the tool's English sentences do not. Other
    // languages keep theirs: German writes its nouns with one.
    const int reasonStart = line.size() - reason.size();
    const QLocale::Language language = QLocale().language();
    if (!reason.isEmpty() && (language == QLocale::C || language == QLocale::English))
        line[reasonStart] = line.at(reasonStart).toLower();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    writeErr(line % QLatin1Char('\n'));
    return ExitFailure;
}

QString printable(const QString &text, LineBreaks lineBreaks)
{
    QString result = text;
    const bool keep = lineBreaks == LineBreaks::Keep;
    // Pairs go first, or the loop would turn the one break in "a\r\nb" into two.
    if (keep)
        result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : result) {
        if (keep && c == QLatin1Char('\r'))
            c = QLatin1Char('\n');
        else if (c.category() == QChar::Other_Control
                 && !(keep && (c == QLatin1Char('\n') || c == QLatin1Char('\t'))))
            c = QChar::ReplacementCharacter;
    }
    return result;
}

QString binaryOutputRefusal(const QString &what)
{
    if (!isatty(STDOUT_FILENO))
        return QString();
    return ToolTexts::translate("Output",
                                "refusing to write %1 to a terminal; redirect standard output or "
                                "name a file with --output")
            .arg(what);
}
