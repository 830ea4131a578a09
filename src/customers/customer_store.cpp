/*
 * Holds the customer file as its loaded bytes plus one Span per line, each pointing into those
 * bytes or into a side buffer of changed text. load decodes and indexes the lines; edits append
 * bytes and repoint spans; find, utf8Shape and save treat neighbouring untouched lines as one run
 * of file bytes. Before a save, settleFormat picks the line ends and encoding under which the
 * written file reads back into the same lines. StoredLineWriter then writes the mark, the bytes
 * and the line ends.
 */
#include "customers/customer_store.h"

#include <cstring>
#include <string.h>

namespace customers {

using platform::TextEncoding;

namespace {

// The largest qint32, the type of Span::length; longer lengths are cut to it.
constexpr qint32 kMaxLine = 0x7fffffff;

} // namespace

CustomerStore::CustomerStore() = default;

void CustomerStore::clear()
{
    m_base.clear();
    m_baseBreak = platform::LineBreak::CrLf;
    m_extra.clear();
    m_lines.clear();
    m_format = platform::TextFormat{};
    // Resetting the stamp makes isSavedIn false until the next load or save.
    m_savedStamp.reset();
}

void CustomerStore::load(const QString& path)
{
    platform::BigBuffer bytes = platform::BigBuffer::readFile(path);
    qsizetype mark = 0;
    platform::TextFormat format;
    format.encoding = platform::codec::detectText(bytes.view(), &mark);

    // UTF-16 is decoded past its mark and held as UTF-8; StoredLineWriter encodes it back on save.
    if (format.encoding == TextEncoding::Utf16LE || format.encoding == TextEncoding::Utf16BE) {
        const QString text = platform::codec::decode(bytes.view().sliced(mark), format.encoding);
        bytes = platform::BigBuffer::copyOf(text.toUtf8());
    } else if (mark > 0) {
        // Other marks are dropped so offsets count from the first text byte; format.encoding still
        // names the encoding.
        bytes.removeFront(mark);
    }

    // The store is cleared only after reading and decoding, so a throw there leaves it as it was.
    clear();
    m_base = std::move(bytes);
    m_format = format;
    index();
    noteSavedIn(path);
}

void CustomerStore::noteSavedIn(const QString& path)
{
    m_savedPath = path;
    m_savedStamp = platform::fileStamp(path);
}

bool CustomerStore::isSavedIn(const QString& path) const
{
    return m_savedStamp && path == m_savedPath && platform::fileStamp(path) == m_savedStamp;
}

void CustomerStore::index()
{
    const char* data = m_base.data();
    const qint64 size = m_base.size();
    m_lines.clear();
    if (size == 0)
        return;
    m_lines.reserve(size_t(size / 100 + 16));

    // Any CR LF makes the whole file CR LF: only an LF after a CR then ends a line, and a lone LF
    // stays inside its line. Without any LF the default CR LF stays.
    const bool crlf = ::memmem(data, size_t(size), "\r\n", 2) != nullptr;
    const bool lf = !crlf && std::memchr(data, '\n', size_t(size)) != nullptr;
    m_format.lineBreak = lf ? platform::LineBreak::Lf : platform::LineBreak::CrLf;
    m_baseBreak = m_format.lineBreak;

    qint64 start = 0;
    qint64 pos = 0;
    for (;;) {
        const void* hit = pos < size ? std::memchr(data + pos, '\n', size_t(size - pos)) : nullptr;
        if (!hit) {
            m_lines.push_back({start, qint32(qMin<qint64>(size - start, kMaxLine)), false});
            m_format.finalBreak = false;
            break;
        }
        const qint64 nl = static_cast<const char*>(hit) - data;
        if (crlf && (nl == 0 || data[nl - 1] != '\r')) {
            pos = nl + 1; // a lone LF inside a line
            continue;
        }
        const qint64 end = crlf ? nl - 1 : nl;
        m_lines.push_back({start, qint32(qMin<qint64>(end - start, kMaxLine)), false});
        start = pos = nl + 1;
        // A break at the very end adds no empty line: "a\r\nb\r\n" gives "a" and "b" with a final
        // break, and "a\r\nb" gives the same lines without one.
        if (start == size) {
            m_format.finalBreak = true;
            break;
        }
    }
}

QByteArrayView CustomerStore::bytesOf(const Span& span) const
{
    const char* src = span.inExtra ? m_extra.constData() : m_base.data();
    return QByteArrayView(src + span.offset, span.length);
}

QString CustomerStore::line(qsizetype index) const
{
    return fromStored(lineBytes(index));
}

QByteArrayView CustomerStore::lineBytes(qsizetype index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return bytesOf(m_lines[size_t(index)]);
}

QString CustomerStore::fromStored(QByteArrayView bytes) const
{
    return platform::codec::decode(bytes, storageIsUtf8() ? TextEncoding::Utf8 : TextEncoding::Ansi);
}

std::optional<QByteArray> CustomerStore::toStored(QStringView text) const
{
    if (storageIsUtf8())
        return text.toUtf8();
    if (!platform::codec::representableInAnsi(text))
        return std::nullopt; // no line of a Windows-1252 file can hold it
    return platform::codec::encode(text, TextEncoding::Ansi);
}

QStringList CustomerStore::lines() const
{
    QStringList out;
    out.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        out.append(line(i));
    return out;
}

CustomerStore::Span CustomerStore::store(const QString& text)
{
    // A text Windows-1252 cannot hold turns the whole store into UTF-8 first, so all lines share
    // one encoding.
    if (!storageIsUtf8() && !platform::codec::representableInAnsi(text))
        convertToUtf8();
    const QByteArray bytes = storageIsUtf8() ? text.toUtf8()
                                             : platform::codec::encode(text, TextEncoding::Ansi);
    // Bytes of replaced or removed lines stay in m_extra until convertToUtf8 or clear.
    Span span{m_extra.size(), qint32(qMin<qsizetype>(bytes.size(), kMaxLine)), true};
    m_extra.append(bytes);
    return span;
}

void CustomerStore::convertToUtf8()
{
    // Rare: rebuild the whole store as UTF-8 text with its current lines,
    // each at a known place (splitting the new bytes again could cut a line
    // that holds a lone line-end character).
    const QByteArray lineEnd = m_format.lineBreak == platform::LineBreak::CrLf ? "\r\n" : "\n";
    QByteArray rebuilt;
    std::vector<Span, platform::BigAllocator<Span>> spans;
    spans.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QByteArray utf8 = platform::codec::decode(bytesOf(m_lines[i]), TextEncoding::Ansi).toUtf8();
        spans.push_back({rebuilt.size(), qint32(qMin<qsizetype>(utf8.size(), kMaxLine)), false});
        rebuilt += utf8;
        if (i + 1 < m_lines.size() || m_format.finalBreak)
            rebuilt += lineEnd;
    }
    // Every line now lies in m_base, one after another with the format's line end, so the whole
    // file is one run and m_baseBreak must name that line end.
    m_base = platform::BigBuffer::copyOf(rebuilt);
    m_extra.clear();
    m_lines = std::move(spans);
    m_baseBreak = m_format.lineBreak;
    m_format.encoding = TextEncoding::Utf8;
}

