// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_VERIFYCOMMAND_H
#define TESSERA_TOOL_VERIFYCOMMAND_H

#include "exitstatus.h"

#include <QString>

namespace Tessera {
class Pass;
}

class CommandLine;

/**
 * Runs "tessera verify FILE... [--trust CERT]... [--json]": the verdict on each pass and its
 * reasons, as text or JSON. Exits with ExitNotAuthentic when a pass checked is not authentic.
 */
ExitStatus runVerify(const CommandLine &commandLine);

/** One line for the summary: "yes", or "no: " and the first reason. */
QString authenticityText(const Tessera::Pass &pass);

#endif
