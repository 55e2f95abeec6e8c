// SPDX-License-Identifier: MIT
#include "walletorder_p.h"

#include "relevance_p.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tessera {
namespace StoreOrder {

namespace {

enum Section {
    RelevantNow,
    Upcoming,
    Resting,
    Finished, // expired or voided
};

struct Ranked
{
    PassStoreEntry entry;
    Section section = Resting;
    // RelevantNow: how far the counting date is from now; Upcoming: until the next date.
    qint64 wait = 0;
    // The earliest of its dates, for the order within a group; invalid without one.
    QDateTime firstDate;
};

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
        if (a.entry.changedAt() != b.entry.changedAt())
            return a.entry.changedAt() > b.entry.changedAt();
        break;
    }
    return laterStored(a.entry, b.entry);
}

Ranked rank(const PassStoreEntry &entry, const QDateTime &now)
{
    Ranked ranked;
    ranked.entry = entry;
    const QVector<StoreRelevance::Span> spans = StoreRelevance::spansOf(entry);
    for (const StoreRelevance::Span &span : spans) {
        if (!ranked.firstDate.isValid() || span.date < ranked.firstDate)
            ranked.firstDate = span.date;
    }
    if (entry.isVoided() || (now.isValid() && entry.isExpired(now))) {
        ranked.section = Finished;
        return ranked;
    }
    if (!now.isValid())
        return ranked;
    const Relevance relevance = entry.relevanceAt(now);
    if (relevance.isRelevant()) {
        ranked.section = RelevantNow;
        ranked.wait = std::abs(relevance.date.msecsTo(now));
        return ranked;
    }
    for (const StoreRelevance::Span &span : spans) {
        const qint64 until = now.msecsTo(span.date);
        if (until > 0 && (ranked.section != Upcoming || until < ranked.wait)) {
            ranked.section = Upcoming;
            ranked.wait = until;
        }
    }
    return ranked;
}

// The format groups passes of one style and pass type that share a grouping identifier.
QString groupKey(const Ranked &ranked)
{
    const PassStoreEntry &entry = ranked.entry;
    if (entry.groupingIdentifier().isEmpty())
        return QString();
    // Finished passes are grouped apart, so that an expired leg goes last.
    return QString::number(ranked.section == Finished) + QLatin1Char('\n')
            + QString::number(int(entry.type())) + QLatin1Char('\n') + entry.passTypeIdentifier()
            + QLatin1Char('\n') + entry.groupingIdentifier();
}

} // namespace

QVector<PassStoreEntry> inWalletOrder(const QVector<PassStoreEntry> &entries, const QDateTime &now)
{
    QVector<Ranked> ranked;
    ranked.reserve(entries.size());
    for (const PassStoreEntry &entry : entries)
        ranked.append(rank(entry, now));
    std::stable_sort(ranked.begin(), ranked.end(), ranksBefore);

    // Members of each group, in rank order; a group stands where its first member does.
    QHash<QString, QVector<int>> groups;
    for (int i = 0; i < ranked.size(); ++i) {
        const QString key = groupKey(ranked.at(i));
        if (!key.isEmpty())
            groups[key].append(i);
    }

    QVector<PassStoreEntry> ordered;
    ordered.reserve(ranked.size());
    QVector<bool> placed(ranked.size(), false);
    for (int i = 0; i < ranked.size(); ++i) {
        if (placed.at(i))
            continue;
        const QString key = groupKey(ranked.at(i));
        if (key.isEmpty()) {
            ordered.append(ranked.at(i).entry);
            placed[i] = true;
            continue;
        }
        // Within the group, by their dates (the legs of a trip in order), those without last.
        QVector<int> members = groups.value(key);
        std::stable_sort(members.begin(), members.end(), [&ranked](int a, int b) {
            const QDateTime &first = ranked.at(a).firstDate;
            const QDateTime &second = ranked.at(b).firstDate;
            if (first.isValid() != second.isValid())
                return first.isValid();
            return first.isValid() && first < second;
        });
        for (int member : std::as_const(members)) {
            ordered.append(ranked.at(member).entry);
            placed[member] = true;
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
