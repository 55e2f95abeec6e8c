// SPDX-License-Identifier: MIT
#ifndef TESSERA_TRANSLATOR_P_H
#define TESSERA_TRANSLATOR_P_H

#include <QString>

namespace Tessera {

/*
 * The library's own text @p sourceText of @p context (the class it belongs to, as
 * "Tessera::PassReader"), in the first interface language of QLocale() for which the library
 * carries a catalogue, else as written (English). The catalogues are embedded in the library;
 * they are consulted directly, never installed into the application, so that an
 * application's own translators stay as it set them up. Safe on any thread, with or without
 * a QCoreApplication (translations/librarytranslator_p.h). lupdate finds the calls by their
 * name.
 */
QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                  int n = -1);

} // namespace Tessera

#endif
