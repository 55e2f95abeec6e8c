// SPDX-License-Identifier: MIT
#include "tooltexts.h"

#include <librarytranslator_p.h>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initToolTranslationResources()
{
    Q_INIT_RESOURCE(tessera_tool_translations);
}

namespace ToolTexts {

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    // The one the libraries use: it follows QLocale::setDefault(), which --lang sets.
    static Tessera::Translations::LibraryTranslator translator(QLatin1String("tessera_tool"),
                                                               initToolTranslationResources);
    return translator.translate(context, sourceText, disambiguation, n);
}

} // namespace ToolTexts
