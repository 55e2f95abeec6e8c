// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_CHANGESREPORT_H
#define TESSERA_TOOL_CHANGESREPORT_H

#include <QJsonObject>
#include <QString>

namespace Tessera {
class PassChanges;
}

/**
 * What changed between two versions of a pass, for a person to read: the changed, added,
 * removed and moved fields with their notifications, then the pass's dates, voided,
 * locations and barcode messages; "No changes" when nothing did. diff and update write it.
 */
QString changesText(const Tessera::PassChanges &changes);

/**
 * The same as one JSON object: every property of PassChanges, the field lists as arrays of
 * their properties, times in ISO 8601 UTC or null.
 */
QJsonObject changesJson(const Tessera::PassChanges &changes);

#endif
