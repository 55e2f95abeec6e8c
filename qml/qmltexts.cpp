// SPDX-License-Identifier: MIT
#include "qmltexts.h"

#include <librarytranslator_p.h>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initQmlTranslationResources()
{
    Q_INIT_RESOURCE(tessera_qml_translations);
}

namespace QmlTexts {

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    static Tessera::Translations::LibraryTranslator translator(QLatin1String("tessera_qml"),
                                                               initQmlTranslationResources);
    return translator.translate(context, sourceText, disambiguation, n);
}

} // namespace QmlTexts
