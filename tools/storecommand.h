// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_STORECOMMAND_H
#define TESSERA_TOOL_STORECOMMAND_H

#include "exitstatus.h"

class CommandLine;

// The actions of `tessera store`, each on the store of --store or the shared one
// (sharedstore.h). A wrong pass number, time or position is a usage error, judged before
// the store is opened; a store that does not open, or has no pass of the number, a failure.

/** store add FILE...: adds each package, or each member of a bundle; one line for each. */
ExitStatus runStoreAdd(const CommandLine &commandLine);
/** store list [--json]: the passes in the store's order, as a table or a JSON array. */
ExitStatus runStoreList(const CommandLine &commandLine);
/** store show ID: what the store keeps of the pass, then the pass as show writes it. */
ExitStatus runStoreShow(const CommandLine &commandLine);
/** store export ID -o FILE: the package's exact bytes. */
ExitStatus runStoreExport(const CommandLine &commandLine);
/** store remove ID: removes the pass and its previous version. */
ExitStatus runStoreRemove(const CommandLine &commandLine);
/** store relevant [--at TIME] [--near LAT,LON]: the passes to suggest, the most pressing first. */
ExitStatus runStoreRelevant(const CommandLine &commandLine);

/**
 * store update [ID] [--ca CERT]... [--allow-http] [--json]: asks the web service of the pass
 * numbered ID, or of every updatable pass, for its latest version and stores it; one line
 * per pass (updated with its notifications, not modified, failed or skipped with the reason).
 * ExitFailure when a pass failed.
 */
ExitStatus runStoreUpdate(const CommandLine &commandLine);

#endif
