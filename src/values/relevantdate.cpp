// SPDX-License-Identifier: MIT
#include <Tessera/relevantdate.h>

#include "format/isodatetime_p.h"
#include "values/relevantdate_p.h"

namespace Tessera {

RelevantDate RelevantDatePrivate::create(const QJsonObject &object)
{
    auto d = std::make_shared<RelevantDatePrivate>();
    d->obj = object;
    return RelevantDate(std::move(d));
}

QDateTime RelevantDatePrivate::dateTime(QLatin1String member) const
{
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
    return d == other.d || d->obj == other.d->obj;
}

bool RelevantDate::isValid() const
{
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
