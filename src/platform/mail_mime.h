#pragma once
// Turns a MailMessage into what goes out after DATA: the top-level headers
// and a multipart/mixed body with UTF-8 quoted-printable text parts and
// base64 attachments, every line ended by CR LF, plus the envelope.
//
// The message is handed to the transfer piece by piece (MailBody::read), the
// attachments read from their files as they go out, so that the sender knows
// the moment the whole message has been handed over: after it, the mail may
// have been accepted whatever happens to the connection. A mail written to a
// file (.eml) is read from the same MailBody, so a file shows exactly what a
// recipient gets.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace platform {

class MailMessage;

struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

// The bytes of one composed message: pieces of text, and attachments whose
// base64 lines are made from the file while they are read.
class MailBody {
public:
    MailBody() = default;
    MailBody(MailBody&&) noexcept = default;
    MailBody& operator=(MailBody&&) noexcept = default;

    void addText(const QByteArray& bytes);
    void addFileAsBase64(const QString& path);

    // Copies up to `size` bytes; 0 once the whole message has been read.
    // Throws SmtpError when an attachment cannot be read any more.
    size_t read(char* buffer, size_t size);
    // The whole message at once (for tests and small tools).
    QByteArray readAll();

private:
    struct Piece {
        QByteArray text;
        QString file; // base64 of this file instead of text
    };
    bool fillFromFile(const Piece& piece);

    QList<Piece> m_pieces;
    qsizetype m_index = 0;  // the piece being read
    QByteArray m_pending;   // bytes of that piece not handed out yet
    qsizetype m_offset = 0; // into m_pending
    std::unique_ptr<QFile> m_file; // the attachment being read
    bool m_started = false; // m_pending holds the current piece (or part of it)
};

struct ComposedMail {
    CurlSlist headers;    // Date, From, Sender, To, Cc, Subject, Message-ID, List-Unsubscribe
    CurlSlist recipients; // envelope: To and Cc addresses
    QByteArray envelopeFrom;
    MailBody body;        // the headers above, the MIME headers and the parts
};

// Throws SmtpError when an address, a content type, a List-Unsubscribe
// address or an attachment cannot be used; nothing has been sent then.
// `now` is the Date header's moment.
ComposedMail composeMail(const MailMessage& message, const QDateTime& now = QDateTime::currentDateTime());

// Quoted-printable (RFC 2045) of text whose lines end with CR LF: the line
// ends stay, no encoded line is longer than 76 characters, blanks at a line's
// end and a dot at its start are encoded.
QByteArray quotedPrintable(QByteArrayView text);

} // namespace platform
