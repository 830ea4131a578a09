/*
 * Keeps texts as nonzero 64-bit hashes in an open-addressed table whose size is a power of two,
 * searched by linear probing; since the table is never more than half full, every probe ends at a
 * free slot.
 */
#include "customers/key_set.h"

#include <QHash>

namespace customers {

quint64 KeySet::hashOf(QStringView key)
{
    const quint64 h = quint64(qHash(key, size_t(0x9e3779b97f4a7c15ULL)));
    // 0 marks a free slot, so a hash of 0 becomes 1.
    return h ? h : 1;
}

void KeySet::grow()
{
    std::vector<quint64> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (const quint64 h : old) {
        if (!h)
            continue;
        size_t i = size_t(h) & mask;
        while (m_slots[i])
            i = (i + 1) & mask;
        m_slots[i] = h;
    }
}

bool KeySet::insert(QStringView key)
{
    // With 512 keys in 1024 slots, the 513th gives 1026 > 1024, so the table doubles to 2048
    // first; an empty set gets its first 1024 slots here.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow();
    const quint64 h = hashOf(key);
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(h) & mask;
    while (m_slots[i]) {
        if (m_slots[i] == h)
            return false;
        i = (i + 1) & mask;
    }
    m_slots[i] = h;
    ++m_count;
    return true;
}

bool KeySet::contains(QStringView key) const
{
    if (m_slots.empty())
        return false;
    const quint64 h = hashOf(key);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(h) & mask; m_slots[i]; i = (i + 1) & mask)
        if (m_slots[i] == h)
            return true;
    return false;
}

} // namespace customers
