// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_EXITSTATUS_H
#define TESSERA_TOOL_EXITSTATUS_H

/** The exit statuses of the tool, for every command. */
enum ExitStatus {
    ExitSuccess = 0,
    ExitFailure = 1, // a file, a pass or the output failed
    ExitUsage = 2, // the command line was wrong; nothing was read
    ExitNotAuthentic = 3, // verify: a pass was checked and is not authentic
};

/** The status of a run over several files: a failure outweighs a pass that is not authentic. */
constexpr ExitStatus combinedStatus(ExitStatus a, ExitStatus b)
{
    if (a == ExitFailure || b == ExitFailure)
        return ExitFailure;
    return a == ExitSuccess ? b : a;
}

#endif
