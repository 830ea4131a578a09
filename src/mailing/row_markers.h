#pragma once
// What the sent column of a row says when its mail did not go out as it
// should: that row's own cause, once, in the window's language.
#include "platform/smtp_client.h"

#include <QDateTime>
#include <QString>

namespace mailing {

// A missing or refused address: the address text; a mail that went out
// without a reply: that its delivery is uncertain, with the server and the
// time; otherwise the server's reply (code and text) or, without one, what
// went wrong with the connection.
QString failureMarker(const platform::SmtpError& error, const QString& server, const QDateTime& when, int language);

// A text fit for one cell of a recipient list: no ';' (the separator) and
// no line break, and no longer than a reader of the list needs.
QString cellText(const QString& text);

} // namespace mailing
