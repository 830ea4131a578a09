/*
 * Keeps the editor's lines as a vector of Spans. Each Span is either a slice of the file bytes,
 * decoded on every read, or a slot in m_texts holding a line made by an edit. Every edit goes
 * through replace, which records the removed and inserted lines as an Edit and applies them with
 * swapLines. undo and redo reapply the same Edit in the other direction. Slots released by
 * swapLines are listed in m_freeTexts and reused by keep. m_widest only grows between resets.
 */
#include "recipients/line_buffer.h"

#include "common/trimmed.h"
#include "platform/text_file.h"

#include <algorithm>

namespace recipients {

using platform::TextEncoding;

namespace {

// Beyond this many edits, the oldest edit is dropped.
constexpr size_t kUndoDepth = 500;

// Every byte of a multibyte UTF-8 character is above 32, so such a character counts as not blank.
bool blankBytes(QByteArrayView bytes)
{
    // Codes up to 32 are those bytes in Windows-1252 and UTF-8 alike.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

} // namespace

// For example, "a\r\nb\n" gives "a", "b" and "": a trailing LF always adds an empty last line, and
// a lone CR stays inside its line.
QStringList splitTypedText(QStringView text)
{
    QStringList lines;
    qsizetype pos = 0;
    while (true) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0) {
            lines.append(text.mid(pos).toString());
            return lines;
        }
        // The lf > pos test stops an empty line from taking the previous line's LF position as its
        // CR.
        const qsizetype end = lf > pos && text[lf - 1] == QLatin1Char('\r') ? lf - 1 : lf;
        lines.append(text.mid(pos, end - pos).toString());
        pos = lf + 1;
    }
}

LineBuffer::LineBuffer()
{
    reset();
}

void LineBuffer::reset()
{
    m_bytes.clear();
    m_lines.clear();
    m_texts.clear();
    m_freeTexts.clear();
    m_undo.clear();
    m_redo.clear();
    m_widest = 0;
}

void LineBuffer::setFileBytes(QByteArray fileBytes)
{
    reset();
    qsizetype markLength = 0;
    // Returns the encoding and the length of the mark found at the start of the bytes.
    m_encoding = platform::codec::detectText(fileBytes, &markLength);
    platform::TextFormat format;
    // UTF-16 files are decoded whole and every line is kept as text. Other files keep their bytes,
    // and each line records only its offset and length.
    if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE) {
        // Rare: held as text.
        const QStringList lines = platform::splitLines(
            platform::codec::decode(QByteArrayView(fileBytes).sliced(markLength), m_encoding), &format);
        for (const QString& l : lines)
            m_lines.push_back(keep(l));
    } else {
        // The mark is removed before the offsets are taken, so offsets count from the start of
        // m_bytes.
        fileBytes.remove(0, markLength);
        m_bytes = std::move(fileBytes);
        platform::splitLineBytes(m_bytes, format, [&](qsizetype offset, qsizetype length) {
            m_lines.push_back(Span{offset, qint32(length), -1});
            m_widest = std::max(m_widest, length); // bytes: at least the code units
        });
    }
    // An empty file still yields one empty line.
    if (m_lines.empty())
        m_lines.push_back(keep(QString()));
}

void LineBuffer::setLines(const QStringList& lines)
{
    reset();
    for (const QString& l : lines)
        m_lines.push_back(keep(l));
    if (m_lines.empty())
        m_lines.push_back(keep(QString()));
}

// The offset and length of a text span are unused. A freed slot is filled before m_texts grows.
LineBuffer::Span LineBuffer::keep(const QString& text)
{
    m_widest = std::max(m_widest, text.size());
    if (!m_freeTexts.empty()) {
        const qint32 slot = m_freeTexts.back();
        m_freeTexts.pop_back();
        m_texts[size_t(slot)] = text;
        return Span{0, 0, slot};
    }
    m_texts.push_back(text);
    return Span{0, 0, qint32(m_texts.size() - 1)};
}

// File-backed spans own nothing. A text slot is emptied to release its string, then listed for
// reuse.
void LineBuffer::forget(const Span& span)
{
    if (span.text >= 0) {
        m_texts[size_t(span.text)] = QString();
        m_freeTexts.push_back(span.text);
    }
}

QString LineBuffer::line(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < lineCount());
    const Span& span = m_lines[size_t(index)];
    if (span.text >= 0)
        return m_texts[size_t(span.text)];
    // The line is decoded again on every call and nothing is cached.
    return platform::codec::decode(QByteArrayView(m_bytes).sliced(span.offset, span.length), m_encoding);
}

QStringList LineBuffer::linesAt(qsizetype first, qsizetype count) const
{
    QStringList out;
    out.reserve(count);
    for (qsizetype i = first; i < first + count; ++i)
        out.append(line(i));
    return out;
}

QStringList LineBuffer::lines() const
{
    return linesAt(0, lineCount());
}

QString LineBuffer::firstLines(qsizetype count) const
{
    return linesAt(0, std::min(count, lineCount())).join(QLatin1Char('\n'));
}

