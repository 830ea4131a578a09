#include "app/gui/application.h"

#include "app/build_version.h"
#include "app/gui/about_box.h"
#include "app/gui/app_icon.h"
#include "app/gui/help_window.h"
#include "app/gui/kunde.h"
#include "app/install_dirs.h"
#include "app/gui/quit_on_signal.h"
#include "listing/gui/form_druck.h"
#include "mailing/gui/new_mail_window.h"
#include "platform/app_folders.h"
#include "platform/gui/qt_desktop.h"
#include "platform/gui/qt_dialogs.h"
#include "settings/gui/form_config.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QToolButton>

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
        "mailing list LIST (default: sendlist.csv) without a window and quits.\n\n"
        "ktxclient --print-addresses FILE.pdf [--from N] [--to M] [--layout de|uk|us]\n"
        "prints the customers' address blocks, and ktxclient --print-list FILE.pdf\n"
        "[--language de|en] the customer list, into a PDF file without a window."));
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
    QApplication::setDesktopFileName(QStringLiteral(KTX_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
    parseCommandLine(application);

    platform::QtDialogs dialogs;
    platform::setDialogService(&dialogs);
    platform::QtDesktop desktop;
    platform::setDesktopService(&desktop);
    HelpViewer help;
    platform::setHelpService(&help);

    // The windows in their fixed order; every window but the main one stays
    // hidden until it is opened.
    TFormKunde formKunde;
    settings::TFormConfig formConfig(&formKunde);
    formKunde.FormConfig = &formConfig;
    TAboutBox aboutBox(&formKunde);
    formKunde.AboutBox = &aboutBox;
    mailing::TFormNewMail formNewMail;
    formKunde.FormNewMail = &formNewMail;
    listing::TFormDruck formDruck(&formKunde);
    formKunde.FormDruck = &formDruck;
    // While a mailing runs (a scheduled one too, with the mail window closed)
    // the mail window must not be opened anew.
    QObject::connect(&formNewMail, &mailing::TFormNewMail::RunActiveChanged, formKunde.Button10,
                     [button = formKunde.Button10](bool active) { button->setEnabled(!active); });

    closeOnTerminationSignals(&formKunde);
    formKunde.show();
    const int rc = application.exec();
    platform::setHelpService(nullptr);
    platform::setDesktopService(nullptr);
    platform::setDialogService(nullptr);
    return rc;
}

} // namespace app
