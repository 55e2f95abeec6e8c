// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_SUMMARY_H
#define TESSERA_TOOL_SUMMARY_H

#include <Tessera/pass.h>

#include <QString>

/**
 * A summary of @p pass for a person to read: attributes, the fields group by group in
 * the order a pass shows them, barcodes, locations and images. Dates are written in
 * the default locale. The authentication token is never shown, only whether there is one.
 */
QString passSummary(const Tessera::Pass &pass);

/** The name of the style @p type for a person to read: "boarding pass", "store card". */
QString styleName(Tessera::Pass::Type type);

#endif
