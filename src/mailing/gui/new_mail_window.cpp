// The mail window's frame: construction, the show and close sequences, keys,
// file drops, the language menu and the buttons whose targets live elsewhere.
#include "mailing/gui/new_mail_window.h"

#include "common/installer_launch.h"
#include "mailing/gui/status_panel.h"
#include "mailing/message_text.h"
#include "mailing/settings_file.h"
#include "platform/app_folders.h"
#include "platform/command_guard.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/gradient_background.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/online_check.h"
#include "platform/help.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace mailing {

namespace {
constexpr int kTimerIntervalMs = 20000;
}

TFormNewMail::TFormNewMail(QWidget* parent)
    : QDialog(parent)
    , ListFile(Dispatcher.ListFile)
    , Language(Dispatcher.Language)
    , CurrentMessageFile(Dispatcher.CurrentMessageFile)
    , DefaultMessageFile(Dispatcher.DefaultMessageFile)
    , UnattendedMode(Dispatcher.UnattendedMode)
{
    setObjectName(QStringLiteral("FormNewMail"));
    // Fixed size, minimise and close buttons only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf16(kNewMailCaption));
    setModal(true);

    buildToolBar();
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("AccountColumn"));
    left->setFixedWidth(300);
    buildAccountColumn(left);
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("MailColumn"));
    buildMailColumn(right);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(12, 8, 12, 12);
    columns->setSpacing(20);
    columns->addWidget(left, 0);
    columns->addWidget(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(ToolBar1);
    auto* toolbarLine = new QFrame(this);
    toolbarLine->setFrameShape(QFrame::HLine);
    toolbarLine->setFrameShadow(QFrame::Sunken);
    outer->addWidget(toolbarLine);
    outer->addLayout(columns);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
    m_onlineCheck = new platform::OnlineCheck(this);

    setAcceptDrops(true);
    Dispatcher.setObserver(this);
    connectHandlers();
    platform::keyboardToolBar(ToolBar1);
    ApplyLanguage();
    // Not resizable: the size the controls need, fixed before the window exists.
    outer->activate();
    setFixedSize(sizeHint());
}

TFormNewMail::~TFormNewMail()
{
    Dispatcher.setObserver(nullptr);
}

int TFormNewMail::ShowModal()
{
    // A showing resets the window, which an active run still works with.
    if (isRunActive())
        return -1;
    return exec();
}

