// The mail window's texts in its language.
#include "mailing/gui/new_mail_window.h"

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

    ToolButton1->setToolTip(Texts.hintToolButton1);
    ToolButton2->setToolTip(Texts.hintToolButton2);
    ToolButton3->setToolTip(Texts.hintToolButton3);
    ToolButton4->setToolTip(Texts.hintToolButton4);
    ToolButtonCheck->setToolTip(Texts.hintToolButtonCheck);
    ToolButton8->setToolTip(Texts.hintToolButton8);
    ToolButton14->setToolTip(Texts.hintToolButton14);
    ToolButton6->setToolTip(Texts.hintToolButton6);
    ToolButton19->setToolTip(Texts.hintToolButton19);
    ToolButton11->setToolTip(Texts.hintToolButton11);
    ToolButton12->setToolTip(Texts.hintToolButton12);
    ToolButton7->setToolTip(Texts.hintToolButton7);
    ToolButton15->setToolTip(Texts.hintToolButton15);
    ToolButton16->setToolTip(Texts.hintToolButton16);
    ToolButton13->setToolTip(Texts.hintToolButton13);
    ToolButton18->setToolTip(Texts.hintToolButton18);

    // The status word follows the language once a check has shown it.
    if (LabelStatus->isVisibleTo(this))
        LabelStatus->setText(IsOnline ? Texts.connected : QString::fromUtf16(kOffline));
}

} // namespace mailing
