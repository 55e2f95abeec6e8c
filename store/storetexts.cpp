// SPDX-License-Identifier: MIT
#include "storetexts_p.h"

#include <librarytranslator_p.h>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initStoreTranslationResources()
{
    Q_INIT_RESOURCE(tessera_store_translations);
}

namespace Tessera {
namespace StoreTexts {

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    static Translations::LibraryTranslator translator(QLatin1String("tessera_store"),
                                                      initStoreTranslationResources);
    return translator.translate(context, sourceText, disambiguation, n);
}

} // namespace StoreTexts
} // namespace Tessera
