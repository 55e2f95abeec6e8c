// SPDX-License-Identifier: MIT
#include "passloader.h"

#include "output.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passreader.h>

#include <QByteArray>
#include <QMessageLogContext>
#include <QStringBuilder>

#include <cstdio>
#include <cstring>

namespace {

QtMessageHandler previousHandler = nullptr;

// The PNG decoder's remarks on chunks and colour profiles say nothing about the pass, and
// many real packages carry such pictures. Qt 5 logs libpng's warnings as plain warnings;
// Qt 6 logs them as info messages of its image I/O category, and what it finds wrong with
// a colour profile in its ICC category.
bool isImageDecoderNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        return false;
    if (message.startsWith(QLatin1String("libpng warning:")))
        return true;
    const char *category = context.category;
    return category
            && (std::strcmp(category, "qt.gui.imageio") == 0
                || std::strcmp(category, "qt.gui.icc") == 0);
}

void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isImageDecoderNoise(type, context, message))
        return;
    previousHandler(type, context, message);
}

} // namespace

bool readStandardInput(QByteArray *data, QString *failure)
{
    char chunk[64 * 1024];
    for (;;) {
        const size_t count = std::fread(chunk, 1, sizeof chunk, stdin);
        if (count > 0) {
            if (data->size() + qint64(count) > maxStandardInputSize) {
                *failure = ToolTexts::translate("Output",
                                                "larger than %1 MiB, too large for a pass package")
                                   .arg(maxStandardInputSize / (1024 * 1024));
                return false;
            }
            data->append(chunk, int(count));
        }
        if (count < sizeof chunk) {
            if (std::ferror(stdin)) {
                *failure = ToolTexts::translate("Output", "read failed");
                return false;
            }
            if (std::feof(stdin))
                return true;
        }
    }
}

void installMessageFilter()
{
    previousHandler = qInstallMessageHandler(filterMessages);
}

QString displayName(const QString &fileName)
{
    return fileName == standardInputName ? ToolTexts::translate("Output", "standard input") : fileName;
}

LoadedPass loadPass(const QString &fileName)
{
    LoadedPass result;
    Tessera::PassReader reader;
    if (fileName == standardInputName) {
        QByteArray data;
        if (!readStandardInput(&data, &result.failure))
            return result;
        result.pass.reset(reader.readData(data));
    } else {
        result.pass.reset(reader.readFile(fileName));
    }
    if (!result.pass)
        result.failure = reader.errorString();
    result.repaired = reader.passJsonRepaired();
    return result;
}

void reportNotes(const QString &fileName, const LoadedPass &loaded)
{
    if (loaded.repaired)
        // "note: " marks the line as no failure, in every language.
        writeErr(QLatin1String("tessera: ") % displayName(fileName) % QLatin1String(": note: ")
                 % ToolTexts::translate(
                         "Output", "pass.json has trailing commas; read as if they were not there")
                 % QLatin1Char('\n'));
}
