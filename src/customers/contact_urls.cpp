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

QUrl telUrl(const QString& digits)
{
    return QUrl::fromEncoded("tel:" + QUrl::toPercentEncoding(digits), QUrl::StrictMode);
}

} // namespace customers
