// SPDX-License-Identifier: MIT
#ifndef TESSERA_NAMEINDEX_P_H
#define TESSERA_NAMEINDEX_P_H

#include <QHash>
#include <QStringView>
#include <QVector>

#include <climits>

namespace Tessera {

/**
 * Finds named items by name in an array that its owner keeps and only appends to: an
 * open-addressing table of positions in that array. It allocates once for all the items,
 * where a node-based hash allocates once per item, and packages and catalogues are mostly
 * made of small items. The items' positions are 0, 1, 2, ... in the order they are added.
 *
 * A few items are found by comparing their names, which costs less than hashing one name;
 * the table is made when they grow beyond that.
 */
class NameIndex
{
public:
    // Up to this many items, a search compares the name with each of them: most packages
    // have fewer entries, and comparing this many short names costs less than one hash.
    static constexpr int maxComparedItems = 32;

    /**
     * Makes room for @p count items, so that adding that many never rehashes; call it
     * before the first item is added, or to grow the table of more than maxComparedItems.
     */
    void reserve(int count)
    {
        if (m_slots.isEmpty() && count <= maxComparedItems)
            return;
        Q_ASSERT(!m_slots.isEmpty() || m_count == 0);
        int slotCount = 8;
        while (slotCount < 2 * count && slotCount <= INT_MAX / 4)
            slotCount *= 2;
        if (slotCount <= m_slots.size())
            return;
        const QVector<Slot> old = m_slots;
        m_slots.fill(Slot(), slotCount);
        for (const Slot &slot : old) {
            if (slot.position >= 0)
                place(slot);
        }
    }

    /** The position of the item called @p name, or -1; @p nameAt gives an item's name. */
    template<typename NameAt>
    int find(QStringView name, NameAt nameAt) const
    {
        if (m_slots.isEmpty())
            return compare(name, nameAt);
        const uint hash = hashOf(name);
        const uint mask = uint(m_slots.size() - 1);
        for (uint i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots.at(int(i));
            if (slot.position < 0)
                return -1;
            if (slot.hash == hash && nameAt(slot.position) == name)
                return slot.position;
        }
    }

    /**
     * Records the item at @p position under @p name unless an item of that name is there
     * already, hashing the name once: -1 when it was recorded, else the earlier one's position.
     */
    template<typename NameAt>
    int insertUnlessPresent(QStringView name, int position, NameAt nameAt)
    {
        Q_ASSERT(position == m_count);
        if (m_slots.isEmpty()) {
            const int earlier = compare(name, nameAt);
            if (earlier >= 0 || m_count < maxComparedItems) {
                m_count += earlier < 0 ? 1 : 0;
                return earlier;
            }
            // One more than are compared: from now on, the table.
            m_slots.fill(Slot(), 4 * maxComparedItems);
            for (int at = 0; at < m_count; ++at)
                place(Slot{ hashOf(nameAt(at)), at });
        }
        growForOneMore();
        const Slot item{ hashOf(name), position };
        const uint mask = uint(m_slots.size() - 1);
        for (uint i = item.hash & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[int(i)];
            if (slot.position < 0) {
                slot = item;
                ++m_count;
                return -1;
            }
            if (slot.hash == item.hash && nameAt(slot.position) == name)
                return slot.position;
        }
    }

    /**
     * SipHash-1-3 of the name's UTF-16 code units, keyed by Qt's per-process hash seed.
     * Qt 5's own string hash (CRC32C, or multiply-and-add without SSE 4.2) is affine in its
     * input, so names of equal length can be made to collide whatever the seed, and a
     * package of such names would make every lookup walk all of them.
     */
    static uint hashOf(QStringView name)
    {
        const quint64 seed = uint(qGlobalQHashSeed());
        const quint64 k0 = seed | (seed << 32);
        const quint64 k1 = ~k0;
        quint64 v0 = 0x736f6d6570736575ULL ^ k0;
        quint64 v1 = 0x646f72616e646f6dULL ^ k1;
        quint64 v2 = 0x6c7967656e657261ULL ^ k0;
        quint64 v3 = 0x7465646279746573ULL ^ k1;
        const auto round = [&v0, &v1, &v2, &v3]() {
            v0 += v1;
            v1 = rotateLeft(v1, 13) ^ v0;
            v0 = rotateLeft(v0, 32);
            v2 += v3;
            v3 = rotateLeft(v3, 16) ^ v2;
            v0 += v3;
            v3 = rotateLeft(v3, 21) ^ v0;
            v2 += v1;
            v1 = rotateLeft(v1, 17) ^ v2;
            v2 = rotateLeft(v2, 32);
        };
        const char16_t *units = name.utf16();
        const qsizetype size = name.size();
        qsizetype i = 0;
        for (; i + 4 <= size; i += 4) {
            const quint64 word = quint64(units[i]) | quint64(units[i + 1]) << 16
                    | quint64(units[i + 2]) << 32 | quint64(units[i + 3]) << 48;
            v3 ^= word;
            round();
            v0 ^= word;
        }
        quint64 last = quint64(2 * size) << 56; // the length in bytes, as SipHash wants it
        for (int shift = 0; i < size; ++i, shift += 16)
            last |= quint64(units[i]) << shift;
        v3 ^= last;
        round();
        v0 ^= last;
        v2 ^= 0xff;
        round();
        round();
        round();
        const quint64 hash = v0 ^ v1 ^ v2 ^ v3;
        return uint(hash ^ (hash >> 32));
    }

private:
    template<typename NameAt>
    int compare(QStringView name, NameAt nameAt) const
    {
        for (int at = 0; at < m_count; ++at) {
            const QStringView candidate = nameAt(at);
            if (candidate.size() == name.size() && candidate == name)
                return at;
        }
        return -1;
    }

    void growForOneMore()
    {
        if (2 * (m_count + 1) > m_slots.size())
            reserve(2 * m_count + 1);
    }

    static quint64 rotateLeft(quint64 value, int bits)
    {
        return (value << bits) | (value >> (64 - bits));
    }

    struct Slot
    {
        uint hash = 0;
        int position = -1; // -1 for a free slot
    };

    void place(const Slot &item)
    {
        const uint mask = uint(m_slots.size() - 1);
        uint i = item.hash & mask;
        while (m_slots.at(int(i)).position >= 0)
            i = (i + 1) & mask;
        m_slots[int(i)] = item;
    }

    QVector<Slot> m_slots; // empty, or a power of two in size, less than half of it taken
    int m_count = 0;
};

} // namespace Tessera

#endif
