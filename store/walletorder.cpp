// SPDX-License-Identifier: MIT
#include "walletorder_p.h"

#include <algorithm>

namespace Tessera::StoreOrder {

QVector<PassStoreEntry> inWalletOrder(QVector<PassStoreEntry> entries, const QDateTime &now)
{
    Q_UNUSED(now)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PassStoreEntry &a, const PassStoreEntry &b) {
                         return a.changedAt() > b.changedAt();
                     });
    return entries;
}

QVector<Relevance> relevantAmong(const QVector<PassStoreEntry> &entries, const QDateTime &time,
                                 const GeoPosition &position)
{
    Q_UNUSED(entries)
    Q_UNUSED(time)
    Q_UNUSED(position)
    return {};
}

} // namespace Tessera::StoreOrder
