// SPDX-License-Identifier: MIT
#ifndef TESSERA_RELEVANTDATE_P_H
#define TESSERA_RELEVANTDATE_P_H

#include <Tessera/relevantdate.h>

#include <QJsonObject>

namespace Tessera {

class RelevantDatePrivate
{
public:
    /** An element over a copy of @p object. */
    static RelevantDate create(const QJsonObject &object);

    QDateTime dateTime(QLatin1String member) const;

    QJsonObject obj;
    // Set, instead of obj, by the constructors that take the dates themselves.
    bool fromDates = false;
    QDateTime date;
    QDateTime startDate;
    QDateTime endDate;
};

} // namespace Tessera

#endif
