/*
 * Starts the windowed program. --help and --version are answered before a QApplication exists;
 * otherwise the options are parsed and the dialog, desktop and help services are installed. Every
 * window is then built with its cross-links, and the event loop runs. The windows and services are
 * stack objects of runApplication. The services are unset after exec returns, before the objects
 * providing them are destroyed. The started callback gets the main and mail windows once the main
 * window is shown.
 */
#include "app/gui/application.h"

#include "app/gui/about_box.h"
#include "app/gui/app_icon.h"
#include "app/gui/help_window.h"
#include "app/gui/quit_on_signal.h"
#include "app/install_dirs.h"
#include "customers/gui/kunde.h"
#include "listing/gui/form_druck.h"
#include "listing/gui/liste_window.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/select_window.h"
#include "platform/app_folders.h"
#include "platform/build_version.h"
#include "platform/gui/qt_desktop.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/qt_dialogs.h"
#include "recipients/gui/form_grid.h"
#include "settings/gui/form_config.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace app {

namespace {

// Shared by the early parse and the full parse, so --help shows the same options and text that the
// full parse accepts.
void describeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Customer address book with a bulk e-mail sender.\n\n"
        "Files: the customer data live in <user folder>/ktxcstdat/, the mail settings in\n"
        "<common folder>/amdata/. The user folder is $XDG_DATA_HOME (~/.local/share);\n"
        "the common folder is /var/lib/ktxclient/ where it exists and is writable, else\n"
        "the user folder. The environment variables KTXCLIENT_USER_DIR and\n"
        "KTXCLIENT_COMMON_DIR replace them too; the options below win.\n\n"
        "ktxclient [--user-dir DIR] [--common-dir DIR] --send-mailing [LIST] sends the\n"
        "mailing list LIST (default: sendlist.csv) without a window and quits. With\n"
        "--resume it sends only the rows an interrupted mailing of the list had not\n"
        "sent; rows whose delivery is uncertain (the connection broke off after the\n"
        "mail was handed over) are left out unless --resend-uncertain follows.\n\n"
        "With --dry-run DIR it sends nothing and writes each mail into DIR as an .eml\n"
        "file.\n\n"
        "ktxclient --opt-out ADDRESS, --opt-in ADDRESS and --list-opt-outs change and\n"
        "show the opt-out list (optout.txt in <user folder>/amdata/): no mail goes to\n"
        "the addresses on it.\n\n"
        "ktxclient --print-addresses FILE.pdf [--from N] [--to M] [--layout de|uk|us]\n"
        "prints the customers' address blocks, and ktxclient --print-list FILE.pdf\n"
        "[--language de|en] the customer list, into a PDF file without a window.\n\n"
        "ktxclient --export-vcard FILE writes every customer into a vCard file, and\n"
        "ktxclient --import-vcard FILE [--skip-existing|--add-existing] adds the\n"
        "contacts of a vCard file as new customers, without a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The option only needs to be known to the parser here; applyCommandLine reads its value from
    // the arguments.
    parser.addOption({QStringLiteral("user-dir"),
                      QStringLiteral("Use <dir> as the per-user folder (e.g. a shared drive)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("common-dir"),
                      QStringLiteral("Use <dir> as the all-users folder."), QStringLiteral("dir")});
}

// --help and --version need no window: they are answered before Qt looks
// for a display, so they work in a terminal without one. The exit code when
// answered.
std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    // No QCoreApplication exists yet, so argv is converted by hand with the local 8-bit encoding.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describeOptions(parser);
    // Errors (Qt's own options among them) are left to the full parse below.
    parser.parse(arguments);
    QString answer;
    // Both --help and --help-all get the same help text.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        answer = parser.helpText();
    else if (parser.isSet(QStringLiteral("version")))
        answer = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                               QCoreApplication::applicationVersion());
    else
        return std::nullopt;
    // Exits with 1 when standard output cannot be flushed, so a failed write is visible to a
    // script.
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void parseCommandLine(const QApplication& application)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // process() handles a wrong option itself, before any window or service is set up.
    parser.process(application);
    // The folder options are applied only after the parser has accepted the command line.
    platform::folders::applyCommandLine(QApplication::arguments());
}

} // namespace

int runApplication(int argc, char** argv, const std::function<void(const Windows&)>& started)
{
    // Set before answerWithoutWindow, whose --version answer prints these two values.
    QCoreApplication::setApplicationName(QStringLiteral(KTX_APP_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(KTX_VERSION_STRING));
    if (const std::optional<int> rc = answerWithoutWindow(argc, argv))
        return *rc;
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(KTX_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
    platform::installKeyRules(); // Alt+letter never types; Ctrl+Tab leaves a table
    parseCommandLine(application);

    platform::QtDialogs dialogs;
    platform::setDialogService(&dialogs);
    platform::QtDesktop desktop;
    platform::setDesktopService(&desktop);
    HelpViewer help;
    platform::setHelpService(&help);

    // The windows in their fixed order; every window but the main one stays
    // hidden until it is opened.
    customers::TFormKunde formKunde;
    // Most windows get the customer window as parent, and the customer window holds pointers to
    // open them.
    settings::TFormConfig formConfig(&formKunde);
    formKunde.FormConfig = &formConfig;
    TAboutBox aboutBox(&formKunde);
    formKunde.AboutBox = &aboutBox;
    mailing::TFormSelect formSelect(&formKunde);
    // The mail window has no parent and stands as its own top-level window.
    mailing::TFormNewMail formNewMail;
    listing::TFormListe formListe(&formKunde);
    formKunde.FormSelect = &formSelect;
    formKunde.FormNewMail = &formNewMail;
    formKunde.FormListe = &formListe;
    listing::TFormDruck formDruck(&formKunde);
    formKunde.FormDruck = &formDruck;
    // The recipient list editor with its deletion and import dialogs.
    recipients::TFormGrid formGrid(&formNewMail);
    formNewMail.FormGrid = &formGrid;
    // While a mailing runs (a scheduled one too, with the mail window closed)
    // neither the mail window nor the list builder may be opened.
    QObject::connect(&formNewMail, &mailing::TFormNewMail::RunActiveChanged, &formKunde,
                     &customers::TFormKunde::MailRunActiveChanged);

    // A termination signal closes the main window, which ends exec as a normal quit would.
    closeOnTerminationSignals(&formKunde);
    formKunde.show();
    // The callback is optional and gets the main and mail windows once the main window is visible.
    if (started)
        started(Windows{formKunde, formNewMail});
    // Runs until the last window closes or quit is called; its code is returned after the services
    // are unset.
    const int rc = application.exec();
    platform::setHelpService(nullptr);
    platform::setDesktopService(nullptr);
    platform::setDialogService(nullptr);
    return rc;
}

} // namespace app
