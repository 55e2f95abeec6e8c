// SPDX-License-Identifier: MIT
#ifndef TESSERA_BARCODE_P_H
#define TESSERA_BARCODE_P_H

#include "catalogue/translationtable_p.h"

#include <Tessera/barcode.h>

#include <QJsonObject>

#include <memory>

namespace Tessera {

class BarcodePrivate
{
public:
    /** A barcode over a copy of @p object, translated through @p translations. */
    static Barcode create(const QJsonObject &object,
                          std::shared_ptr<const TranslationTable> translations);

    QJsonObject obj;
    // Null only in a default-constructed barcode, which came from no pass.
    std::shared_ptr<const TranslationTable> translations;
};

} // namespace Tessera

#endif
