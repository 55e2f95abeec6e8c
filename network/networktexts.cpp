// SPDX-License-Identifier: MIT
#include "networktexts_p.h"

#include <librarytranslator_p.h>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initNetworkTranslationResources()
{
    Q_INIT_RESOURCE(tessera_network_translations);
}

namespace Tessera {
namespace NetworkTexts {

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    static Translations::LibraryTranslator translator(QLatin1String("tessera_network"),
                                                      initNetworkTranslationResources);
    return translator.translate(context, sourceText, disambiguation, n);
}

} // namespace NetworkTexts
} // namespace Tessera
