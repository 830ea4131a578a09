#pragma once
// Text order as readers of a language expect it: the locale's collation
// ("Öztürk" before "Weiß" in German and English alike), case ignored.
//
// A sort of many texts compares sort keys: byte strings whose order, compared
// as unsigned bytes with a shorter key before every longer key it begins, is
// the texts' order under the collation. Keys come from ICU's collator with the
// settings Qt's QCollator uses for a case-insensitive order (normalisation on,
// secondary strength, punctuation not ignored), so lists sorted with either
// agree; unlike QCollatorSortKey the bytes can be kept side by side in one
// buffer, which makes sorting half a million rows cheap.
#include <QByteArray>
#include <QLocale>
#include <QStringView>

#include <memory>
#include <vector>

struct UCollator;

namespace platform {

class Collation {
public:
    explicit Collation(const QLocale& locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // Appends the text's sort key (no terminating zero) to `out`.
    void appendSortKey(QStringView text, std::vector<unsigned char>& out) const;
    QByteArray sortKey(QStringView text) const;

    // Negative, zero or positive for a before, equal to or after b.
    int compare(QStringView a, QStringView b) const;
    // The same rule on two keys.
    static int compareKeys(const unsigned char* a, size_t aLength, const unsigned char* b, size_t bLength);

private:
    UCollator* m_collator = nullptr; // null only when the locale's data is missing: case-folded code units then
};

} // namespace platform
