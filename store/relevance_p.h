// SPDX-License-Identifier: MIT
#ifndef TESSERA_STORE_RELEVANCE_P_H
#define TESSERA_STORE_RELEVANCE_P_H

#include <Tessera/passstoreentry.h>

#include <QDateTime>
#include <QVector>

namespace Tessera {
namespace StoreRelevance {

/** At most this many "relevantDates" elements and "locations" of one pass are looked at. */
constexpr int MaximumDates = 100;
constexpr int MaximumLocations = 100;

/** One time at which a pass is relevant: a date with its window, or an interval. */
struct Span
{
    /** DateReason or IntervalReason. */
    Relevance::Reason reason = Relevance::NotRelevant;
    /** The date, or the start of the interval. */
    QDateTime date;
    /** The end of the interval; invalid for a date. */
    QDateTime end;
};

/**
 * The times at which @p entry is relevant: its "relevantDates" when it has any, its
 * "relevantDate" otherwise. An interval that ends before it starts is left out.
 */
QVector<Span> spansOf(const PassStoreEntry &entry);

/** Whether @p time lies within @p span (and its window, for a date). */
bool spanContains(const Span &span, const QDateTime &time);

} // namespace StoreRelevance
} // namespace Tessera

#endif