void CustomerStore::append(const QString& text)
{
    const Span span = store(text);
    m_lines.push_back(span);
    m_savedStamp.reset();
}

bool CustomerStore::replace(qsizetype index, const QString& text)
{
    if (index < 0 || index >= lineCount())
        return false;
    const Span span = store(text);
    m_lines[size_t(index)] = span;
    m_savedStamp.reset();
    return true;
}

bool CustomerStore::remove(qsizetype index)
{
    if (index < 0 || index >= lineCount())
        return false;
    // The erased line leaves a gap in the offsets, so its neighbours no longer form one run.
    m_lines.erase(m_lines.begin() + index);
    m_savedStamp.reset();
    return true;
}

qsizetype CustomerStore::endOfRun(qsizetype i) const
{
    const qint64 breakLength = m_baseBreak == platform::LineBreak::CrLf ? 2 : 1;
    const qsizetype n = lineCount();
    while (i + 1 < n) {
        const Span& a = m_lines[size_t(i)];
        const Span& b = m_lines[size_t(i + 1)];
        // With CR LF, a line at offset 0 of length 10 runs on only into a line at offset 12; a
        // line in m_extra, or a gap left by an edit, ends the run.
        if (b.inExtra || b.offset != a.offset + a.length + breakLength)
            break;
        ++i;
    }
    return i;
}

