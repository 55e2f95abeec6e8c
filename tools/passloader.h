// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_PASSLOADER_H
#define TESSERA_TOOL_PASSLOADER_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace Tessera {
class Pass;
}

// A package from standard input is held in memory whole; no real pass comes near this,
// and an endless stream must not take all memory.
constexpr qint64 maxStandardInputSize = 64 * 1024 * 1024;

/** The file name that stands for standard input on the command line. */
inline const QLatin1String standardInputName("-");

struct LoadedPass
{
    std::unique_ptr<Tessera::Pass> pass;
    /** Why the pass is null, one lower-case sentence without the file name; empty when it loaded. */
    QString failure;
    /** Whether pass.json parsed only once its trailing commas were dropped. */
    bool repaired = false;
};

/**
 * Drops the image decoders' complaints about the pictures of a pass (PNG chunk and
 * colour-profile messages) and passes every other message on.
 */
void installMessageFilter();

/** How messages name @p fileName: "standard input" for "-", else the name as given. */
QString displayName(const QString &fileName);

/**
 * Reads standard input to its end, at most maxStandardInputSize bytes; false, with
 * @p failure set to one lower-case sentence, if it fails or is larger.
 */
bool readStandardInput(QByteArray *data, QString *failure);

/** Opens @p fileName as a pass, or reads standard input for "-". */
LoadedPass loadPass(const QString &fileName);

/** Reports the notes about a pass that loaded, such as a repaired pass.json, on standard error. */
void reportNotes(const QString &fileName, const LoadedPass &loaded);

#endif
