/*
 * Decides how an SMTP connection is secured and which host strings may enter a URL, and removes a
 * password from text. Host strings go through withoutBrackets first, so "[::1]" and "::1" are
 * judged alike. Loopback detection parses literal addresses with inet_pton and never resolves
 * names, and tlsUse builds on that test.
 */
#include "platform/smtp_security.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cctype>

namespace platform::smtpsecurity {

namespace {

// Trims whitespace and drops one pair of enclosing brackets, e.g. " [::1] " becomes "::1"; a lone
// bracket stays.
QString withoutBrackets(const QString& host)
{
    const QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        return h.mid(1, h.size() - 2);
    return h;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    const QString h = withoutBrackets(host);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || h.compare(QLatin1String("localhost."), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray a = h.toLatin1();
    in_addr v4;
    if (inet_pton(AF_INET, a.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6;
    if (inet_pton(AF_INET6, a.constData(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        // An IPv4-mapped address ::ffff:a.b.c.d keeps its IPv4 part in the last four bytes, so
        // byte 12 is the first octet.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

TlsUse tlsUse(const QString& host, int port, bool implicitTls, bool sendsPassword)
{
    // Port 465 wins over every other argument, even without a password or on loopback.
    if (implicitTls || port == 465)
        return TlsUse::Implicit;
    if (sendsPassword && !isLoopbackHost(host))
        return TlsUse::Required;
    return TlsUse::IfOffered;
}

QByteArray urlHost(const QString& host)
{
    const QString h = withoutBrackets(host);
    if (h.isEmpty())
        return {};
    in6_addr v6;
    // Only an IPv6 literal may contain a colon; anything with one that inet_pton rejects yields
    // empty and is never treated as a name.
    if (h.contains(QLatin1Char(':')))
        return inet_pton(AF_INET6, h.toLatin1().constData(), &v6) == 1 ? '[' + h.toLatin1() + ']'
                                                                       : QByteArray();
    const QByteArray ace = QUrl::toAce(h);
    // The loop below admits only letters, digits, '-', '.' and '_', so no '@', '/' or ':' reaches
    // the URL.
    if (ace.isEmpty() || ace.startsWith('-') || ace.startsWith('.'))
        return {};
    for (char c : ace)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
            return {};
    return ace;
}

QString redacted(QString text, const QString& secret)
{
    if (secret.isEmpty())
        return text;
    const QString hidden = QStringLiteral("***");
    text.replace(secret, hidden);
    // The secret may also appear percent-encoded, as it does inside a URL quoted in the text.
    text.replace(QString::fromLatin1(secret.toUtf8().toPercentEncoding()), hidden);
    return text;
}

} // namespace platform::smtpsecurity
