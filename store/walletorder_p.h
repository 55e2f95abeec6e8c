// SPDX-License-Identifier: MIT
#ifndef TESSERA_STORE_WALLETORDER_P_H
#define TESSERA_STORE_WALLETORDER_P_H

#include <Tessera/passstoreentry.h>

#include <QDateTime>
#include <QVector>

namespace Tessera {
namespace StoreOrder {

/**
 * @p entries in a wallet's order at @p now, as PassStore::passes() documents it: relevant
 * now, then to come, then the others, then expired and voided ones; groups kept together.
 */
QVector<PassStoreEntry> inWalletOrder(const QVector<PassStoreEntry> &entries, const QDateTime &now);

/**
 * The relevance of those of @p entries that are relevant at @p time near @p position, the
 * most pressing first, as PassStore::relevantAt() documents it.
 */
QVector<Relevance> relevantAmong(const QVector<PassStoreEntry> &entries, const QDateTime &time,
                                 const GeoPosition &position);

} // namespace StoreOrder
} // namespace Tessera

#endif
