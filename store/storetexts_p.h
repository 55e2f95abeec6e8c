// SPDX-License-Identifier: MIT
#ifndef TESSERA_STORETEXTS_P_H
#define TESSERA_STORETEXTS_P_H

#include <QString>

namespace Tessera {
namespace StoreTexts {

/*
 * The store's text @p sourceText of @p context in the interface language, from
 * the store's own embedded catalogue (translations/tessera_store_*.ts), else as written.
 * lupdate finds the calls by their name.
 */
QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                  int n = -1);

} // namespace StoreTexts
} // namespace Tessera

#endif
