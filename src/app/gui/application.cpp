#include "app/gui/application.h"

#include "app/build_version.h"
#include "app/gui/kunde.h"
#include "app/gui/quit_on_signal.h"
#include "listing/gui/liste_window.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/select_window.h"
#include "platform/app_folders.h"
#include "platform/gui/qt_desktop.h"
#include "platform/gui/qt_dialogs.h"

#include <QApplication>
#include <QCommandLineParser>

namespace app {

namespace {

void parseCommandLine(const QApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Customer address book with a bulk e-mail sender.\n\n"
        "Files: the customer data live in <user folder>/ktxcstdat/, the mail settings in\n"
        "<common folder>/amdata/. The user folder is $XDG_DATA_HOME (~/.local/share);\n"
        "the common folder is /var/lib/ktxclient/ where it exists and is writable, else\n"
        "the user folder. The environment variables KTXCLIENT_USER_DIR and\n"
        "KTXCLIENT_COMMON_DIR replace them too; the options below win.\n\n"
        "ktxclient [--user-dir DIR] [--common-dir DIR] --send-mailing [LIST] sends the\n"
        "mailing list LIST (default: sendlist.csv) without a window and quits."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("user-dir"),
                      QStringLiteral("Use <dir> as the per-user folder (e.g. a shared drive)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("common-dir"),
                      QStringLiteral("Use <dir> as the all-users folder."), QStringLiteral("dir")});
    parser.process(application);
    platform::folders::applyCommandLine(QApplication::arguments());
}

} // namespace

int runApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(KTX_APP_NAME));
    QApplication::setApplicationVersion(QStringLiteral(KTX_VERSION_STRING));
    parseCommandLine(application);

    platform::QtDialogs dialogs;
    platform::setDialogService(&dialogs);
    platform::QtDesktop desktop;
    platform::setDesktopService(&desktop);

    // The windows in their fixed order; every window but the main one stays
    // hidden until it is opened.
    TFormKunde formKunde;
    mailing::TFormSelect formSelect(&formKunde);
    mailing::TFormNewMail formNewMail;
    listing::TFormListe formListe(&formKunde);
    formKunde.FormSelect = &formSelect;
    formKunde.FormNewMail = &formNewMail;
    formKunde.FormListe = &formListe;
    // While a mailing runs (a scheduled one too, with the mail window closed)
    // neither the mail window nor the list builder may be opened.
    QObject::connect(&formNewMail, &mailing::TFormNewMail::RunActiveChanged, &formKunde,
                     &TFormKunde::MailRunActiveChanged);

    closeOnTerminationSignals(&formKunde);
    formKunde.show();
    const int rc = application.exec();
    platform::setDesktopService(nullptr);
    platform::setDialogService(nullptr);
    return rc;
}

} // namespace app
