// SPDX-License-Identifier: MIT
#ifndef TESSERA_CHANGELINES_P_H
#define TESSERA_CHANGELINES_P_H

#include <QStringList>

namespace Tessera {

class PassChanges;

// What changed between two versions of a pass, one line of text for each change, as the
// store records an update ("Gate: B4 -> C7", "now voided").
namespace ChangeLines {

QStringList describe(const PassChanges &changes);

} // namespace ChangeLines

} // namespace Tessera

#endif
