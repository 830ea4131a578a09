#include "platform/text_file.h"

#include "platform/atomic_file.h"
#include "platform/errors.h"

#include <algorithm>
#include <optional>

namespace platform {

QByteArray TextFormat::breakBytes() const
{
    const char* text = lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
    return codec::encode(QString::fromLatin1(text), encoding);
}

QStringList splitLines(QStringView text, TextFormat* format)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const bool lf = !text.contains(u"\r\n") && text.contains(u'\n');
    const QStringView sep = lf ? QStringView(u"\n") : QStringView(u"\r\n");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(sep, pos);
        if (hit < 0) {
            lines.append(text.mid(pos).toString());
            break;
        }
        lines.append(text.mid(pos, hit - pos).toString());
        pos = hit + sep.size();
        if (pos == text.size())
            break;
    }
    if (format) {
        format->lineBreak = lf ? LineBreak::Lf : LineBreak::CrLf;
        format->finalBreak = text.endsWith(sep);
    }
    return lines;
}

TextFileData parseText(QByteArrayView fileBytes)
{
    TextFileData result;
    qsizetype markLength = 0;
    const TextEncoding encoding = codec::detectText(fileBytes, &markLength);
    result.format.encoding = encoding;
    const QByteArrayView body = fileBytes.sliced(markLength);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        result.lines = splitLines(codec::decode(body, encoding), &result.format);
        return result;
    }
    // Each line is decoded on its own: no copy of the whole file's text on
    // the way to the lines.
    splitLineBytes(body, result.format, [&](qsizetype offset, qsizetype length) {
        result.lines.append(codec::decode(body.sliced(offset, length), encoding));
    });
    return result;
}

void splitLineBytes(QByteArrayView body, TextFormat& format,
                    const std::function<void(qsizetype offset, qsizetype length)>& line)
{
    // CR and LF are single bytes that no other character's bytes contain, so
    // the bytes split where the text would.
    if (body.isEmpty())
        return;
    const bool lf = !body.contains("\r\n") && body.contains('\n');
    const QByteArrayView sep = lf ? QByteArrayView("\n") : QByteArrayView("\r\n");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = body.indexOf(sep, pos);
        if (hit < 0) {
            line(pos, body.size() - pos);
            break;
        }
        line(pos, hit - pos);
        pos = hit + sep.size();
        if (pos == body.size())
            break;
    }
    format.lineBreak = lf ? LineBreak::Lf : LineBreak::CrLf;
    format.finalBreak = body.endsWith(sep);
}

namespace {

// Where composed bytes go: a byte array or a file being written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(QByteArrayView bytes) = 0;
    virtual void restart() = 0; // forget what was written so far
};

class ArraySink : public ByteSink {
public:
    QByteArray bytes;
    void write(QByteArrayView b) override { bytes += b; }
    void restart() override { bytes.clear(); }
};

class FileSink : public ByteSink {
public:
    explicit FileSink(const QString& path) : m_path(path) { m_out.emplace(path); }
    void write(QByteArrayView b) override { m_out->write(b); }
    void restart() override
    {
        m_out.reset(); // the unfinished temporary goes
        m_out.emplace(m_path);
    }
    void commit() { m_out->commit(); }

private:
    QString m_path;
    std::optional<AtomicFileWriter> m_out;
};

// One line as a pass writes it: its bytes in the pass's encoding, and what
// the line-end rules need to know of its text.
struct EncodedLine {
    QByteArray bytes;
    bool representable = true; // false: the encoding has no bytes for a character
    bool holdsLf = false;
    bool endsWithCr = false;
};
using EncodeLineAt = std::function<EncodedLine(qsizetype i, TextEncoding encoding)>;

EncodedLine encodeText(const QString& line, TextEncoding encoding)
{
    EncodedLine out;
    out.bytes = codec::encode(line, encoding, &out.representable);
    out.holdsLf = line.contains(QLatin1Char('\n'));
    out.endsWithCr = line.endsWith(QLatin1Char('\r'));
    return out;
}

