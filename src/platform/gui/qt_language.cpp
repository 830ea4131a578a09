#include "platform/gui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

int g_language = 1;
bool g_installed = false;

// Lives as long as the application object, which owns it.
QTranslator* germanQt()
{
    static QTranslator* translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        // Without the file the translator stays empty and Qt's texts English.
        (void)t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return t;
    }();
    return translator;
}

} // namespace

void setQtLanguage(int uiLanguage)
{
    const int language = uiLanguage == 0 ? 0 : 1;
    if (!QCoreApplication::instance())
        return;
    QTranslator* german = germanQt();
    const bool wanted = language == 0 && !german->isEmpty();
    if (wanted != g_installed) {
        if (wanted)
            QCoreApplication::installTranslator(german);
        else
            QCoreApplication::removeTranslator(german);
        g_installed = wanted;
    }
    g_language = language;
}

int qtLanguage()
{
    return g_language;
}

} // namespace platform
