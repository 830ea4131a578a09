#pragma once
// The decisions that keep a mail account's password safe: how a connection to
// the SMTP server has to be secured, which host names may go into a URL, and
// that no error text repeats the password.
#include <QByteArray>
#include <QString>

namespace platform::smtpsecurity {

enum class TlsUse {
    Implicit,  // TLS from the first byte (port 465)
    Required,  // STARTTLS, and the connection fails when the server lacks it
    IfOffered, // STARTTLS whenever the server offers it
};

// 127.0.0.0/8, ::1 (also IPv4-mapped) and "localhost"; no name lookup.
bool isLoopbackHost(const QString& host);

// Implicit TLS on port 465 or when asked for. Otherwise STARTTLS whenever
// offered, and required when a password goes to a host that is not the loopback
// interface, so a server (or someone in between) that drops STARTTLS gets no
// password in the clear.
TlsUse tlsUse(const QString& host, int port, bool implicitTls, bool sendsPassword);

// The host as it goes into a URL: a name in its ASCII form, an IPv4 address,
// or an IPv6 address in brackets. Empty when it is none of these, so nothing
// else (a user, a path, another port) can be smuggled into the URL.
QByteArray urlHost(const QString& host);

// text with every occurrence of secret (also percent-encoded) replaced by
// "***".
QString redacted(QString text, const QString& secret);

} // namespace platform::smtpsecurity
