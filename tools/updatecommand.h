// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_UPDATECOMMAND_H
#define TESSERA_TOOL_UPDATECOMMAND_H

#include "exitstatus.h"

class CommandLine;

/**
 * Runs "tessera update FILE [-o NEW] [--ca CERT]... [--trust CERT]... [--allow-http]
 * [--json]": asks the pass's web service for its latest version and, when there is one,
 * writes it to NEW whole (nothing without -o) and reports what changed. ExitSuccess when
 * updated or not modified, ExitFailure when the service failed or its reply was refused.
 */
ExitStatus runUpdate(const CommandLine &commandLine);

#endif
