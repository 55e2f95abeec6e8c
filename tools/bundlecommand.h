#ifndef TESSERA_TOOL_BUNDLECOMMAND_H
#define TESSERA_TOOL_BUNDLECOMMAND_H

#include <QString>

enum class BundleOutput {
    Summary, // show
    Json, // json
};

/**
 * Shows or exports @p fileName if it is a bundle of passes (.pkpasses): each pass in turn,
 * the members that failed on standard error. Returns the exit status, or -1 when the file
 * is no bundle, to be read as a single pass.
 */
int runOnBundle(const QString &fileName, BundleOutput output);

#endif
