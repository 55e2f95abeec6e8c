// SPDX-License-Identifier: MIT
#ifndef TESSERA_WALLETORDER_P_H
#define TESSERA_WALLETORDER_P_H

#include <Tessera/passstoreentry.h>

#include <QDateTime>
#include <QVector>

// The order a wallet shows its passes in, and the passes to suggest: rules on entries only,
// so that they are tested without a database.
namespace Tessera::StoreOrder {

// The entries in a wallet's order at now (see PassStore::passes()).
QVector<PassStoreEntry> inWalletOrder(QVector<PassStoreEntry> entries, const QDateTime &now);

// The relevant ones among entries at time near position, the most pressing first
// (see PassStore::relevantAt()).
QVector<Relevance> relevantAmong(const QVector<PassStoreEntry> &entries, const QDateTime &time,
                                 const GeoPosition &position);

} // namespace Tessera::StoreOrder

#endif
