// SPDX-License-Identifier: MIT
#include <Tessera/passevent.h>

#include "passevent_p.h"

namespace Tessera {

namespace {

// A default-constructed event shares no data; it reads as an empty one.
const PassEventPrivate &dataOf(const std::shared_ptr<const PassEventPrivate> &d)
{
    // Built on first use and kept until the program ends, so the reference returned for a null d
    // stays valid.
    static const PassEventPrivate empty;
    return d ? *d : empty;
}

} // namespace

PassEvent::PassEvent() = default;
PassEvent::PassEvent(std::shared_ptr<const PassEventPrivate> data)
    : d(std::move(data))
{
}
PassEvent::PassEvent(const PassEvent &other) = default;
// The source's pointer is null after the move, so that event then reads as empty and invalid
// through dataOf().
PassEvent::PassEvent(PassEvent &&other) noexcept = default;
PassEvent::~PassEvent() = default;
PassEvent &PassEvent::operator=(const PassEvent &other) = default;
PassEvent &PassEvent::operator=(PassEvent &&other) noexcept = default;

bool PassEvent::isValid() const
{
    // The start date alone decides: an event with no summary, place or end date is still valid.
    return dataOf(d).startDate.isValid();
}

QString PassEvent::uid() const
{
    return dataOf(d).uid;
}

QString PassEvent::summary() const
{
    return dataOf(d).summary;
}

QString PassEvent::description() const
{
    return dataOf(d).description;
}

QString PassEvent::locationText() const
{
    return dataOf(d).locationText;
}

Location PassEvent::geo() const
{
    return dataOf(d).geo;
}

QDateTime PassEvent::startDate() const
{
    return dataOf(d).startDate;
}

QDateTime PassEvent::endDate() const
{
    // isValid() does not look at this date, so check it separately before using it.
    return dataOf(d).endDate;
}

QByteArray PassEvent::startTimeZoneId() const
{
    return dataOf(d).startTimeZoneId;
}

QByteArray PassEvent::endTimeZoneId() const
{
    return dataOf(d).endTimeZoneId;
}

} // namespace Tessera
