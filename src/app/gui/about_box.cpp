/*
 * Builds the fixed-size modal about dialog and fills its language-dependent texts from aboutTexts.
 * The texts are applied in the constructor and again on each show the program asks for, because
 * the opener sets Language in between. Label5 behaves as a link through an event filter: a left
 * click, or Space or Enter while it has focus, calls Label5Click, which opens Url. F1 opens the
 * main help page in the same language.
 */
#include "app/gui/about_box.h"

#include "app/about_texts.h"
#include "app/gui/app_icon.h"
#include "platform/desktop.h"
#include "platform/gui/command_connect.h"
#include "platform/help.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace app {

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    // CustomizeWindowHint drops the default decorations, leaving only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The pixmap is 48 by 48 to match the label's fixed size.
    ProgramIcon->setPixmap(applicationIcon().pixmap(48, 48));
    ProgramIcon->setFixedSize(48, 48);

    Label1 = new QLabel(QString::fromUtf16(kProductName), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    // The product name is 1.3 times the default size; a 10 pt font becomes 13 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label1->setFont(bold);
    LabelRelease = new QLabel(this);
    LabelRelease->setObjectName(QStringLiteral("LabelRelease"));
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont link = Label5->font();
    link.setUnderline(true);
    Label5->setFont(link);
    QPalette palette = Label5->palette();
    // The text takes the palette's Link colour, so the label looks like a link in the current
    // style.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    Label5->setPalette(palette);
    // The hand while the pointer is over the link, the normal pointer elsewhere.
    Label5->setCursor(Qt::PointingHandCursor);
    // The link by keyboard too: Tab reaches it, Space or Enter opens it.
    Label5->setFocusPolicy(Qt::TabFocus);
    // Without this filter the label would ignore clicks and keys; eventFilter turns them into
    // Label5Click.
    Label5->installEventFilter(this);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // OK accepts the dialog, so ShowModal's exec returns QDialog::Accepted.
    platform::onCommand(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* version = new QHBoxLayout;
    version->setSpacing(4);
    version->addWidget(LabelRelease);
    version->addWidget(LabelVersion);
    version->addStretch();
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(Label1);
    texts->addLayout(version);
    texts->addSpacing(6);
    texts->addWidget(Label6);
    texts->addWidget(Label5);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through FormKeyDown, which shows the help in the box's Language.
    platform::onCommand(help, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });

    ApplyLanguage();
    // The size is fixed whatever the language. Only Label6 wraps; the other labels keep one line.
    setFixedSize(336, 201);
}

void TAboutBox::ApplyLanguage()
{
    const AboutTexts texts = aboutTexts(Language);
    setWindowTitle(texts.caption);
    LabelRelease->setText(texts.release);
    Label6->setText(texts.rights);
    Label5->setText(texts.webAddress);
    // Url changes together with the shown address, so a click opens the page of the current
    // language.
    Url = texts.url;
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Non-spontaneous shows are those started by show() or exec(), not by the window system
    // restoring the window. Each such show reapplies Language and centres the box on the opener's
    // window.
    if (!event->spontaneous()) {
        ApplyLanguage();
        // Example: an opener frame centred at (500,400) and a 336 by 201 box, whose rect centre is
        // (167,100), move the box to (333,300).
        if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
            move(over->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects go on unchanged.
    if (watched != Label5)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Only a left-button release opens the link and is consumed; other buttons go on to the
        // label.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Label5Click();
            return true;
        }
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Label5Click();
            return true;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A frame around the link while it has the focus.
        Label5->setFrameShape(Label5->hasFocus() ? QFrame::Box : QFrame::NoFrame);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::Label5Click()
{
    // The desktop service that opens the URL is the one runApplication installs for the program's
    // lifetime.
    platform::desktop().openUrl(QUrl(Url));
}

void TAboutBox::FormKeyDown(int key)
{
    if (key == Qt::Key_F1)
        platform::help().showHelp(platform::helpcontext::Main, Language);
}

int TAboutBox::ShowModal()
{
    // exec blocks until the box is closed and returns its result code.
    return exec();
}

} // namespace app
