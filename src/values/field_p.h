// SPDX-License-Identifier: MIT
#ifndef TESSERA_FIELD_P_H
#define TESSERA_FIELD_P_H

#include "catalogue/translationtable_p.h"

#include <Tessera/field.h>

#include <QJsonObject>

#include <memory>

namespace Tessera {

class FieldPrivate
{
public:
    /** A field over a copy of @p object, translated through @p translations. */
    static Field create(const QJsonObject &object, std::shared_ptr<const TranslationTable> translations);

    /** The catalogue's translation of the text member @p member. */
    QString translated(QLatin1String member) const;

    QJsonObject obj;
    // Null only in a default-constructed field, which came from no pass.
    std::shared_ptr<const TranslationTable> translations;
};

} // namespace Tessera

#endif
