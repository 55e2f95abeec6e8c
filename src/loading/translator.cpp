// SPDX-License-Identifier: MIT
#include "loading/translator_p.h"

// Shared by the libraries, outside every layer (translations/).
#include <librarytranslator_p.h>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(tessera_translations);
}

namespace Tessera {

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    static Translations::LibraryTranslator translator(QLatin1String("tessera"),
                                                      initTranslationResources);
    return translator.translate(context, sourceText, disambiguation, n);
}

} // namespace Tessera
