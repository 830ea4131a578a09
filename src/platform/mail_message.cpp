/*
 * Parses and prints mail addresses and address lists, probes attachments and resets messages.
 * setEmailAddresses splits text at commas outside quotes and hands each item to
 * MailAddress::setText, which separates display name from address. text() and emailAddresses()
 * write them back, quoting names that hold special characters. checkReadable opens an attachment
 * and reads one byte, so an unreadable file fails before sending.
 */
#include "platform/mail_message.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

static QString unquote(const QString& name)
{
    // Only text wrapped in double quotes is unescaped; anything else, including a single quote
    // character, comes back unchanged.
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString out;
    for (qsizetype i = 1; i + 1 < name.size(); ++i) {
        // A backslash is dropped and the character after it kept, except when that character is
        // the closing quote.
        if (name[i] == QLatin1Char('\\') && i + 2 < name.size())
            ++i;
        out += name[i];
    }
    return out;
}

void MailAddress::setText(const QString& text)
{
    const QString t = text.trimmed();
    // The last '<' is used, so a '<' inside the name stays there. With "Ann <a@b>", the name is
    // Ann and the address a@b, with both brackets stripped.
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && t.endsWith(QLatin1Char('>'))) {
        name = unquote(t.left(open).trimmed()).trimmed();
        address = t.mid(open + 1, t.size() - open - 2).trimmed();
    } else {
        name.clear();
        address = t;
    }
}

QString MailAddress::text() const
{
    if (name.isEmpty())
        return address;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool quote = false;
    // Any special character makes the name quoted, even a dot as in J. Doe.
    for (QChar c : name)
        quote = quote || specials.contains(c);
    if (!quote)
        return name + QStringLiteral(" <") + address + QLatin1Char('>');
    QString escaped = name;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QStringLiteral("\" <") + address + QLatin1Char('>');
}

void MailAddressList::setEmailAddresses(const QString& text)
{
    m_items.clear();
    QString item;
    bool quoted = false;
    auto flush = [&] {
        MailAddress a;
        a.setText(item);
        if (!a.isEmpty())
            m_items.append(a);
        item.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes, a backslash and the character after it are copied as a pair, so an
        // escaped quote does not end the quoted run.
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            item += c;
            item += text[++i];
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // An unbalanced quote makes every later comma part of the same item.
        if (c == QLatin1Char(',') && !quoted)
            flush();
        else
            item += c;
    }
    // The final item is flushed too; items without an address, such as those from ",,", are
    // dropped inside flush.
    flush();
}

QString MailAddressList::emailAddresses() const
{
    QStringList parts;
    for (const MailAddress& a : m_items)
        parts.append(a.text());
    return parts.join(QStringLiteral(", "));
}

MailAttachment::MailAttachment(const QString& path)
    : storedPathName(path), fileName(QFileInfo(path).fileName())
{
}

void MailAttachment::checkReadable() const
{
    const int fd = ::open(QFile::encodeName(storedPathName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::openFailed(storedPathName, errno);
    char probe;
    const ssize_t n = ::read(fd, &probe, 1); // a folder opens but does not read
    // errno is saved before close, which may change it.
    const int err = errno;
    ::close(fd);
    // A read of 0 bytes, from an empty file, passes; only a read error fails.
    if (n < 0)
        throw FileError::readFailed(storedPathName, err);
}

void MailMessage::clear()
{
    *this = MailMessage();
}

bool MailMessage::hasTextParts() const
{
    for (const MailPart& p : messageParts)
        if (std::holds_alternative<MailTextPart>(p))
            return true;
    return false;
}

} // namespace platform
