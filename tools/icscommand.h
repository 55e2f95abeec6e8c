// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_ICSCOMMAND_H
#define TESSERA_TOOL_ICSCOMMAND_H

#include "exitstatus.h"

class CommandLine;

/**
 * Runs "tessera ics FILE [-o OUT]": writes the pass's events as iCalendar to standard
 * output, or whole to OUT; fails when the pass has no date to make an event of.
 */
ExitStatus runIcs(const CommandLine &commandLine);

#endif
