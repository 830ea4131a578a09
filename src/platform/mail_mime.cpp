/*
 * composeMail checks the message, builds the top-level headers and the envelope recipients in curl
 * lists, and turns each part into headers plus content. assemble joins the parts into a MailBody
 * of text pieces and file pieces. MailBody::read then walks the pieces in order. It hands out text
 * as stored and encodes each attachment to base64 lines one block at a time through fillFromFile,
 * which keeps the open file. An unusable address, type, URI or attachment throws SmtpError before
 * any body byte exists.
 */
#include "platform/mail_mime.h"

#include "platform/mail_header_encoding.h"
#include "platform/mail_message.h"
#include "platform/smtp_client.h"

#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>

namespace platform {

namespace {

using namespace mailheader;

// Raw bytes per base64 line: 57 make 76 characters.
constexpr qint64 kBase64LineBytes = 57;
// 57 is a multiple of 3, so each full block encodes to exactly 1024 lines of 76 characters with no
// padding before the file's end.
constexpr qint64 kBase64ReadBytes = kBase64LineBytes * 1024;
constexpr qsizetype kMaxEncodedLine = 76;

void append(CurlSlist& list, const QByteArray& line)
{
    // curl_slist_append returns the list's head; on failure the old list is left as it was and
    // still owned.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw SmtpError(QStringLiteral("Out of memory while composing the mail."));
    (void)list.release();
    list.reset(grown);
}

QByteArray usableAddress(const MailAddress& a)
{
    const QByteArray address = checkedAddress(a.address);
    // An unusable From, Sender, To or Cc address is reported as a permanent failure at the
    // recipient stage.
    if (address.isEmpty())
        throw SmtpError(QStringLiteral("Invalid mail address \"%1\".").arg(singleLine(a.address)),
                        SmtpFailure::Permanent, SmtpStage::Recipient);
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
    // Parameters after ';' are dropped and the type lowercased: "Text/HTML; charset=x" gives
    // text/html, and a type without '/' throws.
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
        // The order matters. CRLF first becomes LF, then a lone CR becomes LF, then every LF
        // becomes CRLF, so "a\r\nb\rc" gives "a\r\nb\r\nc" with no doubled CR.
        bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        out += bytes + "\r\n";
    }
    return out;
}

// "=_" appears neither in quoted-printable nor in base64, so no part can
// hold a line that looks like the boundary.
QByteArray newBoundary()
{
    quint32 words[3];
    QRandomGenerator::system()->fillRange(words);
    // 12 random bytes give 24 hex digits after the fixed prefix, new for each message.
    return "=_ktx_" + QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// An address of the List-Unsubscribe header as written between its angle
// brackets: printable ASCII without blanks, quotes or brackets.
QByteArray unsubscribeUri(const QString& uri)
{
    // After the scheme, only printable ASCII is allowed, except space, double quote, < and >. URIs
    // over 900 characters are refused.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:[\\x21\\x23-\\x3b\\x3d\\x3f-\\x7e]+$"));
    if (uri.size() > 900 || !valid.match(uri).hasMatch())
        throw SmtpError(QStringLiteral("Invalid List-Unsubscribe address \"%1\".").arg(singleLine(uri)));
    return uri.toLatin1();
}

void addListUnsubscribe(CurlSlist& headers, const QStringList& uris)
{
    if (uris.isEmpty())
        return;
    QByteArray value;
    bool oneClick = false;
    for (const QString& uri : uris) {
        if (!value.isEmpty())
            value += ",\r\n ";
        value += '<' + unsubscribeUri(uri) + '>';
        // A single https: URI anywhere in the list is enough for the one-click header.
        oneClick = oneClick || uri.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    }
    append(headers, "List-Unsubscribe: " + value);
    if (oneClick)
        append(headers, "List-Unsubscribe-Post: List-Unsubscribe=One-Click");
}

struct PartText {
    QByteArray headers; // each line with its CRLF
    QByteArray content; // empty for an attachment, whose content is its file
    QString file;
};

PartText textPart(const QStringList& lines, const QString& contentType)
{
    // Any charset given in contentType is dropped by mediaType; the part always says UTF-8.
    return {"Content-Type: " + mediaType(contentType) + "; charset=UTF-8\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n",
            quotedPrintable(crlfText(lines)), QString()};
}

PartText attachmentPart(const MailAttachment& file)
{
    try {
        file.checkReadable(); // a folder would go out as an empty file
    } catch (const FileError& e) {
        // The file error's message is kept but thrown as SmtpError, the type composeMail reports.
        throw SmtpError(e.message());
    }
    // The type is chosen by QMimeDatabase from the stored file, not from the name the recipient
    // sees.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(file.storedPathName).name().toLatin1();
    // The name in both forms: RFC 2047 words for the mail programs that read
    // only the type's name, RFC 2231 in the disposition for the others.
    return {"Content-Type: " + type + "; " + encodedWordParameter("name", file.fileName) + "\r\n"
                "Content-Disposition: attachment; " + parameter("filename", file.fileName) + "\r\n"
                "Content-Transfer-Encoding: base64\r\n",
            QByteArray(), file.storedPathName};
}

// The message: top-level headers, then each part between boundary lines.
MailBody assemble(const curl_slist* headers, const QList<PartText>& parts)
{
    const QByteArray b = newBoundary();
    QByteArray text;
    // The top-level headers are copied from the curl list in order, each line given its CRLF.
    for (const curl_slist* h = headers; h; h = h->next)
        text += QByteArray(h->data) + "\r\n";
    text += "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    MailBody body;
    for (const PartText& part : parts) {
        text += "--" + b + "\r\n" + part.headers + "\r\n" + part.content;
        // At an attachment, the text so far becomes one piece and the file another. The text then
        // restarts empty, so the CRLF after the file begins the next piece.
        if (!part.file.isEmpty()) {
            body.addText(text);
            body.addFileAsBase64(part.file);
            text.clear();
        }
        // The line break before a boundary belongs to the boundary.
        text += "\r\n";
    }
    // The closing delimiter ends the multipart and goes out with the last text piece.
    text += "--" + b + "--\r\n";
    body.addText(text);
    return body;
}

} // namespace

QByteArray quotedPrintable(QByteArrayView text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // The reserve is only an estimate of the extra room escapes take.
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
        // Only a CR followed by LF is kept as a line end; a lone CR or LF is not literal and goes
        // out as =0D or =0A.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        // A blank is at a line's end when CRLF or the end of the text follows: "a \r\n" gives
        // "a=20\r\n".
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
            // Each escape is '=' and two uppercase hex digits, so byte 0xC3 gives =C3.
            const char escaped[3] = {'=', hex[c >> 4], hex[c & 15]};
            put(QByteArrayView(escaped, 3));
        }
    }
    return out;
}

