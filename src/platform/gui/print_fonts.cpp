#include "platform/gui/print_fonts.h"

#include <QFontDatabase>

namespace platform {

namespace {

QString firstInstalled(const char* wanted, const char* standIn)
{
    const QString family = QLatin1String(wanted);
    if (QFontDatabase::hasFamily(family))
        return family;
    if (QFontDatabase::hasFamily(QLatin1String(standIn)))
        return QLatin1String(standIn);
    return family; // the font configuration's own substitute
}

} // namespace

QString printFontFamily(FontFamily family)
{
    // Function-local statics, so the font database is asked only on first use.
    static const QString sans = firstInstalled("Arial", "Liberation Sans");
    static const QString serif = firstInstalled("Times New Roman", "Liberation Serif");
    return family == FontFamily::Serif ? serif : sans;
}

QFont printQFont(const PrintFont& font)
{
    QFont f(printFontFamily(font.family));
    f.setStyleHint(font.family == FontFamily::Serif ? QFont::Serif : QFont::SansSerif);
    f.setPointSize(font.pointSize);
    f.setBold(font.bold);
    return f;
}

} // namespace platform
