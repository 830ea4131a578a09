// The mail window's texts in its language.
#include "mailing/gui/new_mail_window.h"

#include "platform/gui/keyboard_access.h"
#include "platform/gui/qt_language.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace mailing {

void TFormNewMail::ApplyLanguage()
{
    Texts = newMailTexts(Language);
    // Qt's own texts follow the window in front (the hidden window applies
    // its language once at construction, too).
    if (isVisible())
        platform::setQtLanguage(Language);

    LabelUser->setText(Texts.labelUser);
    LabelPassword->setText(Texts.labelPassword);
    LabelMail->setText(Texts.labelMail);
    LabelSubject->setText(Texts.labelSubject);
    LabelMessage->setText(Texts.labelMessage);
    LabelMailNr->setText(Texts.labelMailNr);
    LabelPatch->setText(Texts.labelPatch);
    LabelDate->setText(Texts.labelDate);
    LabelTime->setText(Texts.labelTime);
    CheckBox1->setText(Texts.checkBox1);

    const std::pair<QToolButton*, const QString*> hints[] = {
        {ToolButton1, &Texts.hintToolButton1},   {ToolButton2, &Texts.hintToolButton2},
        {ToolButton3, &Texts.hintToolButton3},   {ToolButton4, &Texts.hintToolButton4},
        {ToolButtonCheck, &Texts.hintToolButtonCheck}, {ToolButton8, &Texts.hintToolButton8},
        {ToolButton14, &Texts.hintToolButton14}, {ToolButton6, &Texts.hintToolButton6},
        {ToolButton19, &Texts.hintToolButton19}, {ToolButton11, &Texts.hintToolButton11},
        {ToolButton12, &Texts.hintToolButton12}, {ToolButton7, &Texts.hintToolButton7},
        {ToolButton15, &Texts.hintToolButton15}, {ToolButton13, &Texts.hintToolButton13},
        {ToolButton18, &Texts.hintToolButton18}};
    for (const auto& [button, hint] : hints)
        platform::setHint(button, *hint);
    platform::setHint(ToolButton16, Texts.hintToolButton16, QKeySequence(Qt::Key_F1));
    // The online indicator's pictures say what they show.
    ImageConnect->setAccessibleName(Texts.connected);
    ImageDisconnect->setAccessibleName(QString::fromUtf16(kOffline));

    // The status word follows the language once a check has shown it.
    if (LabelStatus->isVisibleTo(this))
        LabelStatus->setText(IsOnline ? Texts.connected : QString::fromUtf16(kOffline));
}

} // namespace mailing
