/*
 * Turns user text into header values for outgoing mail. singleLine blanks control characters
 * first. unstructured, mailbox and the two parameter functions then choose between raw ASCII,
 * quoting and UTF-8 encoded words from encodedWords. checkedAddress checks the local part
 * character by character and converts the domain through smtpsecurity::urlHost. dateValue and
 * messageId build the Date and Message-ID values.
 */
#include "platform/mail_header_encoding.h"

#include "platform/smtp_security.h"

#include <QRandomGenerator>

namespace platform::mailheader {

namespace {

bool isPrintableAscii(QStringView text)
{
    // Tab and DEL count as not printable, so text holding either is never sent raw.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A domain name in its ASCII form, or empty; no address literals.
QByteArray asciiDomain(QStringView domain)
{
    const QByteArray ace = smtpsecurity::urlHost(domain.toString());
    // A result in brackets is an address literal; turning it into empty makes callers treat it
    // like an unusable domain.
    return ace.startsWith('[') ? QByteArray() : ace;
}

} // namespace

QString singleLine(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0)
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out;
}

QByteArray encodedWords(QStringView text)
{
    // 45 bytes give 60 base64 characters, 72 with the markers.
    constexpr qsizetype maxBytes = 45;
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one unit so a word never splits it; a lone high surrogate
        // at the end is taken alone.
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Example: with twenty three-byte characters, fifteen fill 45 bytes, so the sixteenth
        // starts a new word.
        if (chunk.size() + bytes.size() > maxBytes)
            flush();
        chunk += bytes;
        i += n;
    }
    // Empty text still yields one word with no content, so the result is never empty.
    if (!chunk.isEmpty() || out.isEmpty())
        flush();
    return out;
}

QByteArray unstructured(QStringView text)
{
    const QString line = singleLine(text);
    // Long values are encoded too: encoded words fold, a raw value does not.
    if (isPrintableAscii(line) && !line.contains(QLatin1String("=?")) && line.size() <= 900)
        return line.toLatin1();
    return encodedWords(line);
}

QByteArray checkedAddress(QStringView address)
{
    // The split is at the last '@', so an earlier '@' stays in the local part and passes the
    // character check there.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    QStringView local = at < 0 ? address : address.left(at);
    QByteArray out;
    for (QChar c : local) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || QStringView(u"<>,\"").contains(c))
            return {};
        out += char(c.unicode());
    }
    // Text without '@' comes back as the checked text itself, which is empty for empty input.
    if (at < 0)
        return out;
    const QByteArray domain = asciiDomain(address.mid(at + 1));
    // "@host" and "user@" are both refused, as is a domain urlHost cannot convert.
    if (out.isEmpty() || domain.isEmpty())
        return {};
    return out + '@' + domain;
}

QByteArray mailbox(const QString& name, const QByteArray& address)
{
    const QString n = singleLine(name).trimmed();
    if (n.isEmpty())
        return address;
    QByteArray phrase;
    // A name with non-ASCII characters or "=?" becomes encoded words; a plain name such as Doe, J.
    // becomes "Doe, J." in quotes.
    if (!isPrintableAscii(n) || n.contains(QLatin1String("=?"))) {
        phrase = encodedWords(n);
    } else {
        phrase = n.toLatin1();
        // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes
        // are not doubled again.
        phrase.replace('\\', "\\\\").replace('"', "\\\"");
        phrase = '"' + phrase + '"';
    }
    return phrase + " <" + address + '>';
}

QByteArray parameter(const char* name, QStringView value)
{
    const QString v = singleLine(value);
    if (isPrintableAscii(v)) {
        QByteArray quoted = v.toLatin1();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return QByteArray(name) + "=\"" + quoted + '"';
    }
    // Only letters, digits, -._~ and the listed characters stay as they are; a file name "ä.pdf"
    // becomes name*=UTF-8''%C3%A4.pdf.
    return QByteArray(name) + "*=UTF-8''" + v.toUtf8().toPercentEncoding("!#$&+^`{}|~");
}

QByteArray encodedWordParameter(const char* name, QStringView value)
{
    const QString v = singleLine(value);
    if (isPrintableAscii(v))
        return parameter(name, v);
    // A part's header line is written whole: the words stay on it.
    return QByteArray(name) + "=\"" + encodedWords(v).replace("\r\n ", " ") + '"';
}

QByteArray dateValue(const QDateTime& moment)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = moment.date();
    const QTime t = moment.time();
    // The offset is in whole minutes: -19800 seconds gives -330, written as -0530.
    const int offset = moment.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    // dayOfWeek runs from 1 (Monday) to 7, hence the -1 index into days.
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", days[d.dayOfWeek() - 1],
                             d.day(), months[d.month() - 1], d.year(), t.hour(), t.minute(),
                             t.second(), offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60)
        .toLatin1();
}

QByteArray messageId(const QByteArray& domain)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // 16 random bytes give the 32 hex digits.
    const QByteArray random = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    const QByteArray host = asciiDomain(QString::fromLatin1(domain));
    return '<' + random + '@' + (host.isEmpty() ? QByteArray("localhost") : host) + '>';
}

} // namespace platform::mailheader
