// SPDX-License-Identifier: MIT
#include "walletorder_p.h"

#include "relevance_p.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Tessera {
namespace StoreOrder {

namespace {

enum Section {
    RelevantNow,
    Upcoming,
    Resting,
    Finished, // expired or voided
};

// An entry's place in the order, computed once per entry: the sort compares integers only.
struct Ranked
{
    int index = 0; // in the entries given
    Section section = Resting;
    // RelevantNow: how far the counting date is from now; Upcoming: until the next date (ms).
    qint64 wait = 0;
    qint64 changedAt = 0; // UTC milliseconds
    qint64 id = 0;
    // The earliest of its dates (UTC milliseconds), for the order within a group.
    bool hasFirstDate = false;
    qint64 firstDate = 0;
};

qint64 milliseconds(const QDateTime &date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Ties go to the pass stored later, so that equal dates or times keep one order.
bool laterStored(const PassStoreEntry &a, const PassStoreEntry &b)
{
    return a.id() > b.id();
}

bool ranksBefore(const Ranked &a, const Ranked &b)
{
    if (a.section != b.section)
        return a.section < b.section;
    switch (a.section) {
    case RelevantNow:
    case Upcoming:
        if (a.wait != b.wait)
            return a.wait < b.wait;
        break;
    case Resting:
    case Finished:
        if (a.changedAt != b.changedAt)
            return a.changedAt > b.changedAt;
        break;
    }
    return a.id > b.id;
}

// One time at which a pass is relevant, in UTC milliseconds (StoreRelevance::Span's values).
struct SpanMs
{
    bool interval = false;
    qint64 date = 0; // or the interval's start
    qint64 end = 0;
};

// What PassStoreEntry::relevanceAt() and StoreRelevance::spansOf() decide, without a position,
// on milliseconds: the wallet order asks it of every entry at every listing.
Ranked rank(const PassStoreEntry &entry, int index, const QDateTime &now, qint64 nowMs,
            QVarLengthArray<SpanMs, 8> &spans)
{
    Ranked ranked;
    ranked.index = index;
    ranked.id = entry.id();
    ranked.changedAt = milliseconds(entry.changedAt());
    spans.clear();
    const QVector<RelevantDate> dates = entry.relevantDates();
    if (dates.isEmpty()) {
        const QDateTime date = entry.relevantDate();
        if (date.isValid())
            spans.append(SpanMs{ false, date.toMSecsSinceEpoch(), 0 });
    } else {
        const int count = std::min<int>(dates.size(), StoreRelevance::MaximumDates);
        for (int i = 0; i < count; ++i) {
            const RelevantDate &element = dates.at(i);
            const QDateTime start = element.startDate();
            const QDateTime end = element.endDate();
            if (start.isValid() && end.isValid()) {
                const qint64 startMs = start.toMSecsSinceEpoch();
                const qint64 endMs = end.toMSecsSinceEpoch();
                if (startMs <= endMs)
                    spans.append(SpanMs{ true, startMs, endMs });
            } else {
                const QDateTime date = element.date();
                if (date.isValid())
                    spans.append(SpanMs{ false, date.toMSecsSinceEpoch(), 0 });
            }
        }
    }
    for (const SpanMs &span : spans) {
        if (!ranked.hasFirstDate || span.date < ranked.firstDate) {
            ranked.hasFirstDate = true;
            ranked.firstDate = span.date;
        }
    }
    if (entry.isVoided() || (now.isValid() && entry.isExpired(now))) {
        ranked.section = Finished;
        return ranked;
    }
    if (!now.isValid() || !entry.isValid())
        return ranked;
    // Relevant now: of the spans that hold now, the date nearest to it.
    const qint64 before = Relevance::relevanceWindowBefore() * 1000;
    const qint64 after = Relevance::relevanceWindowAfter() * 1000;
    bool relevant = false;
    for (const SpanMs &span : spans) {
        const bool holds = span.interval ? span.date <= nowMs && nowMs <= span.end
                                         : nowMs - span.date >= -before && nowMs - span.date <= after;
        if (!holds)
            continue;
        const qint64 nearness = std::abs(nowMs - span.date);
        if (!relevant || nearness < ranked.wait) {
            relevant = true;
            ranked.wait = nearness;
        }
    }
    if (relevant) {
        ranked.section = RelevantNow;
        return ranked;
    }
    for (const SpanMs &span : spans) {
        const qint64 until = span.date - nowMs;
        if (until > 0 && (ranked.section != Upcoming || until < ranked.wait)) {
            ranked.section = Upcoming;
            ranked.wait = until;
        }
    }
    return ranked;
}

// The format groups passes of one style and pass type that share a grouping identifier.
QString groupKey(const PassStoreEntry &entry, Section section)
{
    const QString grouping = entry.groupingIdentifier();
    if (grouping.isEmpty())
        return QString();
    // Finished passes are grouped apart, so that an expired leg goes last.
    return QString::number(section == Finished) + QLatin1Char('\n')
            + QString::number(int(entry.type())) + QLatin1Char('\n') + entry.passTypeIdentifier()
            + QLatin1Char('\n') + grouping;
}

} // namespace

QVector<PassStoreEntry> inWalletOrder(const QVector<PassStoreEntry> &entries, const QDateTime &now)
{
    const qint64 nowMs = now.isValid() ? now.toMSecsSinceEpoch() : 0;
    std::vector<Ranked> ranked;
    ranked.reserve(size_t(entries.size()));
    QVarLengthArray<SpanMs, 8> spans;
    for (int i = 0; i < entries.size(); ++i)
        ranked.push_back(rank(entries.at(i), i, now, nowMs, spans));
    std::stable_sort(ranked.begin(), ranked.end(), ranksBefore);

    // Members of each group, in rank order; a group stands where its first member does.
    const int count = int(ranked.size());
    QVector<QString> keys(count);
    // Pointers rather than indices: a sort of this file's own type stays inside the library.
    QHash<QString, QVector<const Ranked *>> groups;
    for (int i = 0; i < count; ++i) {
        keys[i] = groupKey(entries.at(ranked[size_t(i)].index), ranked[size_t(i)].section);
        if (!keys.at(i).isEmpty())
            groups[keys.at(i)].append(&ranked[size_t(i)]);
    }

    QVector<PassStoreEntry> ordered;
    ordered.reserve(count);
    QVector<bool> placed(count, false);
    for (int i = 0; i < count; ++i) {
        if (placed.at(i))
            continue;
        if (keys.at(i).isEmpty()) {
            ordered.append(entries.at(ranked[size_t(i)].index));
            placed[i] = true;
            continue;
        }
        // Within the group, by their dates (the legs of a trip in order), those without last.
        QVector<const Ranked *> members = groups.value(keys.at(i));
        std::stable_sort(members.begin(), members.end(), [](const Ranked *first, const Ranked *second) {
            if (first->hasFirstDate != second->hasFirstDate)
                return first->hasFirstDate;
            return first->hasFirstDate && first->firstDate < second->firstDate;
        });
        for (const Ranked *member : std::as_const(members)) {
            ordered.append(entries.at(member->index));
            placed[int(member - ranked.data())] = true;
        }
    }
    return ordered;
}

QVector<Relevance> relevantAmong(const QVector<PassStoreEntry> &entries, const QDateTime &time,
                                 const GeoPosition &position)
{
    QVector<Relevance> relevant;
    for (const PassStoreEntry &entry : entries) {
        Relevance relevance = entry.relevanceAt(time, position);
        if (relevance.isRelevant())
            relevant.append(std::move(relevance));
    }
    // Dates and intervals first, by how near their date is to the time; then places, the
    // nearest first.
    std::stable_sort(relevant.begin(), relevant.end(), [&time](const Relevance &a, const Relevance &b) {
        const bool aPlace = a.reason == Relevance::LocationReason;
        const bool bPlace = b.reason == Relevance::LocationReason;
        if (aPlace != bPlace)
            return bPlace;
        if (aPlace) {
            if (a.distance != b.distance)
                return a.distance < b.distance;
        } else {
            const qint64 aNear = std::abs(a.date.msecsTo(time));
            const qint64 bNear = std::abs(b.date.msecsTo(time));
            if (aNear != bNear)
                return aNear < bNear;
        }
        return laterStored(a.entry, b.entry);
    });
    return relevant;
}

} // namespace StoreOrder
} // namespace Tessera
