// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_DIFFCOMMAND_H
#define TESSERA_TOOL_DIFFCOMMAND_H

#include "exitstatus.h"

class CommandLine;

/**
 * Runs "tessera diff OLD NEW [--json]": what changed from one version of a pass to the
 * other, as text or JSON. Exits with ExitSuccess when both opened, changed or not.
 */
ExitStatus runDiff(const CommandLine &commandLine);

#endif
