// SPDX-License-Identifier: MIT
#ifndef TESSERA_QMLTEXTS_H
#define TESSERA_QMLTEXTS_H

#include <QString>

namespace QmlTexts {

/*
 * The QML module's text @p sourceText of @p context in the interface language of the moment,
 * from the module's embedded catalogue (translations/tessera_qml_*.ts), else as written.
 * lupdate finds the calls by their name.
 */
QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                  int n = -1);

} // namespace QmlTexts

#endif
