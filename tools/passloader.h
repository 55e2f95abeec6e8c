#ifndef TESSERA_TOOL_PASSLOADER_H
#define TESSERA_TOOL_PASSLOADER_H

#include <QString>
#include <QStringList>

#include <memory>

namespace Tessera {
class Pass;
}

struct LoadedPass {
    std::unique_ptr<Tessera::Pass> pass;
    /** The library's warnings while loading, in order; a pass may load despite some. */
    QStringList warnings;
    /** Why the pass is null, for a person; empty when it loaded. */
    QString failure;
};

/**
 * Routes messages through the tool's filter and keeps the library's warnings enabled
 * whatever the logging rules say; loadPass() needs both to see them.
 */
void installMessageFilter();

/** Opens @p fileName as a pass, catching the library's loading warnings as the reason of a failure. */
LoadedPass loadPass(const QString &fileName);

/** Reports a loaded pass's warnings on standard error, one line each. */
void reportWarnings(const QString &fileName, const QStringList &warnings);

#endif
