#include "platform/mail_mime.h"

#include "platform/mail_header_encoding.h"
#include "platform/mail_message.h"
#include "platform/smtp_client.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace platform {

namespace {

using namespace mailheader;

void append(CurlSlist& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw SmtpError(QStringLiteral("Out of memory while composing the mail."));
    (void)list.release();
    list.reset(grown);
}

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

void check(CURLcode code, const QString& what)
{
    if (code != CURLE_OK)
        throw SmtpError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(curl_easy_strerror(code))));
}

void addTextPart(curl_mime* mime, const QStringList& lines, const QString& contentType)
{
    curl_mimepart* part = curl_mime_addpart(mime);
    const QByteArray data = crlfText(lines);
    const QString what = QStringLiteral("Cannot compose the mail");
    check(curl_mime_data(part, data.constData(), size_t(data.size())), what);
    check(curl_mime_type(part, (mediaType(contentType) + "; charset=UTF-8").constData()), what);
    check(curl_mime_encoder(part, "quoted-printable"), what);
}

void addAttachment(curl_mime* mime, const MailAttachment& file)
{
    const QString what = QStringLiteral("Cannot attach \"%1\"").arg(singleLine(file.storedPathName));
    try {
        file.checkReadable(); // curl would send a folder as an empty file
    } catch (const FileError& e) {
        throw SmtpError(e.message());
    }
    curl_mimepart* part = curl_mime_addpart(mime);
    check(curl_mime_filedata(part, QFile::encodeName(file.storedPathName).constData()), what);
    // curl would write the name into the headers unencoded; we write them.
    check(curl_mime_filename(part, nullptr), what);
    const QByteArray type = QMimeDatabase().mimeTypeForFile(file.storedPathName).name().toLatin1();
    // The name in both forms: RFC 2047 words for the mail programs that read
    // only the type's name, RFC 2231 in the disposition for the others.
    check(curl_mime_type(part, (type + "; " + encodedWordParameter("name", file.fileName)).constData()), what);
    check(curl_mime_encoder(part, "base64"), what);
    CurlSlist headers;
    append(headers, "Content-Disposition: attachment; " + parameter("filename", file.fileName));
    check(curl_mime_headers(part, headers.get(), 1), what);
    (void)headers.release();
}

} // namespace

ComposedMail composeMail(CURL* curl, const MailMessage& message)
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

    append(mail.headers, "Date: " + dateValue(QDateTime::currentDateTime()));
    append(mail.headers, "From: " + mailbox(message.from.name, from));
    if (ownSender)
        append(mail.headers, "Sender: " + mailbox(message.sender.name, mail.envelopeFrom));
    append(mail.headers, "To: " + addressHeader(message.recipients));
    if (!message.ccList.isEmpty())
        append(mail.headers, "Cc: " + addressHeader(message.ccList));
    append(mail.headers, "Subject: " + unstructured(message.subject));
    append(mail.headers, "Message-ID: " + messageId(from.mid(from.lastIndexOf('@') + 1)));

    for (const MailAddressList* list : {&message.recipients, &message.ccList})
        for (const MailAddress& a : list->items())
            append(mail.recipients, usableAddress(a));

    mail.mime.reset(curl_mime_init(curl));
    if (!message.hasTextParts())
        addTextPart(mail.mime.get(), message.body, QStringLiteral("text/plain"));
    for (const MailPart& part : message.messageParts) {
        if (const auto* text = std::get_if<MailTextPart>(&part))
            addTextPart(mail.mime.get(), text->body, text->contentType);
        else
            addAttachment(mail.mime.get(), std::get<MailAttachment>(part));
    }
    return mail;
}

} // namespace platform