QString LineBuffer::text() const
{
    return lines().join(QLatin1Char('\n'));
}

bool LineBuffer::isEmpty() const
{
    return lineCount() == 1 && line(0).isEmpty();
}

bool LineBuffer::isBlank() const
{
    for (const Span& span : m_lines) {
        // Byte lines are tested without being decoded.
        const bool blank = span.text >= 0 ? common::isBlank(m_texts[size_t(span.text)])
                                          : blankBytes(QByteArrayView(m_bytes).sliced(span.offset, span.length));
        if (!blank)
            return false;
    }
    return true;
}

TextPos LineBuffer::clamp(TextPos pos) const
{
    // The line is clamped first, so the column is clamped against a line that exists.
    pos.line = std::clamp<qsizetype>(pos.line, 0, lineCount() - 1);
    pos.column = std::clamp<qsizetype>(pos.column, 0, line(pos.line).size());
    return pos;
}

TextPos LineBuffer::end() const
{
    return {lineCount() - 1, line(lineCount() - 1).size()};
}

QString LineBuffer::textBetween(TextPos a, TextPos b) const
{
    a = clamp(a);
    b = clamp(b);
    if (b < a)
        std::swap(a, b);
    if (a.line == b.line)
        return line(a.line).mid(a.column, b.column - a.column);
    // Takes the tail of the first line, then every middle line whole, then the head of the last
    // line, with LF between them.
    QString out = line(a.line).mid(a.column);
    for (qsizetype i = a.line + 1; i < b.line; ++i) {
        out += QLatin1Char('\n');
        out += line(i);
    }
    out += QLatin1Char('\n');
    out += line(b.line).left(b.column);
    return out;
}

void LineBuffer::swapLines(qsizetype first, qsizetype count, const QStringList& with)
{
    // Typing changes one line in place; only a change in the number of lines
    // moves the lines after it.
    for (qsizetype i = first; i < first + count; ++i)
        forget(m_lines[size_t(i)]);
    const qsizetype common = std::min(count, with.size());
    const auto at = m_lines.begin() + first;
    // Only the difference in line count is erased, or inserted as placeholder spans. The loop
    // below then overwrites every replaced position.
    if (count > common)
        m_lines.erase(at + common, at + count);
    else if (with.size() > common)
        m_lines.insert(at + common, size_t(with.size() - common), Span{});
    for (qsizetype i = 0; i < with.size(); ++i)
        m_lines[size_t(first + i)] = keep(with[i]);
}

TextPos LineBuffer::replace(TextPos a, TextPos b, QStringView text)
{
    a = clamp(a);
    b = clamp(b);
    if (b < a)
        std::swap(a, b);
    Edit edit;
    edit.first = a.line;
    edit.removed = linesAt(a.line, b.line - a.line + 1);
    edit.inserted = splitTypedText(text);
    edit.inserted.front().prepend(QStringView(edit.removed.front()).left(a.column));
    // The caret is computed before the suffix is appended, so it lands at the end of the new text
    // rather than at the end of the line. For example, replacing (0,1)..(0,3) in "hello" with
    // "X\nY" gives the lines "hX" and "Ylo" and the caret (1,1).
    const TextPos after{a.line + edit.inserted.size() - 1, edit.inserted.back().size()};
    edit.inserted.back().append(QStringView(edit.removed.back()).mid(b.column));
    edit.before = a;
    edit.after = after;
    swapLines(a.line, b.line - a.line + 1, edit.inserted);
    // Any new edit discards everything that could be redone.
    m_redo.clear();

    // Keys typed one after another on one line are undone together.
    if (!m_undo.empty()) {
        // Merging needs both edits to be single-line edits on the same line, with the new edit
        // touching the previous caret. Typing "a" then "b" merges because a equals last.after. A
        // backspace merges because b equals last.after. The merged Edit keeps the first edit's
        // removed line and before position, so one undo restores the line as it was before the
        // run.
        Edit& last = m_undo.back();
        if (last.removed.size() == 1 && last.inserted.size() == 1 && edit.removed.size() == 1
            && edit.inserted.size() == 1 && last.first == edit.first && (last.after == a || last.after == b)) {
            last.inserted = std::move(edit.inserted);
            last.after = after;
            return after;
        }
    }
    m_undo.push_back(std::move(edit));
    if (m_undo.size() > kUndoDepth)
        m_undo.erase(m_undo.begin());
    return after;
}

std::optional<TextPos> LineBuffer::undo()
{
    if (m_undo.empty())
        return std::nullopt;
    Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    // Puts the removed lines back in place of the inserted ones. redo does the reverse with the
    // same Edit.
    swapLines(edit.first, edit.inserted.size(), edit.removed);
    const TextPos caret = edit.before;
    m_redo.push_back(std::move(edit));
    return caret;
}

std::optional<TextPos> LineBuffer::redo()
{
    if (m_redo.empty())
        return std::nullopt;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    swapLines(edit.first, edit.removed.size(), edit.inserted);
    const TextPos caret = edit.after;
    m_undo.push_back(std::move(edit));
    return caret;
}

} // namespace recipients
