/*
 * Maps help contexts to HTML page names and finds a page on disk. helpFolderCandidates lists the
 * folders in search order, and findHelpPage joins each folder with the language folder and page
 * name, stopping at the first file that exists. helpTexts supplies the help window's strings.
 * Language 0 is German throughout; every other value is English.
 */
#include "app/help_pages.h"

#include "app/install_dirs.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/help.h"

#include <QDir>

namespace app {

QString helpPageName(int context)
{
    namespace hc = platform::helpcontext;
    switch (context) {
    case hc::Main: return QStringLiteral("main-window.html");
    case hc::CustomerList: return QStringLiteral("customer-list.html");
    case hc::MailWindow: return QStringLiteral("mail-window.html");
    case hc::RecipientList: return QStringLiteral("recipient-editor.html");
    case hc::CsvImport: return QStringLiteral("csv-import.html");
    case hc::Settings: return QStringLiteral("settings.html");
    case hc::AddressPrinting: return QStringLiteral("printing.html");
    case hc::MailingListBuilder: return QStringLiteral("mailing-list.html");
    case hc::RowDeletion: return QStringLiteral("delete-rows.html");
    // Any context without its own case falls back to the contents page.
    default: return QString::fromLatin1(kHelpContentsPage);
    }
}

QString helpLanguageFolder(int language)
{
    return language == 0 ? QStringLiteral("de") : QStringLiteral("en");
}

QStringList helpFolderCandidates()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("KTXCLIENT_HELP_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    // The program-relative folder is built from the running program's folder and cleaned so its
    // '..' segments resolve.
    folders << QDir::cleanPath(platform::folders::applicationFolder()
                               + QStringLiteral(KTX_HELP_DIR_FROM_PROGRAM))
            << QStringLiteral(KTX_HELP_DIR_INSTALLED);
    // The separators are added before duplicates are removed, so a folder given with and without a
    // trailing '/' counts once, e.g. an environment folder equal to the installed one.
    for (QString& folder : folders)
        folder = platform::folders::withSeparator(folder);
    folders.removeDuplicates();
    return folders;
}

HelpPage findHelpPage(const QString& pageName, int language)
{
    const QString relative = helpLanguageFolder(language) + QLatin1Char('/') + pageName;
    HelpPage page;
    for (const QString& folder : helpFolderCandidates()) {
        const QString candidate = folder + relative;
        // Only the first candidate is kept, so the missing-page message names the preferred place,
        // e.g. the environment folder when it is set.
        if (page.tried.isEmpty())
            page.tried = candidate;
        // When no folder has the file, path stays empty and found() is false.
        if (platform::fileExists(candidate)) {
            page.path = candidate;
            break;
        }
    }
    return page;
}

HelpPage findHelpPage(int context, int language)
{
    return findHelpPage(helpPageName(context), language);
}

} // namespace app

namespace app {

HelpTexts helpTexts(int language)
{
    const bool de = language == 0;
    HelpTexts x;
    x.caption = de ? QStringLiteral("Hilfe") : QStringLiteral("Help");
    x.back = de ? QStringLiteral("Zurück") : QStringLiteral("Back");
    x.forward = de ? QStringLiteral("Vor") : QStringLiteral("Forward");
    x.home = de ? QStringLiteral("Inhalt") : QStringLiteral("Contents");
    x.openInBrowser = de ? QStringLiteral("Im Browser öffnen") : QStringLiteral("Open in browser");
    x.pageName = de ? QStringLiteral("Hilfeseite") : QStringLiteral("Help page");
    x.pageMissing = de ? QStringLiteral("Die Hilfe ist nicht installiert. Diese Hilfeseite wurde nicht "
                                        "gefunden:\n")
                       : QStringLiteral("The help is not installed. This help page was not found:\n");
    return x;
}

} // namespace app
