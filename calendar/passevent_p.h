// SPDX-License-Identifier: MIT
#ifndef TESSERA_CALENDAR_PASSEVENT_P_H
#define TESSERA_CALENDAR_PASSEVENT_P_H

#include <Tessera/passevent.h>

namespace Tessera {

// Holds the fields behind a PassEvent. create() moves a filled-in object into shared const
// storage, so fill in every field first: the event reads it as const afterwards.
class PassEventPrivate
{
public:
    QString uid;
    QString summary;
    QString description;
    QString locationText;
    Location geo;
    QDateTime startDate;
    QDateTime endDate;
    QByteArray startTimeZoneId;
    QByteArray endTimeZoneId;

    static PassEvent create(PassEventPrivate data)
    {
        return PassEvent(std::make_shared<const PassEventPrivate>(std::move(data)));
    }
};

} // namespace Tessera

#endif
