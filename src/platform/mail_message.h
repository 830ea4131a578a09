#pragma once
// A mail as the dispatcher fills it before handing it to SmtpClient::send:
// addresses, subject, body lines and the parts (text parts and attached
// files). Composition into MIME happens in the client; nothing here touches
// the network.
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace platform {

// One address with an optional display name.
struct MailAddress {
    QString name;
    QString address;

    // Takes "a@b", "<a@b>", "Name <a@b>" or "\"Doe, J.\" <a@b>"; text()
    // gives the same forms back. Both parts come out trimmed.
    void setText(const QString& text);
    QString text() const;
    bool isEmpty() const { return address.isEmpty(); }
};

class MailAddressList {
public:
    // Comma-separated addresses as MailAddress::setText takes them; a comma
    // inside double quotes belongs to a name. Empty items are skipped.
    void setEmailAddresses(const QString& text);
    QString emailAddresses() const; // ", "-joined text() of the items

    void add(const MailAddress& address) { m_items.append(address); }
    void clear() { m_items.clear(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype count() const { return m_items.size(); }
    const QList<MailAddress>& items() const { return m_items; }

private:
    QList<MailAddress> m_items;
};

// A text part. contentType is the bare media type ("text/html"); the part is
// always sent as UTF-8 and says so.
struct MailTextPart {
    QStringList body;
    QString contentType = QStringLiteral("text/plain");
};

// A file sent as a base64 attachment, read from storedPathName when the mail
// is sent. fileName is the name the recipient sees.
struct MailAttachment {
    MailAttachment() = default;
    explicit MailAttachment(const QString& path); // fileName = name without folder

    // Opens the file for reading and closes it again, so an unreadable file
    // fails before anything is sent. Throws FileError.
    void checkReadable() const;

    QString storedPathName;
    QString fileName;
};

using MailPart = std::variant<MailTextPart, MailAttachment>;

class MailMessage {
public:
    // Back to a fresh message: no addresses, subject, body or parts.
    void clear();

    bool hasTextParts() const;

    MailAddress from;
    MailAddress sender; // envelope sender and Sender header when it differs from From
    MailAddressList recipients;
    MailAddressList ccList;
    QString subject;
    // The message text. It is sent as the first (text/plain) part only when
    // messageParts holds no text part; otherwise the text parts carry it.
    QStringList body;
    QString contentType = QStringLiteral("multipart/mixed"); // the only kind composed
    QList<MailPart> messageParts;
    // Where the recipient can unsubscribe (mailto: and https: URIs): the
    // List-Unsubscribe header (RFC 2369); with an https: URI also
    // List-Unsubscribe-Post for one click (RFC 8058). Empty: neither.
    QStringList listUnsubscribe;
};

} // namespace platform
