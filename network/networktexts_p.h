// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORKTEXTS_P_H
#define TESSERA_NETWORKTEXTS_P_H

#include <QString>

namespace Tessera {
namespace NetworkTexts {

/*
 * The web service client's text @p sourceText of @p context in the interface language, from
 * the client's own embedded catalogue (translations/tessera_network_*.ts), else as written.
 * lupdate finds the calls by their name.
 */
QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                  int n = -1);

} // namespace NetworkTexts
} // namespace Tessera

#endif
