// SPDX-License-Identifier: MIT
#ifndef TESSERA_SEMANTICTAGS_P_H
#define TESSERA_SEMANTICTAGS_P_H

#include "catalogue/translationtable_p.h"

#include <Tessera/semantictags.h>

#include <QJsonObject>

#include <memory>

namespace Tessera {

class SemanticTagsPrivate
{
public:
    /** Tags over a copy of the "semantics" object @p object, translated through @p translations. */
    static SemanticTags create(const QJsonObject &object,
                               std::shared_ptr<const TranslationTable> translations);

    QVariant tag(QLatin1String name) const;
    QString text(QLatin1String name) const { return tag(name).toString(); }
    QDateTime date(QLatin1String name) const { return tag(name).toDateTime(); }
    Location location(QLatin1String name) const;

    QJsonObject obj;
    // Null when there is no catalogue to translate through.
    std::shared_ptr<const TranslationTable> translations;
};

} // namespace Tessera

#endif
