// SPDX-License-Identifier: MIT
#ifndef TESSERA_LOGGING_P_H
#define TESSERA_LOGGING_P_H

#include <QLoggingCategory>

namespace Tessera {
// "org.norvane.pkpass": loading warnings; debug messages are off unless the rules say otherwise.
Q_DECLARE_LOGGING_CATEGORY(passLog)
} // namespace Tessera

#endif
