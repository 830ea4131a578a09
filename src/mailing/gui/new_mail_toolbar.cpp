// The mail window's toolbar, left to right as the operator knows it, and the
// language menu of its (hidden) language button.
#include "mailing/gui/new_mail_icons.h"
#include "mailing/gui/new_mail_window.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace mailing {

// A frame holding one horizontal row of buttons; the order of the calls below is the order on
// screen.
void TFormNewMail::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);

    // Creates the button into the member passed by reference, with the first theme icon among the
    // names that the theme has, else the style's fallback. Buttons are fixed at 36 pixels square
    // with 24 pixel icons and show a frame only under the mouse.
    auto add = [&](QToolButton*& button, const char* name, std::initializer_list<const char*> icons,
                   QStyle::StandardPixmap fallback) {
        button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setIcon(mailIcon(icons, fallback));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(36, 36);
        button->setAutoRaise(true);
        row->addWidget(button);
    };
    // A sunken vertical line, 28 pixels high, with 4 pixels of space on each side, between groups
    // of buttons.
    auto separator = [&] {
        auto* line = new QFrame(ToolBar1);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedHeight(28);
        row->addSpacing(4);
        row->addWidget(line);
        row->addSpacing(4);
    };

    add(ToolButton1, "ToolButton1", {"x-office-address-book", "address-book-new"},
        QStyle::SP_FileDialogDetailedView);
    add(ToolButton2, "ToolButton2", {"document-save"}, QStyle::SP_DialogSaveButton);
    add(ToolButton3, "ToolButton3", {"mail-send", "mail-forward"}, QStyle::SP_MediaPlay);
    add(ToolButton4, "ToolButton4", {"process-stop"}, QStyle::SP_BrowserStop);
    separator();
    add(ToolButtonCheck, "ToolButtonCheck", {"network-transmit-receive", "network-wired"},
        QStyle::SP_DriveNetIcon);
    add(ToolButton8, "ToolButton8", {"mail-message-new"}, QStyle::SP_FileIcon);
    separator();
    add(ToolButton14, "ToolButton14", {"edit-clear-all", "edit-clear"}, QStyle::SP_DialogResetButton);
    add(ToolButton6, "ToolButton6", {"edit-copy"}, QStyle::SP_FileLinkIcon);
    add(ToolButton19, "ToolButton19", {"document-open"}, QStyle::SP_DialogOpenButton);
    add(ToolButton11, "ToolButton11", {"document-revert", "text-x-generic"}, QStyle::SP_FileIcon);
    add(ToolButton12, "ToolButton12", {"document-save-as"}, QStyle::SP_DialogSaveButton);
    separator();
    add(ToolButton7, "ToolButton7", {"preferences-desktop-locale"}, QStyle::SP_ComputerIcon);
    add(ToolButton15, "ToolButton15", {"help-about"}, QStyle::SP_MessageBoxInformation);
    // ApplyLanguage gives this button F1 as the shortcut in its hint.
    add(ToolButton16, "ToolButton16", {"help-browser"}, QStyle::SP_DialogHelpButton);
    add(ToolButton13, "ToolButton13", {"software-update-available", "system-software-update"},
        QStyle::SP_BrowserReload);
    separator();
    add(ToolButton18, "ToolButton18", {"application-exit"}, QStyle::SP_DialogCloseButton);
    // The closing stretch keeps the buttons packed to the left when the window grows.
    row->addStretch();

    // Their targets arrive later: the language menu stays reachable through
    // code, the about box and the online update stay out of sight.
    ToolButton7->hide();
    ToolButton15->hide();
    ToolButton13->hide();

    // The menu belongs to the window. Its two captions come from fixed constants here, with German
    // first and English second.
    PopupMenuLanguage = new QMenu(this);
    PopupMenuLanguage->setObjectName(QStringLiteral("PopupMenuLanguage"));
    German1 = PopupMenuLanguage->addAction(QString::fromUtf16(kMenuGerman));
    German1->setObjectName(QStringLiteral("German1"));
    English1 = PopupMenuLanguage->addAction(QString::fromUtf16(kMenuEnglish));
    English1->setObjectName(QStringLiteral("English1"));
}

} // namespace mailing
