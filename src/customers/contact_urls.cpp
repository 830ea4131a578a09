#include "customers/contact_urls.h"

namespace customers {

QString DigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QUrl mailtoUrl(const QString& address)
{
    // Only '@' stays as it is; every other character outside the unreserved
    // set is encoded (UTF-8 first for non-ASCII).
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@"), QUrl::StrictMode);
}

QString dialString(const QString& field)
{
    const QString digits = DigitsOnly(field);
    if (digits.isEmpty())
        return digits;
    for (const QChar c : field) {
        if (c == QLatin1Char('+'))
            return QLatin1Char('+') + digits;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            break;
    }
    return digits;
}

QUrl telUrl(const QString& number)
{
    return QUrl::fromEncoded("tel:" + QUrl::toPercentEncoding(number, "+"), QUrl::StrictMode);
}

} // namespace customers
