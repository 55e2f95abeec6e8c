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
 * made of small items.
 */
class NameIndex
{
public:
    /** Makes room for @p count items, so that adding that many never rehashes. */
    void reserve(int count)
    {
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
            return -1;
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

    /** Records the item at @p position under @p name, which find() must not know yet. */
    void insert(QStringView name, int position)
    {
        if (2 * (m_count + 1) > m_slots.size())
            reserve(2 * m_count + 1);
        place(Slot{hashOf(name), position});
        ++m_count;
    }

private:
    struct Slot {
        uint hash = 0;
        int position = -1; // -1 for a free slot
    };

    // The seed is random per process, so names cannot be chosen to collide.
    static uint hashOf(QStringView name) { return qHash(name, qGlobalQHashSeed()); }

    void place(const Slot &item)
    {
        const uint mask = uint(m_slots.size() - 1);
        uint i = item.hash & mask;
        while (m_slots.at(int(i)).position >= 0)
            i = (i + 1) & mask;
        m_slots[int(i)] = item;
    }

    QVector<Slot> m_slots; // a power of two in size, less than half of it taken
    int m_count = 0;
};

} // namespace Tessera

#endif
