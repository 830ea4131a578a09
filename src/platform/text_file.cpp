#include "platform/text_file.h"

#include "platform/atomic_file.h"
#include "platform/errors.h"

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
    result.format.encoding = codec::detectText(fileBytes, &markLength);
    const QString text = codec::decode(fileBytes.sliced(markLength), result.format.encoding);
    result.lines = splitLines(text, &result.format);
    return result;
}

namespace {

QByteArray composeIn(const QStringList& lines, const TextFormat& format)
{
    const QByteArray lineEnd = format.breakBytes();
    QByteArray out = codec::byteOrderMark(format.encoding);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += codec::encode(lines[i], format.encoding);
        if (i + 1 < lines.size() || format.finalBreak)
            out += lineEnd;
    }
    return out;
}

} // namespace

void settleLineEnds(const QStringList& lines, TextFormat& format)
{
    if (lines.isEmpty())
        return;
    if (format.lineBreak == LineBreak::Lf) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(QLatin1Char('\r')) && (i + 1 < lines.size() || format.finalBreak)) {
                format.lineBreak = LineBreak::CrLf;
                break;
            }
        }
    }
    if (!format.finalBreak
        && (lines.last().isEmpty()
            || (format.lineBreak == LineBreak::CrLf && lines.size() == 1 && lines[0].contains(QLatin1Char('\n')))))
        format.finalBreak = true;
}

QByteArray composeText(const QStringList& lines, TextFormat& format)
{
    if (format.encoding == TextEncoding::Ansi) {
        for (const QString& line : lines) {
            if (!codec::representableInAnsi(line)) {
                format.encoding = TextEncoding::Utf8;
                break;
            }
        }
    }
    settleLineEnds(lines, format);
    QByteArray out = composeIn(lines, format);
    if (!codec::readsBackAs(out, format.encoding)) {
        format.encoding = TextEncoding::Utf8;
        out = composeIn(lines, format);
    }
    return out;
}

TextFileData readTextFile(const QString& path)
{
    return parseText(readWholeFile(path));
}

void writeTextFile(const QString& path, const QStringList& lines, TextFormat& format)
{
    TextFormat wanted = format;
    const QByteArray bytes = composeText(lines, wanted);
    writeFileAtomically(path, bytes);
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
