#include "platform/mail_mime.h"

#include "platform/atomic_file.h"
#include "platform/mail_header_encoding.h"
#include "platform/mail_message.h"
#include "platform/smtp_client.h"

#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace platform {

namespace {

using namespace mailheader;

constexpr qsizetype kMaxEncodedLine = 76;

QByteArray usableAddress(const MailAddress& a)
{
    const QByteArray address = checkedAddress(a.address);
    if (address.isEmpty())
        throw SmtpError(QStringLiteral("Invalid mail address \"%1\".").arg(singleLine(a.address)));
    return address;
}

QByteArray addressHeader(const MailAddressList& list)
{
    QByteArray value;
    for (const MailAddress& a : list.items()) {
        if (!value.isEmpty())
            value += ",\r\n ";
        value += mailbox(a.name, usableAddress(a));
    }
    return value;
}

// The bare media type of a content type ("text/html; charset=x" -> "text/html").
QByteArray mediaType(const QString& contentType)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (!valid.match(type).hasMatch())
        throw SmtpError(QStringLiteral("Invalid content type \"%1\".").arg(singleLine(contentType)));
    return type.toLatin1();
}

// Each line ends with CRLF; a line break inside a line becomes one as well.
QByteArray crlfText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        QByteArray bytes = line.toUtf8();
        bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        out += bytes + "\r\n";
    }
    return out;
}

// An address of the List-Unsubscribe header as written between its angle
// brackets: printable ASCII without blanks, quotes or brackets.
QByteArray unsubscribeUri(const QString& uri)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:[\\x21\\x23-\\x3b\\x3d\\x3f-\\x7e]+$"));
    if (uri.size() > 900 || !valid.match(uri).hasMatch())
        throw SmtpError(QStringLiteral("Invalid List-Unsubscribe address \"%1\".").arg(singleLine(uri)));
    return uri.toLatin1();
}

void addListUnsubscribe(QByteArray& headers, const QStringList& uris)
{
    if (uris.isEmpty())
        return;
    QByteArray value;
    bool oneClick = false;
    for (const QString& uri : uris) {
        if (!value.isEmpty())
            value += ",\r\n ";
        value += '<' + unsubscribeUri(uri) + '>';
        oneClick = oneClick || uri.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    }
    headers += "List-Unsubscribe: " + value + "\r\n";
    if (oneClick)
        headers += "List-Unsubscribe-Post: List-Unsubscribe=One-Click\r\n";
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / kMaxEncodedLine * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += kMaxEncodedLine)
        out += encoded.mid(i, kMaxEncodedLine) + "\r\n";
    return out;
}

void addTextPart(QByteArray& out, const QByteArray& boundary, const QStringList& lines, const QString& contentType)
{
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + mediaType(contentType) + "; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += quotedPrintable(crlfText(lines));
    out += "\r\n"; // belongs to the next boundary line, not to the text
}

void addAttachment(QByteArray& out, const QByteArray& boundary, const MailAttachment& file)
{
    QByteArray bytes;
    try {
        file.checkReadable(); // a folder opens but does not read
        bytes = readWholeFile(file.storedPathName);
    } catch (const FileError& e) {
        throw SmtpError(e.message());
    }
    const QByteArray type = QMimeDatabase().mimeTypeForFile(file.storedPathName).name().toLatin1();
    out += "--" + boundary + "\r\n";
    // The name in both forms: RFC 2047 words for the mail programs that read
    // only the type's name, RFC 2231 in the disposition for the others.
    out += "Content-Type: " + type + "; " + encodedWordParameter("name", file.fileName) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; " + parameter("filename", file.fileName) + "\r\n\r\n";
    out += base64Lines(bytes);
    out += "\r\n";
}

// "=_" appears neither in quoted-printable nor in base64, so no part can
// hold a line that looks like the boundary.
QByteArray newBoundary()
{
    quint32 words[3];
    QRandomGenerator::system()->fillRange(words);
    return "=_ktx_" + QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

} // namespace

QByteArray quotedPrintable(QByteArrayView text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype lineLength = 0;
    auto put = [&](QByteArrayView token) {
        // A soft line break keeps each line at 76 characters, its '=' included.
        if (lineLength + token.size() > kMaxEncodedLine - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += token;
        lineLength += token.size();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        const bool lineEndsHere = i + 1 == text.size() || (text[i + 1] == '\r' && i + 2 < text.size()
                                                           && text[i + 2] == '\n');
        // Blanks at a line's end would be lost on the way; a dot alone at a
        // line's start means the end of the mail to some servers.
        const bool literal = (c >= 33 && c <= 126 && c != '=' && !(c == '.' && lineLength == 0))
            || ((c == ' ' || c == '\t') && !lineEndsHere);
        if (literal) {
            const char one = char(c);
            put(QByteArrayView(&one, 1));
        } else {
            const char escaped[3] = {'=', hex[c >> 4], hex[c & 15]};
            put(QByteArrayView(escaped, 3));
        }
    }
    return out;
}

ComposedMail composeMail(const MailMessage& message, const QDateTime& now)
{
    if (message.contentType.compare(QLatin1String("multipart/mixed"), Qt::CaseInsensitive) != 0)
        throw SmtpError(QStringLiteral("Unsupported message content type \"%1\".")
                            .arg(singleLine(message.contentType)));
    if (message.recipients.isEmpty())
        throw SmtpError(QStringLiteral("The mail has no recipient."));

    ComposedMail mail;
    const QByteArray from = usableAddress(message.from);
    const bool ownSender = !message.sender.isEmpty()
        && (message.sender.address.compare(message.from.address, Qt::CaseInsensitive) != 0
            || message.sender.name != message.from.name);
    mail.envelopeFrom = message.sender.isEmpty() ? from : usableAddress(message.sender);
    for (const MailAddressList* list : {&message.recipients, &message.ccList})
        for (const MailAddress& a : list->items())
            mail.recipients.append(usableAddress(a));

    const QByteArray boundary = newBoundary();
    QByteArray& out = mail.data;
    out += "Date: " + dateValue(now) + "\r\n";
    out += "From: " + mailbox(message.from.name, from) + "\r\n";
    if (ownSender)
        out += "Sender: " + mailbox(message.sender.name, mail.envelopeFrom) + "\r\n";
    out += "To: " + addressHeader(message.recipients) + "\r\n";
    if (!message.ccList.isEmpty())
        out += "Cc: " + addressHeader(message.ccList) + "\r\n";
    out += "Subject: " + unstructured(message.subject) + "\r\n";
    out += "Message-ID: " + messageId(from.mid(from.lastIndexOf('@') + 1)) + "\r\n";
    addListUnsubscribe(out, message.listUnsubscribe);
    out += "Mime-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    if (!message.hasTextParts())
        addTextPart(out, boundary, message.body, QStringLiteral("text/plain"));
    for (const MailPart& part : message.messageParts) {
        if (const auto* text = std::get_if<MailTextPart>(&part))
            addTextPart(out, boundary, text->body, text->contentType);
        else
            addAttachment(out, boundary, std::get<MailAttachment>(part));
    }
    out += "--" + boundary + "--\r\n";
    return mail;
}

} // namespace platform