void MailBody::addText(const QByteArray& bytes)
{
    // Empty text adds no piece, so a text piece never hands out zero bytes.
    if (!bytes.isEmpty())
        m_pieces.append({bytes, QString()});
}

void MailBody::addFileAsBase64(const QString& path)
{
    m_pieces.append({QByteArray(), path});
}

bool MailBody::fillFromFile(const Piece& piece)
{
    // The file opens on the first fill of its piece and stays open across read calls until it is
    // exhausted.
    if (!m_file) {
        m_file = std::make_unique<QFile>(piece.file);
        if (!m_file->open(QIODevice::ReadOnly))
            throw SmtpError(QStringLiteral("Cannot read the attachment \"%1\": %2")
                                .arg(singleLine(piece.file), m_file->errorString()));
    }
    // Whole lines only, so a short read must not end one early.
    QByteArray raw(kBase64ReadBytes, Qt::Uninitialized);
    qint64 got = 0;
    // Reading repeats until the block is full or the file ends.
    while (got < kBase64ReadBytes) {
        const qint64 n = m_file->read(raw.data() + got, kBase64ReadBytes - got);
        if (n < 0)
            throw SmtpError(QStringLiteral("Cannot read the attachment \"%1\": %2")
                                .arg(singleLine(piece.file), m_file->errorString()));
        if (n == 0)
            break;
        got += n;
    }
    raw.truncate(got);
    // At the end of the file, the file is closed and false returned, which makes read move on to
    // the next piece.
    if (raw.isEmpty()) {
        m_file.reset();
        return false;
    }
    // Lines of 76 characters; a line break before each but the file's first.
    const QByteArray encoded = raw.toBase64();
    // A position equal to this block's size means the block is the file's first, which starts
    // without a line break. Later blocks begin with CRLF after the previous block's full last
    // line.
    const bool first = m_file->pos() == raw.size();
    m_pending.clear();
    for (qsizetype i = 0; i < encoded.size(); i += kMaxEncodedLine) {
        if (i > 0 || !first)
            m_pending += "\r\n";
        m_pending += encoded.mid(i, kMaxEncodedLine);
    }
    m_offset = 0;
    return true;
}

