/*
 * Turns the Mail/ListUnsubscribe setting into unsubscribe URIs and puts them into a message.
 * fromSetting parses the setting once into m_off and m_entries. For each mail, addressesFor builds
 * the URIs from the sender and recipient; headerFor hands them to the header unless the setting is
 * off, and placeholderFor picks one for "$Unsubscribe". applyListUnsubscribe runs both on a
 * message whose sender and recipients are already set.
 */
#include "mailing/list_unsubscribe.h"

#include "common/app_config.h"
#include "platform/mail_message.h"

#include <QRegularExpression>
#include <QUrl>

#include <variant>

namespace mailing {

namespace {

const QString kMailto = QStringLiteral("mailto:");
const QString kHttps = QStringLiteral("https://");

bool startsWith(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// What a header may carry between its angle brackets: characters outside
// printable ASCII, blanks, quotes and brackets percent-encoded.
QString uriSafe(const QString& uri)
{
    QString out;
    // Encodes by UTF-8 byte: a blank becomes "%20", and "ä" becomes "%C3%A4". '%' is left alone,
    // so sequences that are already encoded pass unchanged.
    for (const char byte : uri.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>')
            out += QLatin1Char('%') + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += QLatin1Char(char(c));
    }
    return out;
}

} // namespace

ListUnsubscribe ListUnsubscribe::fromSetting(const QString& setting)
{
    ListUnsubscribe s;
    const QString text = setting.trimmed();
    static const QStringList offWords = {QStringLiteral("off"), QStringLiteral("none"), QStringLiteral("no"),
                                         QStringLiteral("false"), QStringLiteral("0")};
    // Only the whole trimmed setting is compared. "OFF" turns the header off, but in "off, a@b"
    // the word "off" is just an entry that gets dropped.
    if (offWords.contains(text, Qt::CaseInsensitive)) {
        s.m_off = true;
        return s;
    }
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) {
        // "a@b" becomes "mailto:a@b". An entry with a colon but neither prefix, or one without
        // '@', is dropped.
        if (startsWith(entry, kMailto) || startsWith(entry, kHttps))
            s.m_entries.append(entry);
        else if (entry.contains(QLatin1Char('@')) && !entry.contains(QLatin1Char(':')))
            s.m_entries.append(kMailto + entry);
    }
    return s;
}

ListUnsubscribe ListUnsubscribe::fromProgramSettings()
{
    return fromSetting(common::config::mailListUnsubscribe());
}

QStringList ListUnsubscribe::addressesFor(const QString& sender, const QString& recipient) const
{
    // Also reached when every entry was dropped. A blank sender then gives no address at all.
    if (m_entries.isEmpty()) {
        if (sender.trimmed().isEmpty())
            return {};
        return {uriSafe(kMailto + sender.trimmed() + QStringLiteral("?subject=unsubscribe"))};
    }
    // For "a+b@x" this gives "a%2Bb%40x". uriSafe keeps it as it is.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(recipient.trimmed()));
    QStringList out;
    // The entry is taken by value, so the replace never changes m_entries.
    for (QString entry : m_entries)
        out.append(uriSafe(entry.replace(QLatin1String("$Email"), encoded, Qt::CaseInsensitive)));
    return out;
}

QStringList ListUnsubscribe::headerFor(const QString& sender, const QString& recipient) const
{
    return m_off ? QStringList() : addressesFor(sender, recipient);
}

QString ListUnsubscribe::placeholderFor(const QString& sender, const QString& recipient) const
{
    // A default-constructed object has no entries, so with the header off the text still gets the
    // sender default.
    const QStringList addresses = m_off ? ListUnsubscribe().addressesFor(sender, recipient)
                                        : addressesFor(sender, recipient);
    for (const QString& a : addresses)
        if (startsWith(a, kHttps))
            return a;
    // With no addresses this is empty, and "$Unsubscribe" then disappears from the text.
    return addresses.value(0);
}

QStringList replaceUnsubscribePlaceholder(QStringList lines, const QString& address)
{
    for (QString& line : lines)
        line.replace(QLatin1String("$Unsubscribe"), address, Qt::CaseInsensitive);
    return lines;
}

void applyListUnsubscribe(platform::MailMessage& message, const ListUnsubscribe& setting)
{
    const QString sender = message.from.address;
    // Only the first recipient fills "$Email".
    const QString recipient = message.recipients.isEmpty() ? QString() : message.recipients.items().first().address;
    message.listUnsubscribe = setting.headerFor(sender, recipient);
    const QString address = setting.placeholderFor(sender, recipient);
    message.body = replaceUnsubscribePlaceholder(message.body, address);
    for (platform::MailPart& part : message.messageParts)
        if (auto* text = std::get_if<platform::MailTextPart>(&part))
            text->body = replaceUnsubscribePlaceholder(text->body, address);
}

} // namespace mailing
