// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_RENDERCOMMAND_H
#define TESSERA_TOOL_RENDERCOMMAND_H

#include "exitstatus.h"

class CommandLine;

/**
 * Runs "tessera render FILE -o OUT [--back] [--ratio N]": the card's front (or back) as PNG,
 * to a file or to standard output, or both sides as one PDF page. Needs a QGuiApplication.
 */
ExitStatus runRender(const CommandLine &commandLine);

#endif
