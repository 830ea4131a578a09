#pragma once
// Where the recipient of a mail unsubscribes: the addresses of each mail's
// List-Unsubscribe header, and the address the placeholder "$Unsubscribe"
// of a message text stands for. Both come from the program setting
// Mail/ListUnsubscribe:
//
//   not set          mailto:<sender>?subject=unsubscribe
//   mailto: and/or https: addresses, separated by a comma or a blank; a
//                    plain address counts as mailto:. "$Email" (any case)
//                    in them becomes the recipient's address, percent-
//                    encoded. Entries of another kind are ignored; with none
//                    left, the default holds.
//   off (or none, no, false, 0)   no header
//
// "$Unsubscribe" stands for the https: address when there is one, else the
// mailto: one; with the header off, for the default.
#include <QString>
#include <QStringList>

namespace platform {
class MailMessage;
}

namespace mailing {

class ListUnsubscribe {
public:
    static ListUnsubscribe fromSetting(const QString& setting);
    static ListUnsubscribe fromProgramSettings();

    bool enabled() const { return !m_off; }
    // The header's addresses for a mail from `sender` to `recipient`; empty
    // when off or without a sender.
    QStringList headerFor(const QString& sender, const QString& recipient) const;
    QString placeholderFor(const QString& sender, const QString& recipient) const;

private:
    QStringList addressesFor(const QString& sender, const QString& recipient) const;

    bool m_off = false;
    QStringList m_entries; // as set; empty: the default
};

// Every "$Unsubscribe" (any case) becomes `address`.
QStringList replaceUnsubscribePlaceholder(QStringList lines, const QString& address);

// Gives a message with its sender and recipient set the header's addresses
// and fills "$Unsubscribe" in its body and text parts.
void applyListUnsubscribe(platform::MailMessage& message, const ListUnsubscribe& setting);

} // namespace mailing
