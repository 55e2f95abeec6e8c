// SPDX-License-Identifier: MIT
#ifndef TESSERA_BENCH_STOREDATA_H
#define TESSERA_BENCH_STOREDATA_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Stores of many passes for the store's benchmarks and memory figures, built once per run.
namespace TesseraBench {

/** The passes in a listed store. */
constexpr int listedPassCount = 10000;

/**
 * Generic pass number @p index as a wallet holds many: a relevant date, a location, an
 * expiration or a voided flag and a group now and then, varying with @p index; with
 * @p payload bytes of stored noise beside pass.json.
 */
QByteArray listedPassPackage(int index, int payload);
/** The instant the listing and relevance rows ask at: within the passes' dates. */
QDateTime listingTime();

/**
 * Adds passes 0..@p count-1 of @p payload bytes to the store in @p directory unless it holds
 * them already; false, with a message on standard error, if one is refused.
 */
bool fillStore(const QString &directory, int count, int payload);

} // namespace TesseraBench

#endif
