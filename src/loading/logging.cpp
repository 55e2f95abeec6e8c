// SPDX-License-Identifier: MIT
#include "loading/logging_p.h"

namespace Tessera {
// Debug messages stay off unless logging rules enable them for this category.
Q_LOGGING_CATEGORY(passLog, "org.norvane.pkpass", QtInfoMsg)
}
