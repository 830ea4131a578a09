/*
 * Implements the ';' record helpers and the shared record buffer. extractFieldView serves both
 * text and byte lines through the codeOf and delimiterOf overloads. splitRecordLine and
 * joinRecordSlots are pure, and SplitRecordFields / JoinRecordFields store their results in the
 * globals RecordFields and JoinedRecord. StripSeparators, KeepPrintableChars and IsGarbledText
 * form a chain in which the garbled test compares the stripped text with its printable part.
 */
#include "common/record_fields.h"

#include "common/trimmed.h"
#include "platform/system_info.h"

#include <stdexcept>

namespace common {

RecordFieldBuffer RecordFields;
QString JoinedRecord;

namespace {

constexpr QChar kDelimiter = u';';

RecordSlots::size_type slotIndex(int slot)
{
    // Slots 1..15 map to indices 0..14; 0, negatives and 16 or more throw.
    if (slot < 1 || slot > kRecordSlotCount)
        throw std::out_of_range("record field slot out of range");
    return RecordSlots::size_type(slot - 1);
}

bool startsWithCaseless(QStringView text, qsizetype at, QLatin1StringView word)
{
    // Checks the remaining length first, so the loop never reads past the end of text.
    if (text.size() - at < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = text[at + i].unicode();
        // ASCII folding only: "kqo" is matched letter by letter, not via
        // Unicode case folding (which would let U+212A KELVIN SIGN match 'k').
        const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (lower != word[i].unicode())
            return false;
    }
    return true;
}

// One replace-all pass: removes every non-overlapping occurrence, left to
// right, without looking again at what the removal joins together.
QString removeAll(QStringView text, QLatin1StringView word)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    // Example: removeAll("kkqoqo", "kqo") keeps the first 'k', removes "kqo" at position 1, and
    // keeps "qo", giving "kqo"; the occurrence formed by the removal stays.
    while (i < text.size()) {
        if (startsWithCaseless(text, i, word)) {
            i += word.size();
            continue;
        }
        out.append(text[i]);
        ++i;
    }
    return out;
}

} // namespace

QString& RecordFieldBuffer::operator[](int slot)
{
    return m_slots[slotIndex(slot)];
}

const QString& RecordFieldBuffer::operator[](int slot) const
{
    return m_slots[slotIndex(slot)];
}

void RecordFieldBuffer::clear()
{
    // Resets all 15 slots to empty strings.
    m_slots = {};
}

namespace {

uint codeOf(QChar c) { return c.unicode(); }
uint codeOf(char c) { return uchar(c); }
QChar delimiterOf(QStringView) { return kDelimiter; }
char delimiterOf(QByteArrayView) { return ';'; }

// Field `index` of a ';' line as a view into it, trimmed; an empty view when
// the line has no such field.
template <class View>
View extractFieldView(View line, int index)
{
    if (index < 0)
        return {};
    // Codes are compared unsigned; bytes go through uchar, so bytes of 128 and above are never
    // treated as blanks.
    auto code = [&](qsizetype i) { return codeOf(line[i]); };
    qsizetype pos = 0;
    for (int k = 0;; ++k) {
        // Example: for " a ; b" and index 1, the first ';' is at 3 and pos becomes 4. No further
        // ';' follows, so the field runs to the end and is trimmed to "b". Index 2 on the same
        // line returns an empty view.
        const qsizetype hit = line.indexOf(delimiterOf(line), pos);
        if (k == index) {
            qsizetype begin = pos;
            qsizetype end = hit < 0 ? line.size() : hit;
            while (begin < end && code(begin) <= 32)
                ++begin;
            while (end > begin && code(end - 1) <= 32)
                --end;
            // A view into line, valid only as long as the caller's line lives.
            return line.sliced(begin, end - begin);
        }
        if (hit < 0)
            return {};
        pos = hit + 1;
    }
}

} // namespace

QString ExtractField(QStringView line, int index)
{
    return extractFieldView(line, index).toString();
}

QByteArrayView extractFieldBytes(QByteArrayView line, int index)
{
    return extractFieldView(line, index);
}

RecordSlots splitRecordLine(QStringView line)
{
    RecordSlots values;
    QStringView rest = line;
    // Stops after 15 fields. On a longer line the 15th slot takes only the 15th field and the rest
    // is dropped.
    for (int i = 0; i < kRecordSlotCount; ++i) {
        const qsizetype hit = rest.indexOf(kDelimiter);
        if (hit < 0) {
            values[i] = rest.toString();
            break;
        }
        values[i] = rest.first(hit).toString();
        rest = rest.sliced(hit + 1);
    }
    return values;
}

QString joinRecordSlots(const RecordSlots& values)
{
    // values[2] is field 3.
    if (isBlank(values[2]))
        return {};
    QString line;
    for (const QString& value : values) {
        line += trimmed(value);
        // Every value, the last one included, is followed by ';', so a joined line ends with ';'
        // and holds 15 of them.
        line += kDelimiter;
    }
    return line;
}

void SplitRecordFields(QStringView line)
{
    // The whole array is replaced, so slots beyond the line's last field are emptied rather than
    // keeping earlier values.
    RecordFields.assign(splitRecordLine(line));
}

void JoinRecordFields()
{
    JoinedRecord = joinRecordSlots(RecordFields.values());
}

void clearRecordBuffer()
{
    RecordFields.clear();
    JoinedRecord.clear();
}

QString StripSeparators(QStringView text)
{
    // The order matters. CR and LF are removed only as a pair, so a lone CR or LF stays and later
    // fails the printable test. Blanks go last, so "k qo" becomes "kqo" and is kept.
    QString out = removeAll(text, QLatin1StringView("\r\n"));
    out = removeAll(out, QLatin1StringView("\t"));
    out = removeAll(out, QLatin1StringView("kqo"));
    return removeAll(out, QLatin1StringView(" "));
}

QString KeepPrintableChars(QStringView text)
{
    const QString stripped = StripSeparators(text);
    QString out;
    out.reserve(stripped.size());
    for (QChar c : stripped)
        if (c.unicode() >= 33 && c.unicode() <= 126)
            out.append(c);
    return out;
}

bool IsGarbledText(QStringView text)
{
    const QString stripped = StripSeparators(text);
    const QString printable = KeepPrintableChars(text);
    // When every stripped character is printable, the text is not garbled, whatever its length.
    if (printable == stripped)
        return false;
    // length / 1.4 rounded to the nearest integer, in integers: the quotient
    // 5n/7 never ends in exactly one half.
    const qsizetype required = (10 * stripped.size() + 7) / 14;
    return printable.isEmpty() || printable.size() < required;
}

int FirstCharCode(QStringView text)
{
    // The first UTF-16 unit, so a character outside the BMP gives its high surrogate.
    return text.isEmpty() ? 0 : text.front().unicode();
}

QString GetSystemLanguageName()
{
    return platform::sysinfo::systemLanguageName();
}

QString GetFileVersionString(const QString& path)
{
    // Passes straight through to the platform layer; the format comes from there.
    return platform::sysinfo::fileVersionString(path);
}

} // namespace common
