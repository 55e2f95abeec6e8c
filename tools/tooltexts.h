// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOLTEXTS_H
#define TESSERA_TOOLTEXTS_H

#include <QString>

namespace ToolTexts {

/*
 * The tool's text @p sourceText of @p context in the interface language of the moment (so
 * after --lang too), from the tool's embedded catalogue (translations/tessera_tool_*.ts),
 * else as written. lupdate finds the calls by their name.
 */
QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                  int n = -1);

} // namespace ToolTexts

#endif