qsizetype CustomerStore::find(const QString& text, qsizetype from) const
{
    if (from < 0)
        from = 0;
    const std::optional<QByteArray> stored = toStored(text);
    if (!stored)
        return -1;
    const QByteArray& needle = *stored;
    // Such needles are tested line by line: a CR or LF could match across a run's line ends, and
    // an empty needle finds line `from` itself.
    const bool mayCrossLines = needle.contains('\r') || needle.contains('\n') || needle.isEmpty();
    const qsizetype n = lineCount();
    qsizetype i = from;
    while (i < n) {
        const Span& first = m_lines[size_t(i)];
        if (first.inExtra || mayCrossLines) {
            if (bytesOf(first).indexOf(needle) >= 0)
                return i;
            ++i;
            continue;
        }
        // A run of untouched lines that still lie next to each other in the
        // file's bytes is searched in one sweep.
        const qsizetype j = endOfRun(i);
        const char* begin = m_base.data() + first.offset;
        const Span& last = m_lines[size_t(j)];
        const char* end = m_base.data() + last.offset + last.length;
        const void* hit = ::memmem(begin, size_t(end - begin), needle.constData(), size_t(needle.size()));
        if (hit) {
            const qint64 at = static_cast<const char*>(hit) - m_base.data();
            // Find the line of the hit: offsets grow along the run.
            qsizetype lo = i, hi = j;
            // Searches for the last line in i..j whose offset is at or before the hit: with
            // offsets 0, 12 and 30 and a hit at 15, it gives the middle line.
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (m_lines[size_t(mid)].offset <= at)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            return lo;
        }
        i = j + 1;
    }
    return -1;
}

platform::Utf8Shape CustomerStore::utf8Shape() const
{
    platform::Utf8Shape shape = platform::Utf8Shape::Ascii;
    const qsizetype n = lineCount();
    for (qsizetype i = 0; i < n && shape != platform::Utf8Shape::Invalid; ++i) {
        const Span& first = m_lines[size_t(i)];
        QByteArrayView piece = bytesOf(first);
        if (!first.inExtra) {
            const qsizetype j = endOfRun(i);
            const Span& last = m_lines[size_t(j)];
            piece = QByteArrayView(m_base.data() + first.offset, last.offset + last.length - first.offset);
            i = j;
        }
        shape = platform::codec::combine(shape, platform::codec::utf8Shape(piece));
    }
    return shape;
}

QByteArray CustomerStore::fileStart(qsizetype count) const
{
    const QByteArray lineEnd = m_format.lineBreak == platform::LineBreak::CrLf ? "\r\n" : "\n";
    QByteArray start;
    for (qsizetype i = 0; i < lineCount() && start.size() < count; ++i) {
        // Each line adds at most count bytes, so a huge line is never copied whole.
        start += bytesOf(m_lines[size_t(i)]).first(qMin<qsizetype>(m_lines[size_t(i)].length, count));
        if (i + 1 < lineCount() || m_format.finalBreak)
            start += lineEnd;
    }
    return start.left(count);
}

