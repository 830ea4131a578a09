#include "platform/text_file.h"

#include "platform/atomic_file.h"

namespace platform {

QByteArray TextFormat::breakBytes() const
{
    const char* text = lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
    return codec::encode(QString::fromLatin1(text), encoding);
}

TextFileData parseText(QByteArrayView fileBytes)
{
    TextFileData result;
    qsizetype markLength = 0;
    result.format.encoding = codec::detect(fileBytes, &markLength);
    const QString text = codec::decode(fileBytes.sliced(markLength), result.format.encoding);
    if (text.isEmpty())
        return result;

    QStringView rest(text);
    const bool hasCrLf = rest.contains(u"\r\n");
    if (!hasCrLf && rest.contains(u'\n'))
        result.format.lineBreak = LineBreak::Lf;
    const QStringView sep = result.format.lineBreak == LineBreak::CrLf ? QStringView(u"\r\n")
                                                                         : QStringView(u"\n");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = rest.indexOf(sep, pos);
        if (hit < 0) {
            result.lines.append(rest.mid(pos).toString());
            break;
        }
        result.lines.append(rest.mid(pos, hit - pos).toString());
        pos = hit + sep.size();
        if (pos == rest.size())
            break;
    }
    result.format.finalBreak = rest.endsWith(sep);
    return result;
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
    const QByteArray lineEnd = format.breakBytes();
    QByteArray out = codec::byteOrderMark(format.encoding);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += codec::encode(lines[i], format.encoding);
        if (i + 1 < lines.size() || format.finalBreak)
            out += lineEnd;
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

QString readTextFileAsString(const QString& path)
{
    return readTextFile(path).lines.join(QLatin1Char('\n'));
}

} // namespace platform
