// SPDX-License-Identifier: MIT
#ifndef TESSERA_NFC_P_H
#define TESSERA_NFC_P_H

#include <Tessera/nfc.h>

#include <QJsonObject>

namespace Tessera {

class NfcPrivate
{
public:
    /** A value over a copy of @p object. */
    static Nfc create(const QJsonObject &object);

    QJsonObject obj;
};

} // namespace Tessera

#endif