void CustomerStore::settleFormat()
{
    // As for every text file (platform/text_file.h): the line ends under
    // which every line reads back as it is.
    const qsizetype n = lineCount();
    if (n == 0)
        return;
    // Under LF line ends, a line ending in CR would be written with an LF after it and make the
    // file read as CR LF. Under CR LF it is written as CR CR LF and reads back whole. The last
    // line counts only when a break follows it.
    if (m_format.lineBreak == platform::LineBreak::Lf) {
        for (qsizetype i = 0; i < n; ++i) {
            const QByteArrayView bytes = bytesOf(m_lines[size_t(i)]);
            if (bytes.endsWith('\r') && (i + 1 < n || m_format.finalBreak)) {
                m_format.lineBreak = platform::LineBreak::CrLf;
                break;
            }
        }
    }
    // Without a final break, an empty last line would vanish on reading, and a lone line holding
    // an LF, with no CR LF elsewhere in the file, would be cut at that LF.
    if (!m_format.finalBreak
        && (m_lines.back().length == 0
            || (m_format.lineBreak == platform::LineBreak::CrLf && n == 1 && bytesOf(m_lines[0]).contains('\n'))))
        m_format.finalBreak = true;

    // Without a mark the bytes must not be taken for another encoding: a
    // start that looks like a mark, or Windows-1252 bytes that are valid
    // UTF-8. The mark keeps the text.
    if (m_format.encoding != TextEncoding::Ansi && m_format.encoding != TextEncoding::Utf8Unmarked)
        return;
    const bool markLike = platform::codec::detect(fileStart(3)) != TextEncoding::Ansi;
    if (m_format.encoding == TextEncoding::Utf8Unmarked) {
        if (markLike)
            m_format.encoding = TextEncoding::Utf8; // the bytes are UTF-8 already
    } else if (markLike || utf8Shape() == platform::Utf8Shape::Utf8) {
        // A Windows-1252 file whose start looks like a mark, or whose bytes are valid UTF-8 beyond
        // ASCII, is rebuilt as marked UTF-8.
        convertToUtf8();
    }
}

void CustomerStore::save(const QString& path)
{
    // Settling may switch the line ends or rebuild m_base, so it comes before both the writer and
    // runsFit.
    settleFormat();
    StoredLineWriter out(path, m_format);
    // Runs carry the line ends they were read with: only usable while the
    // file keeps them.
    const bool runsFit = m_baseBreak == m_format.lineBreak;
    const qsizetype n = lineCount();
    qsizetype i = 0;
    while (i < n) {
        const Span& first = m_lines[size_t(i)];
        // After a switch of line ends, a run's inner breaks are still the old ones, so each line
        // goes out alone.
        if (first.inExtra || !runsFit) {
            out.write(bytesOf(first));
        } else {
            // Untouched neighbours go out in one piece, line ends included.
            const qsizetype j = endOfRun(i);
            const Span& last = m_lines[size_t(j)];
            out.write(QByteArrayView(m_base.data() + first.offset, last.offset + last.length - first.offset));
            // i jumps to the run's last line, so the line end below follows the whole run.
            i = j;
        }
        if (i + 1 < n || m_format.finalBreak)
            out.endLine();
        ++i;
    }
    out.commit();
    noteSavedIn(path);
}

StoredLineWriter::StoredLineWriter(const QString& path, const platform::TextFormat& format)
    : m_out(path)
    , m_format(format)
    , m_lineEnd(format.lineBreak == platform::LineBreak::CrLf ? "\r\n" : "\n")
{
    m_out.write(platform::codec::byteOrderMark(format.encoding));
}

// Chunks end at line ends, so decoding and re-encoding each one for UTF-16 never splits a
// character.
void StoredLineWriter::write(QByteArrayView stored)
{
    // UTF-16 files are held as UTF-8.
    if (m_format.encoding == TextEncoding::Utf16LE || m_format.encoding == TextEncoding::Utf16BE)
        m_out.write(platform::codec::encode(platform::codec::decode(stored, TextEncoding::Utf8), m_format.encoding));
    else
        m_out.write(stored);
}

void StoredLineWriter::endLine()
{
    // The line end goes through write, so UTF-16 files get UTF-16 line ends.
    write(m_lineEnd);
}

void StoredLineWriter::commit()
{
    m_out.commit();
}

} // namespace customers
