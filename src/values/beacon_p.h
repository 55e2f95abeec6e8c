// SPDX-License-Identifier: MIT
#ifndef TESSERA_BEACON_P_H
#define TESSERA_BEACON_P_H

#include <Tessera/beacon.h>

#include <QJsonObject>

namespace Tessera {

class BeaconPrivate
{
public:
    /** A value over a copy of @p object. */
    static Beacon create(const QJsonObject &object);

    QJsonObject obj;
};

} // namespace Tessera

#endif