// One pass in the format as it stands. False when a line shows that the format
// has to change (the change is made in `format`): the pass is to be repeated.
bool composePass(qsizetype count, const EncodeLineAt& lineAt, TextFormat& format, ByteSink& out)
{
    const TextEncoding encoding = format.encoding;
    const QByteArray lineEnd = format.breakBytes();
    const bool unmarked = encoding == TextEncoding::Ansi || encoding == TextEncoding::Utf8Unmarked;
    QByteArray start;
    Utf8Shape shape = Utf8Shape::Ascii;
    auto put = [&](QByteArrayView bytes) {
        if (unmarked) {
            if (start.size() < 3)
                start += bytes.first(std::min<qsizetype>(3 - start.size(), bytes.size()));
            shape = codec::combine(shape, codec::utf8Shape(bytes));
        }
        out.write(bytes);
    };
    put(codec::byteOrderMark(encoding));
    bool lastEmpty = false;
    bool lastHoldsLf = false;
    for (qsizetype i = 0; i < count; ++i) {
        const EncodedLine line = lineAt(i, encoding);
        if (!line.representable) {
            format.encoding = TextEncoding::Utf8;
            return false;
        }
        const bool followed = i + 1 < count || format.finalBreak;
        // In an LF file an LF inside a line would end it, and a CR before the
        // line's own LF would make a CR LF: both need CR LF line ends.
        if (format.lineBreak == LineBreak::Lf && (line.holdsLf || (followed && line.endsWithCr))) {
            format.lineBreak = LineBreak::CrLf;
            return false;
        }
        put(line.bytes);
        if (followed)
            put(lineEnd);
        lastEmpty = line.bytes.isEmpty();
        lastHoldsLf = line.holdsLf;
    }
    if (count > 0 && !format.finalBreak
        && (lastEmpty || (format.lineBreak == LineBreak::CrLf && count == 1 && lastHoldsLf))) {
        format.finalBreak = true;
        put(lineEnd);
    }
    if (unmarked && !codec::readsBackAs(start, shape, encoding)) {
        format.encoding = TextEncoding::Utf8;
        return false;
    }
    return true;
}

// Each change only goes one way (to UTF-8, to CR LF), so this ends after at
// most three passes; a change is rare and found early in most files.
void composeInto(qsizetype count, const EncodeLineAt& lineAt, TextFormat& format, ByteSink& out)
{
    while (!composePass(count, lineAt, format, out))
        out.restart();
}

EncodeLineAt textLines(const LineAt& lineAt)
{
    return [&lineAt](qsizetype i, TextEncoding encoding) { return encodeText(lineAt(i), encoding); };
}

LineAt linesOf(const QStringList& lines)
{
    return [&lines](qsizetype i) { return lines[i]; };
}

} // namespace

QByteArray composeText(const QStringList& lines, TextFormat& format)
{
    ArraySink out;
    const LineAt lineAt = linesOf(lines);
    composeInto(lines.size(), textLines(lineAt), format, out);
    return out.bytes;
}

TextFileData readTextFile(const QString& path)
{
    return parseText(readWholeFile(path));
}

void writeTextFile(const QString& path, const QStringList& lines, TextFormat& format)
{
    writeTextFile(path, lines.size(), linesOf(lines), format);
}

void writeTextFile(const QString& path, qsizetype count, const LineAt& lineAt, TextFormat& format)
{
    TextFormat wanted = format;
    FileSink out(path);
    composeInto(count, textLines(lineAt), wanted, out);
    out.commit();
    format = wanted;
}

void writeStoredLines(const QString& path, qsizetype count, const StoredLineAt& lineAt, TextFormat& format)
{
    // Stored lines are Windows-1252 for a Windows-1252 file and UTF-8 for
    // every other one; CR and LF are single bytes in both.
    const TextEncoding stored = format.encoding == TextEncoding::Ansi ? TextEncoding::Ansi : TextEncoding::Utf8;
    const auto storedIn = [stored](TextEncoding encoding) {
        return encoding == TextEncoding::Ansi ? stored == TextEncoding::Ansi
                                              : stored == TextEncoding::Utf8 && (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Unmarked);
    };
    const EncodeLineAt encodeAt = [&](qsizetype i, TextEncoding encoding) {
        const QByteArray bytes = lineAt(i);
        if (!storedIn(encoding))
            return encodeText(codec::decode(bytes, stored), encoding);
        EncodedLine out;
        out.holdsLf = bytes.contains('\n');
        out.endsWithCr = bytes.endsWith('\r');
        out.bytes = bytes;
        return out;
    };
    TextFormat wanted = format;
    FileSink out(path);
    composeInto(count, encodeAt, wanted, out);
    out.commit();
    format = wanted;
}

void writeTextFile(const QString& path, const QStringList& lines)
{
    TextFormat format;
    writeTextFile(path, lines, format);
}

void replaceTextFile(const QString& path, const QStringList& lines)
{
    TextFormat format;
    try {
        if (fileExists(path))
            format = readTextFile(path).format;
    } catch (const FileError&) {
        // Unreadable: written as a new file (or the write fails as well).
    }
    writeTextFile(path, lines, format);
}

QString readTextFileAsString(const QString& path)
{
    return readTextFile(path).lines.join(QLatin1Char('\n'));
}

} // namespace platform
