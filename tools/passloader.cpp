#include "passloader.h"

#include "output.h"

#include <Tessera/pass.h>

#include <QFileInfo>
#include <QMessageLogContext>
#include <QStringBuilder>

#include <cstring>

namespace {

// The library's logging category; it writes only while loading.
constexpr char libraryCategory[] = "org.norvane.pkpass";

QtMessageHandler previousHandler = nullptr;
QStringList *capturedWarnings = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (capturedWarnings && context.category && std::strcmp(context.category, libraryCategory) == 0) {
        capturedWarnings->append(message);
        return;
    }
    // Colour-profile complaints of the PNG decoder say nothing about the pass itself;
    // many real packages carry such images.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("libpng warning:")))
        return;
    previousHandler(type, context, message);
}

// The library is silent when the file is no ZIP archive or has no pass.json; say so ourselves.
QString silentFailureReason(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory, not a pass package");
    return QStringLiteral("not a pass package (not a ZIP archive, or no pass.json in it)");
}

} // namespace

void installMessageFilter()
{
    previousHandler = qInstallMessageHandler(filterMessages);
}

LoadedPass loadPass(const QString &fileName)
{
    LoadedPass result;

    // A missing file or a directory is told apart before the library guesses at it.
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir()) {
        result.failure = silentFailureReason(fileName);
        return result;
    }

    capturedWarnings = &result.warnings;
    result.pass.reset(Tessera::Pass::fromFile(fileName));
    capturedWarnings = nullptr;

    if (!result.pass)
        result.failure = result.warnings.isEmpty() ? silentFailureReason(fileName)
                                                   : result.warnings.join(QLatin1String("; "));
    return result;
}

void reportWarnings(const QString &fileName, const QStringList &warnings)
{
    for (const QString &warning : warnings)
        writeErr(QLatin1String("tessera: ") % fileName % QLatin1String(": warning: ") % warning % QLatin1Char('\n'));
}
