// SPDX-License-Identifier: MIT
#ifndef TESSERA_LIMITS_P_H
#define TESSERA_LIMITS_P_H

#include <QtGlobal>

namespace Tessera {

// pass.json and the catalogues are text of a few KiB. Parsed, text costs many times its
// size, so a larger one, which deflates from almost nothing, is refused before it is parsed.
constexpr qint64 maxTextEntrySize = 16 * 1024 * 1024;

} // namespace Tessera

#endif
