// SPDX-License-Identifier: MIT
#ifndef TESSERA_LOCATION_P_H
#define TESSERA_LOCATION_P_H

#include <Tessera/location.h>

#include <QJsonObject>

namespace Tessera {

class LocationPrivate
{
public:
    /** A location over a copy of @p object. */
    static Location create(const QJsonObject &object);

    double number(QLatin1String member) const;

    QJsonObject obj;
};

} // namespace Tessera

#endif
