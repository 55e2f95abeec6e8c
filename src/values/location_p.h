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
    // Set, instead of obj, by the constructor that takes the values themselves: a stored
    // index rebuilds thousands of locations at once, and a JSON object costs far more.
    bool fromValues = false;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    QString relevantText;
};

} // namespace Tessera

#endif
