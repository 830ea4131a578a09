// The main window's texts in the UI language.
#include "customers/gui/kunde.h"

#include "customers/vcard_texts.h"
#include "platform/app_folders.h"
#include "platform/gui/keyboard_access.h"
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

    // The hints name the icon-only buttons for screen readers, too.
    const std::pair<QToolButton*, const QString*> hints[] = {
        {Button1, &Texts.hintButton1},   {Button2, &Texts.hintButton2},   {Button3, &Texts.hintButton3},
        {Button4, &Texts.hintButton4},   {Button5, &Texts.hintButton5},   {Button6, &Texts.hintButton6},
        {Button7, &Texts.hintButton7},   {Button8, &Texts.hintButton8},   {Button9, &Texts.hintButton9},
        {Button10, &Texts.hintButton10}, {Button11, &Texts.hintButton11}, {BitBtn1, &Texts.hintBitBtn1},
        {BtnTel, &Texts.hintBtnTel}};
    for (const auto& [button, hint] : hints)
        platform::setHint(button, *hint);
    platform::setHint(Button12, Texts.hintButton12, QKeySequence(Qt::Key_F10));
    ButtonFree->setAccessibleName(Texts.nameButtonFree);
    // An editable box would be named by its value.
    ComboAnrede->setAccessibleName(Texts.label13);
    ComboBox1->setAccessibleName(Texts.label2);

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
    const VCardTexts vcard = vcardTexts(Sprache);
    Exportieren1->setText(vcard.menuExport);
    Exportieren1->setStatusTip(vcard.tipExport);
    Importieren1->setText(vcard.menuImport);
    Importieren1->setStatusTip(vcard.tipImport);
    (Sprache == 0 ? Deutsch1 : Englisch1)->setChecked(true);

    // Last the title box: the language's titles. A switch changes no record:
    // the title shown stays, in the new language's words ("Frau" -> "Mrs."),
    // and a save writes the record's own title unless the operator changed
    // it. Only the first showing, before any record, starts with the first
    // title. Not a tracked change.
    if (ComboAnrede->count() == 0) {
        m_recordTitle = Texts.titles.first();
    } else if (ComboAnrede->currentText() != m_shownTitle) {
        m_recordTitle = ComboAnrede->currentText(); // typed or picked: the operator's own
    }
    m_shownTitle = titleInLanguage(m_recordTitle, Sprache);
    ComboAnrede->clear();
    ComboAnrede->addItems(Texts.titles);
    ComboAnrede->setEditText(m_shownTitle);
    showOptOutState();
}

} // namespace customers
