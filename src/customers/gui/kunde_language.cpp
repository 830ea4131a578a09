// The main window's texts in the UI language.
#include "customers/gui/kunde.h"

#include "platform/app_folders.h"
#include "platform/gui/qt_language.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace customers {

void TFormKunde::ApplyLanguage()
{
    Texts = kundeTexts(Sprache);
    platform::setQtLanguage(Sprache);
    HelpFile = platform::folders::applicationFolder() + Texts.helpFileName;
    setWindowTitle(Texts.caption);

    Label3->setText(Texts.label3);
    Label10->setText(Texts.label10);
    Label13->setText(Texts.label13);
    Label4->setText(Texts.label4);
    Label5->setText(Texts.label5);
    Label16->setText(Texts.label16);
    Label11->setText(Texts.label11);
    Label6->setText(Texts.label6);
    Label12->setText(Texts.label12);
    Label9->setText(Texts.label9);
    Label7->setText(Texts.label7);
    Label8->setText(Texts.label8);
    Label14->setText(Texts.label14);
    Label17->setText(Texts.label17);
    Label15->setText(Texts.label15);
    Label2->setText(Texts.label2);
    Label1->setText(Texts.label1);

    Button1->setToolTip(Texts.hintButton1);
    Button2->setToolTip(Texts.hintButton2);
    Button3->setToolTip(Texts.hintButton3);
    Button4->setToolTip(Texts.hintButton4);
    Button5->setToolTip(Texts.hintButton5);
    Button6->setToolTip(Texts.hintButton6);
    Button7->setToolTip(Texts.hintButton7);
    Button8->setToolTip(Texts.hintButton8);
    Button9->setToolTip(Texts.hintButton9);
    Button10->setToolTip(Texts.hintButton10);
    Button11->setToolTip(Texts.hintButton11);
    Button12->setToolTip(Texts.hintButton12);
    BitBtn1->setToolTip(Texts.hintBitBtn1);
    BtnTel->setToolTip(Texts.hintBtnTel);

    Sprache1->setText(Texts.menuSprache);
    Englisch1->setText(Texts.menuEnglisch);
    Deutsch1->setText(Texts.menuDeutsch);
    Drucken1->setText(Texts.menuDrucken);
    Adressen1->setText(Texts.menuAdressen);
    Liste1->setText(Texts.menuListe);
    NachUpdatessuchen1->setText(Texts.menuUpdates);
    Hilfe1->setText(Texts.menuHilfe);
    berKtxClient1->setText(Texts.menuAbout);
    Beenden1->setText(Texts.menuBeenden);

    // Last the title box: the language's titles, the first one shown. Not a
    // tracked change.
    ComboAnrede->clear();
    ComboAnrede->addItems(Texts.titles);
    ComboAnrede->setEditText(Texts.titles.first());
    ShowOptOutState();
}

} // namespace customers
