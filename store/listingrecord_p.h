// SPDX-License-Identifier: MIT
#ifndef TESSERA_LISTINGRECORD_P_H
#define TESSERA_LISTINGRECORD_P_H

#include "passstoreentry_p.h"

#include <QByteArray>

namespace Tessera {

// One version's index row packed into a single value, the one a listing reads.
//
// Qt SQL turns every column of every row into a QVariant as it steps through a result; with
// the twenty columns of an entry, that alone takes longer than a listing of ten thousand
// passes may. The record holds what the columns hold, written from the same values in the
// same statement; the columns stay for queries and tools, the record is for reading.
//
// Layout: a format byte, then the fields in a fixed order: integers as 8 bytes little-endian,
// doubles by their IEEE 754 bits, texts and byte strings as a 4-byte length and their bytes
// (texts in UTF-8), lists as a 4-byte count and their elements. Dates are UTC milliseconds,
// with the lowest 64-bit integer for an absent one.
namespace ListingRecord {

// Everything of @p row but its number, its first addition, its change time and whether a
// previous version is kept: those are the pass's, or change without a new version.
QByteArray pack(const PassStoreEntryPrivate &row);

// Fills the fields that pack() wrote into @p row; false, with @p row partly filled, when
// @p record is not one that pack() wrote (a damaged database): reading stays in its bounds.
bool unpack(const QByteArray &record, PassStoreEntryPrivate &row);

} // namespace ListingRecord

} // namespace Tessera

#endif
