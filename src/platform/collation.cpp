/*
 * Sort keys and comparisons through an ICU collator opened for the locale's name. When opening
 * fails, keys are the case-folded UTF-16 code units instead. appendSortKey writes keys into a
 * caller's vector, retrying once with the length ICU asks for. compare puts both keys into one
 * vector and orders them with compareKeys.
 */
#include "platform/collation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace platform {

Collation::Collation(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(locale.name().toLatin1().constData(), &status);
    if (U_FAILURE(status)) {
        if (m_collator)
            ucol_close(m_collator);
        m_collator = nullptr;
        return;
    }
    // As QCollator sets a case-insensitive collator up.
    ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
}

Collation::~Collation()
{
    if (m_collator)
        ucol_close(m_collator);
}

void Collation::appendSortKey(QStringView text, std::vector<unsigned char>& out) const
{
    const size_t start = out.size();
    if (!m_collator) {
        // Each code unit becomes two bytes, high byte first, so byte order matches code unit
        // order: 'a' (0x0061) gives 00 61.
        for (const QChar c : text.toString().toCaseFolded()) {
            out.push_back(uchar(c.unicode() >> 8));
            out.push_back(uchar(c.unicode()));
        }
        return;
    }
    static_assert(sizeof(UChar) == sizeof(char16_t));
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = int32_t(text.size());
    // A key is rarely more than three bytes per character; a longer one is
    // asked for again with the room it needs.
    size_t room = size_t(length) * 3 + 16;
    for (;;) {
        out.resize(start + room);
        // ucol_getSortKey returns the key's length including its terminating zero; when that
        // exceeds the room, it returns the length it needs.
        const int32_t needed = ucol_getSortKey(m_collator, units, length, out.data() + start, int32_t(room));
        // Zero means ICU failed; the text then adds nothing to `out`.
        if (needed <= 0) {
            out.resize(start);
            return;
        }
        if (size_t(needed) <= room) {
            // Dropping the zero lets keys sit side by side and be compared by the shorter-first
            // rule.
            out.resize(start + size_t(needed) - 1); // without the terminating zero
            return;
        }
        room = size_t(needed);
    }
}

QByteArray Collation::sortKey(QStringView text) const
{
    std::vector<unsigned char> key;
    appendSortKey(text, key);
    return QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
}

int Collation::compare(QStringView a, QStringView b) const
{
    // Only the boundary is kept, because appending b may reallocate the vector; pointers are taken
    // once both keys are in.
    std::vector<unsigned char> keys;
    appendSortKey(a, keys);
    const size_t aLength = keys.size();
    appendSortKey(b, keys);
    return compareKeys(keys.data(), aLength, keys.data() + aLength, keys.size() - aLength);
}

int Collation::compareKeys(const unsigned char* a, size_t aLength, const unsigned char* b, size_t bLength)
{
    const size_t common = std::min(aLength, bLength);
    // Keys "ab" and "abc" share their first two bytes, so the shorter one comes first and the
    // result is -1.
    if (const int r = common ? std::memcmp(a, b, common) : 0)
        return r < 0 ? -1 : 1;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

} // namespace platform
