#pragma once
// A set of texts kept as 64-bit hashes, for the half a million customer
// numbers or e-mail addresses an import or export looks up: 8 to 16 bytes a
// key instead of a string each. Two different texts share a hash with a
// chance of about 1 in 10^8 at a million keys, which at worst makes one
// number count as taken or one card as known.
#include <QStringView>

#include <vector>

namespace customers {

class KeySet {
public:
    // True when the key was not in the set yet.
    bool insert(QStringView key);
    bool contains(QStringView key) const;
    qsizetype size() const { return m_count; }

private:
    static quint64 hashOf(QStringView key);
    void grow();

    std::vector<quint64> m_slots; // 0: free
    qsizetype m_count = 0;
};

} // namespace customers
