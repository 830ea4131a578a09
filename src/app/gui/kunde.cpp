#include "customers/gui/kunde.h"

#include "common/gui/status_panels.h"
#include "common/record_fields.h"
#include "listing/gui/form_druck.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/recipient_list.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/qt_language.h"
#include "platform/gui/theme_icons.h"
#include "platform/help.h"
#include "platform/shutdown.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace customers {

using platform::guarded;

TFormKunde::TFormKunde(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormKunde"));
    // A fixed-size window: only minimise and close on its frame.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(20000);

    buildMenu();
    buildToolBar();
    buildFieldArea();
    buildStatusBar();
    connectHandlers();

    platform::onWindowKeys(this, {Qt::Key_F1, Qt::Key_F3}, [this](int key) { FormKeyDown(key); });

    Texts = kundeTexts(0);
    setFixedSize(473, 542);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

TFormKunde::~TFormKunde() = default;

void TFormKunde::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Start-up runs once the window is on screen, so its questions have a parent.
    if (!m_started)
        QMetaObject::invokeMethod(this, &TFormKunde::FormShow, Qt::QueuedConnection);
}

void TFormKunde::FormShow()
{
    // A program told to end before its start-up ran takes no lock any more.
    if (m_started || platform::shutdownRequested())
        return;
    m_started = true;

    Timer1->stop();
    SuggestNumbers = 0;
    Sprache = -1;
    CurrentRecord = 0;
    SearchTerm.clear();
    SearchActive = false;
    NewRecordMode = false;
    ReadOnlyMode = false;
    HelpFile = platform::folders::applicationFolder() + QStringLiteral("ktxclient.chm");
    Paths = common::DataPaths::current();

    auto createFolder = [](const QString& folder) {
        const QString error = common::ensureFolder(folder);
        if (!error.isEmpty())
            platform::dialogs().message(platform::MsgKind::Error, QString(), error, platform::MsgButtons::Ok);
    };
    createFolder(Paths.mailDataFolder);

    // Each step ends on its own error box; the next steps still run, so one
    // unreadable file does not keep the others from loading.
    guarded([&] { ReadMainSettings(); });
    if (Sprache == -1) {
        Sprache = common::languageFromSystemName(common::GetSystemLanguageName());
        guarded([&] { WriteMainSettings(); });
    }
    ApplyLanguage();
    createFolder(Paths.dataFolder);
    // What writes cut short by a crash left behind (none where the file
    // system has unnamed files); a write under way in another copy stays.
    for (const QString& folder : {Paths.dataFolder, Paths.mailDataFolder, mailing::mailListFolder()})
        platform::removeLeftoverTemporaries(folder);
    guarded([&] { LoadProductCatalogue(); });
    guarded([&] {
        if (platform::fileExists(Paths.customerFile)) {
            // A file that cannot be read leaves the lock unlooked-at.
            if (LoadCustomerFile())
                CheckDataLock();
        } else {
            CreateCustomerFile();
            platform::deleteFile(Paths.lockFile);
        }
    });
}

bool TFormKunde::FormCloseQuery()
{
    if (!HasUnsavedChanges())
        return true;
    switch (platform::dialogs().askToSave(Texts.savePromptCaption, Texts.closePrompt,
                                          platform::MsgButtons::YesNoCancel)) {
    case platform::MsgResult::Yes: {
        // The window stays open when the save failed or was refused, so the
        // edits are not lost; unless the program is being ended, which it
        // must be whatever the save did.
        bool saved = false;
        guarded([&] { saved = saveRecord(); });
        return saved || platform::shutdownRequested();
    }
    case platform::MsgResult::No:
        return true;
    default:
        return false;
    }
}

void TFormKunde::FormClose()
{
    Timer1->stop();
    if (ReadOnlyMode)
        return;
    // The file goes out before the lock is released, so a copy waiting for
    // the lock reads the final state. Every change was written when it was
    // made: the file is written again only when it no longer holds the store
    // (a failed write, a file removed or replaced meanwhile), not rewritten
    // whole at every quit.
    if (m_storeLoaded && !Records.isSavedIn(Paths.customerFile))
        guarded([&] { writeCustomerFile(); });
    // A copy that could not load the file never looked at the lock; it leaves
    // whatever lock there is alone.
    if (m_storeLoaded || m_tookLock)
        guarded([&] { platform::deleteFile(Paths.lockFile); });
    guarded([&] { WriteMainSettings(); });
}

void TFormKunde::closeEvent(QCloseEvent* event)
{
    if (!m_started || FormCloseQuery()) {
        if (m_started)
            FormClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void TFormKunde::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F1:
        Hilfe1Click();
        break;
    case Qt::Key_F3:
        guarded([&] { FindNext(); });
        break;
    case Qt::Key_F10:
    case Qt::Key_Menu:
        // The menu from the keyboard, its first item ready for the arrows.
        Button12Click();
        PopupMenu1->setActiveAction(PopupMenu1->actions().value(0));
        break;
    default:
        break;
    }
}

void TFormKunde::Hilfe1Click()
{
    platform::help().showHelp(platform::helpcontext::Main, Sprache);
}

void TFormKunde::Beenden1Click()
{
    close();
}

void TFormKunde::Button10Click()
{
    // The mail window reads its settings and language itself; Qt's own texts
    // follow it and come back to ours afterwards.
    if (FormNewMail)
        FormNewMail->ShowModal();
    platform::setQtLanguage(Sprache);
}

void TFormKunde::Adressen1Click()
{
    // The dialog reads the customer file on disk itself.
    if (!FormDruck)
        return;
    FormDruck->KDatei = Paths.customerFile;
    FormDruck->DatPfad = Paths.dataFolder;
    FormDruck->Sprache = Sprache;
    FormDruck->exec();
}

void TFormKunde::Button12Click()
{
    const QPoint at(frameGeometry().left() + Button12->mapTo(this, QPoint(0, 0)).x(),
                    frameGeometry().top() + ToolBar1->height() + 30);
    PopupMenu1->popup(at);
}

void TFormKunde::Deutsch1Click()
{
    guarded([&] {
        Sprache = 0;
        WriteMainSettings();
        ApplyLanguage();
    });
}

void TFormKunde::Englisch1Click()
{
    guarded([&] {
        Sprache = 1;
        WriteMainSettings();
        ApplyLanguage();
    });
}

QString TFormKunde::statusText(int panel) const
{
    return StatusBar->panelText(panel);
}

} // namespace customers
