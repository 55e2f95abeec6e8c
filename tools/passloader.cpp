#include "passloader.h"

#include "output.h"

#include <Tessera/pass.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageLogContext>
#include <QStringBuilder>

#include <cstring>

namespace {

// The library's logging category; it writes only while loading.
constexpr char libraryCategory[] = "org.norvane.pkpass";

QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
QStringList *capturedWarnings = nullptr;

// The library's warnings are the reasons the tool gives, so logging rules of the
// environment (QT_LOGGING_RULES) must not silence them; they never reach the user raw.
void enableLibraryWarnings(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    if (std::strcmp(category->categoryName(), libraryCategory) == 0)
        category->setEnabled(QtWarningMsg, true);
}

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

// A ZIP archive ends with its end-of-central-directory record, at most a 64 KiB comment
// after it. Finding its signature there tells an archive from any other file.
bool hasZipEnd(const QString &fileName)
{
    constexpr qint64 recordSize = 22;
    constexpr qint64 largestComment = 0xffff;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 tailSize = qMin(file.size(), recordSize + largestComment);
    if (tailSize < recordSize || !file.seek(file.size() - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    return tail.lastIndexOf(QByteArray("PK\x05\x06", 4)) >= 0;
}

// The library is silent when the file is no ZIP archive or has no pass.json; say so ourselves.
QString silentFailureReason(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory, not a pass package");
    if (!hasZipEnd(fileName))
        return QStringLiteral("not a pass package: not a ZIP archive");
    return QStringLiteral("not a pass package: no pass.json in the ZIP archive, or the archive is damaged");
}

} // namespace

void installMessageFilter()
{
    previousHandler = qInstallMessageHandler(filterMessages);
    previousFilter = QLoggingCategory::installFilter(enableLibraryWarnings);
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