size_t MailBody::read(char* buffer, size_t size)
{
    while (m_index < m_pieces.size()) {
        const Piece& piece = m_pieces[m_index];
        // Entering a piece loads its stored text. For a file piece that text is empty, so the
        // first fill happens straight away.
        if (!m_started) {
            m_started = true;
            m_pending = piece.text;
            m_offset = 0;
        }
        // A drained text piece, or a file piece whose file has ended, moves on to the next piece;
        // an empty attachment adds no bytes.
        if (m_offset == m_pending.size() && !(piece.file.isEmpty() ? false : fillFromFile(piece))) {
            ++m_index;
            m_started = false;
            m_pending.clear();
            continue;
        }
        // A call hands out only what is pending, so it never spans two pieces: size 100 with 40
        // pending returns 40.
        const size_t n = std::min(size, size_t(m_pending.size() - m_offset));
        std::memcpy(buffer, m_pending.constData() + m_offset, n);
        m_offset += qsizetype(n);
        return n;
    }
    return 0;
}

QByteArray MailBody::readAll()
{
    QByteArray all;
    char chunk[65536];
    // Reads repeat until read returns 0, which happens only after the last piece.
    while (const size_t n = read(chunk, sizeof chunk))
        all.append(chunk, qsizetype(n));
    return all;
}

ComposedMail composeMail(const MailMessage& message, const QDateTime& now)
{
    // The check is case-insensitive, so "Multipart/Mixed" is accepted.
    if (message.contentType.compare(QLatin1String("multipart/mixed"), Qt::CaseInsensitive) != 0)
        throw SmtpError(QStringLiteral("Unsupported message content type \"%1\".")
                            .arg(singleLine(message.contentType)));
    if (message.recipients.isEmpty())
        throw SmtpError(QStringLiteral("The mail has no recipient."), SmtpFailure::Permanent, SmtpStage::Recipient);

    ComposedMail mail;
    const QByteArray from = usableAddress(message.from);
    // A Sender header is written only when the sender differs from From in address (ignoring case)
    // or in name.
    const bool ownSender = !message.sender.isEmpty()
        && (message.sender.address.compare(message.from.address, Qt::CaseInsensitive) != 0
            || message.sender.name != message.from.name);
    mail.envelopeFrom = message.sender.isEmpty() ? from : usableAddress(message.sender);

    append(mail.headers, "Date: " + dateValue(now));
    append(mail.headers, "From: " + mailbox(message.from.name, from));
    if (ownSender)
        append(mail.headers, "Sender: " + mailbox(message.sender.name, mail.envelopeFrom));
    append(mail.headers, "To: " + addressHeader(message.recipients));
    if (!message.ccList.isEmpty())
        append(mail.headers, "Cc: " + addressHeader(message.ccList));
    append(mail.headers, "Subject: " + unstructured(message.subject));
    // The Message-ID's domain is the part of the From address after its last '@'.
    append(mail.headers, "Message-ID: " + messageId(from.mid(from.lastIndexOf('@') + 1)));
    addListUnsubscribe(mail.headers, message.listUnsubscribe);

    // All To and then Cc addresses are checked again and listed as envelope recipients in that
    // order.
    for (const MailAddressList* list : {&message.recipients, &message.ccList})
        for (const MailAddress& a : list->items())
            append(mail.recipients, usableAddress(a));

    QList<PartText> parts;
    if (!message.hasTextParts())
        parts.append(textPart(message.body, QStringLiteral("text/plain")));
    // Parts keep their list order, after the body's text/plain part when there is one.
    for (const MailPart& part : message.messageParts) {
        if (const auto* text = std::get_if<MailTextPart>(&part))
            parts.append(textPart(text->body, text->contentType));
        else
            parts.append(attachmentPart(std::get<MailAttachment>(part)));
    }
    // assemble copies the finished header list into the body, so it must run after every header is
    // appended; a header added later would not reach the body.
    mail.body = assemble(mail.headers.get(), parts);
    return mail;
}

} // namespace platform
