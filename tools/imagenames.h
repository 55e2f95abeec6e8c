// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_IMAGENAMES_H
#define TESSERA_TOOL_IMAGENAMES_H

#include <QLatin1String>

/** The base names of a pass's standard pictures, in the order the tool lists them. */
inline const QLatin1String passImageNames[] = {
    QLatin1String("icon"),       QLatin1String("logo"),   QLatin1String("strip"),
    QLatin1String("background"), QLatin1String("footer"), QLatin1String("thumbnail"),
};

#endif