void TFormNewMail::connectHandlers()
{
    auto click = [this](QToolButton* button, void (TFormNewMail::*handler)()) {
        platform::onCommand(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(ToolButton1, &TFormNewMail::ToolButton1Click);
    click(ToolButton2, &TFormNewMail::ToolButton2Click);
    click(ToolButton3, &TFormNewMail::ToolButton3Click);
    click(ToolButton4, &TFormNewMail::ToolButton4Click);
    click(ToolButton8, &TFormNewMail::ToolButton8Click);
    click(ToolButton11, &TFormNewMail::ToolButton11Click);
    click(ToolButton14, &TFormNewMail::ToolButton14Click);
    click(ToolButton6, &TFormNewMail::ToolButton6Click);
    click(ToolButton19, &TFormNewMail::ToolButton19Click);
    click(ToolButton12, &TFormNewMail::ToolButton12Click);
    click(ToolButtonCheck, &TFormNewMail::ToolButtonCheckClick);
    click(ToolButton7, &TFormNewMail::ToolButton7Click);
    click(ToolButton15, &TFormNewMail::ToolButton15Click);
    click(ToolButton16, &TFormNewMail::ToolButton16Click);
    click(ToolButton13, &TFormNewMail::ToolButton13Click);
    click(ToolButton18, &TFormNewMail::ToolButton18Click);
    platform::onCommand(German1, &QAction::triggered, this, &TFormNewMail::German1Click);
    platform::onCommand(English1, &QAction::triggered, this, &TFormNewMail::English1Click);
    // Only a click arms or disarms; the window ticks the box itself at show.
    platform::onCommand(CheckBox1, &QCheckBox::clicked, this, &TFormNewMail::CheckBox1Click);
    connect(Timer1, &QTimer::timeout, this, &TFormNewMail::Timer1Timer);
    connect(m_onlineCheck, &platform::OnlineCheck::finished, this, &TFormNewMail::onlineCheckDone);
    // F1 reaches the window before any of its controls.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    platform::onCommand(help, &QShortcut::activated, this, &TFormNewMail::ToolButton16Click);
}

void TFormNewMail::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFormNewMail::FormShow()
{
    common::clearPendingInstallerRequest();
    IsOnline = false;
    UnattendedMode = false;
    Timer1->stop();
    Loaded = MailSettings{};
    ListFile.clear();

    Memo2->clear();
    EditMail->clear();
    EditSubject->clear();
    EditPatch->clear();
    ProgressBar1->setValue(0);
    PanelMessage->setText(QString());

    mailListFolder = platform::folders::userAppData() + QStringLiteral("amdata/");
    mailDataFolder = mailing::mailDataFolder();
    CurrentMessageFile.clear();

    // A settings file that cannot be read leaves the account empty; the
    // error box says why and the window opens all the same.
    m_settingsLoaded = platform::guarded([this] { loadSettings(); });
    DefaultMessageFile = defaultMessageFilePath(Language);
    restoreSchedule();

    EditHost->setText(Loaded.host);
    EditUser->setText(Loaded.user);
    MaskEdit->setText(Loaded.password);
    EditPort->setText(Loaded.port);
    showOnlinePicture(false);
    LabelStatus->hide();
    ProgressBar1->setValue(0);
    ApplyLanguage();
}

void TFormNewMail::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TFormNewMail::FormClose()
{
    const bool report = std::exchange(m_reportCloseSave, false);
    // After a failed load the fields are empty, not the operator's: saving
    // them would wipe the stored account unseen.
    if (!m_settingsLoaded)
        return;
    if (report) {
        platform::guarded([this] { saveSettings(); });
        return;
    }
    // The close box: closing must not fail, any error of the save is ignored.
    try {
        saveSettings();
    } catch (...) {
    }
}

void TFormNewMail::paintEvent(QPaintEvent* event)
{
    platform::paintVerticalGradient(*this, QColor(0xdc, 0xe6, 0xf2), QColor(0xf8, 0xfa, 0xfd));
    QDialog::paintEvent(event);
}

void TFormNewMail::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormNewMail::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // The drop is finished in every case, also when no path could be read.
    event->acceptProposedAction();
    dropFiles(paths);
}

void TFormNewMail::German1Click()
{
    Language = 0;
    ApplyLanguage();
}

void TFormNewMail::English1Click()
{
    Language = 1;
    ApplyLanguage();
}

void TFormNewMail::ToolButton7Click()
{
    const QPoint at = frameGeometry().topLeft()
                      + QPoint(ToolButton7->x(), ToolBar1->height() + 30);
    PopupMenuLanguage->popup(at);
}

void TFormNewMail::ToolButton15Click()
{
    // The about box arrives with its own window; the button stays hidden.
}

void TFormNewMail::ToolButton16Click()
{
    platform::help().showHelp(platform::helpcontext::MailWindow, Language);
}

void TFormNewMail::ToolButton13Click()
{
    common::checkForUpdates(QStringLiteral("zodizuz"), QStringLiteral("0"), false, Language);
}

void TFormNewMail::ToolButton18Click()
{
    // Saved on the way out, like every close; the button reports a failed save.
    m_reportCloseSave = true;
    close();
    m_reportCloseSave = false; // a close that did not happen
}

void TFormNewMail::ToolButton2Click()
{
    emptyMessageFields();
    if (platform::guarded([this] { saveSettings(); }))
        PanelMessage->setText(Texts.settingsSaved);
}

} // namespace mailing
