#pragma once
// Turns a MailMessage into the bytes of an Internet message: the top-level
// headers, then a multipart/mixed body with UTF-8 quoted-printable text
// parts and base64 attachments, every line ended by CR LF. The SMTP client
// sends exactly these bytes, and a mail written to a file (.eml) is the
// same, so a file shows what a recipient gets.
#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace platform {

class MailMessage;

struct ComposedMail {
    QByteArray data;              // the whole message
    QByteArray envelopeFrom;
    QList<QByteArray> recipients; // envelope: To and Cc addresses
};

// Throws SmtpError when an address, a content type, a List-Unsubscribe
// address or an attachment cannot be used; nothing has been sent then.
// `now` is the Date header's moment.
ComposedMail composeMail(const MailMessage& message, const QDateTime& now = QDateTime::currentDateTime());

// Quoted-printable (RFC 2045) of text whose lines end with CR LF: the line
// ends stay, no encoded line is longer than 76 characters.
QByteArray quotedPrintable(QByteArrayView text);

} // namespace platform
