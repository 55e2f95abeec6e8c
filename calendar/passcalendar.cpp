// SPDX-License-Identifier: MIT
#include <Tessera/passcalendar.h>

#include "eventfinder_p.h"
#include "icalendarwriter_p.h"

namespace Tessera {

// Runs the event search once, when a calendar is made from a pass, and keeps the result behind d.
// The getters and the iCalendar export read that stored list, so none of them searches the pass
// again.
class PassCalendarPrivate
{
public:
    QVector<PassEvent> events;
};

PassCalendar::PassCalendar(const Pass &pass)
{
    auto data = std::make_shared<PassCalendarPrivate>();
    data->events = findPassEvents(pass);
    d = std::move(data);
}

PassCalendar::PassCalendar(const PassCalendar &other) = default;
PassCalendar::PassCalendar(PassCalendar &&other) noexcept = default;
PassCalendar::~PassCalendar() = default;
PassCalendar &PassCalendar::operator=(const PassCalendar &other) = default;
PassCalendar &PassCalendar::operator=(PassCalendar &&other) noexcept = default;

QVector<PassEvent> PassCalendar::events() const
{
    return d ? d->events : QVector<PassEvent>();
}

bool PassCalendar::isEmpty() const
{
    // A moved-from calendar can have a null d, which counts as empty here.
    return !d || d->events.isEmpty();
}

QByteArray PassCalendar::toICalendar(const QDateTime &stamp) const
{
    // Going through events() covers a null d too: the writer then gets an empty list.
    return writeICalendar(events(), stamp);
}

} // namespace Tessera
