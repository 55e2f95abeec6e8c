// SPDX-License-Identifier: MIT
#include <Tessera/relevantdate.h>

#include "format/isodatetime_p.h"
#include "values/relevantdate_p.h"

namespace Tessera {

// Represents either one date or an interval, read from a JSON copy or from dates passed to a
// constructor. dateTime() picks the source by fromDates, and the three accessors go through it, so
// equality and validity work the same way for both. JSON text is parsed anew on each access, while
// passed dates are returned as stored.
RelevantDate RelevantDatePrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<RelevantDatePrivate>();
    d->obj = object;
    return RelevantDate(std::move(d));
}

QDateTime RelevantDatePrivate::dateTime(QLatin1String member) const
{
    if (fromDates) {
        if (member == QLatin1String("date"))
            return date;
        // Any name other than date and startDate ends up as endDate here, so an unexpected name
        // goes unnoticed.
        return member == QLatin1String("startDate") ? startDate : endDate;
    }
    return dateTimeFromIsoText(obj.value(member).toString());
}

namespace {

const std::shared_ptr<const RelevantDatePrivate> &emptyRelevantDate()
{
    static const std::shared_ptr<const RelevantDatePrivate> empty =
            std::make_shared<const RelevantDatePrivate>();
    return empty;
}

} // namespace

RelevantDate::RelevantDate()
    : d(emptyRelevantDate())
{
}

RelevantDate::RelevantDate(const QDateTime &date)
{
    auto data = std::make_shared<RelevantDatePrivate>();
    // startDate and endDate stay default-constructed and so invalid, which leaves validity to date
    // alone.
    data->fromDates = true;
    data->date = date;
    d = std::move(data);
}

RelevantDate::RelevantDate(const QDateTime &startDate, const QDateTime &endDate)
{
    auto data = std::make_shared<RelevantDatePrivate>();
    data->fromDates = true;
    data->startDate = startDate;
    data->endDate = endDate;
    d = std::move(data);
}

RelevantDate::RelevantDate(std::shared_ptr<const RelevantDatePrivate> data)
    : d(std::move(data))
{
}

RelevantDate::RelevantDate(const RelevantDate &other) = default;
RelevantDate::RelevantDate(RelevantDate &&other) noexcept = default;
RelevantDate::~RelevantDate() = default;
RelevantDate &RelevantDate::operator=(const RelevantDate &other) = default;
RelevantDate &RelevantDate::operator=(RelevantDate &&other) noexcept = default;

bool RelevantDate::operator==(const RelevantDate &other) const
{
    // QDateTime compares instants; invalid dates compare equal to each other.
    return d == other.d
            || (date() == other.date() && startDate() == other.startDate()
                && endDate() == other.endDate());
}

bool RelevantDate::isValid() const
{
    // An interval needs both ends: a start without an end is invalid unless date is set. The order
    // of the two ends is not checked.
    return date().isValid() || (startDate().isValid() && endDate().isValid());
}

QDateTime RelevantDate::date() const
{
    return d->dateTime(QLatin1String("date"));
}

QDateTime RelevantDate::startDate() const
{
    return d->dateTime(QLatin1String("startDate"));
}

QDateTime RelevantDate::endDate() const
{
    return d->dateTime(QLatin1String("endDate"));
}

} // namespace Tessera
