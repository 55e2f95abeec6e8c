// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_IMAGECOMMAND_H
#define TESSERA_TOOL_IMAGECOMMAND_H

#include "exitstatus.h"

class CommandLine;

/**
 * Runs "tessera image FILE NAME -o OUT [--ratio N]": writes the image NAME that the pass
 * chooses for the device pixel ratio, and says which entry and density it got.
 */
ExitStatus runImage(const CommandLine &commandLine);

#endif
