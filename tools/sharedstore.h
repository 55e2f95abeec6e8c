// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_SHAREDSTORE_H
#define TESSERA_TOOL_SHAREDSTORE_H

#include <QStandardPaths>
#include <QString>

/**
 * The folder of the pass store that Tessera's own programs share (the tool, the viewer):
 * "tessera/passes" in the user's data folder, ~/.local/share/tessera/passes on Linux
 * ($XDG_DATA_HOME/tessera/passes when that is set). Unlike PassStore::defaultDirectory(),
 * it does not depend on the program's name. Empty when the system names no data folder.
 *
 * Header-only, so that every program of the tree includes this one definition.
 */
inline QString sharedStoreDirectory()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataFolder.isEmpty() ? QString() : dataFolder + QLatin1String("/tessera/passes");
}

#endif
