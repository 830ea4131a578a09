// The main window's hand-offs to the settings dialog, the about box and the
// installer.
#include "customers/gui/kunde.h"

#include "app/gui/about_box.h"
#include "common/installer_launch.h"
#include "common/record_fields.h"
#include "platform/app_folders.h"
#include "platform/command_guard.h"
#include "settings/gui/form_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

namespace customers {

using platform::guarded;

void TFormKunde::Button9Click()
{
    if (!FormConfig)
        return;
    // The hourglass until the dialog is up; the dialog takes it away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FormConfig->Sprache = Sprache;
    FormConfig->DataPfad = Paths.dataFolder;
    FormConfig->CheckBox1->setChecked(SuggestNumbers != 0);
    FormConfig->ProdFile = Paths.productCatalogue;
    FormConfig->BeforeRestore = [this] { return askBeforeRestore(); };
    FormConfig->ShowModal();
    FormConfig->BeforeRestore = nullptr;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    SuggestNumbers = FormConfig->CheckBox1->isChecked() ? 1 : 0;
    if (FormConfig->RestoreDone)
        reloadAfterRestore();
    else
        guarded([&] { LoadProductCatalogue(); });
}

bool TFormKunde::askBeforeRestore()
{
    // As before any move to another record: the edits are saved or dropped.
    bool goOn = false;
    guarded([&] { goOn = askSavePrompt() != PromptResult::Refused; });
    return goOn;
}

void TFormKunde::reloadAfterRestore()
{
    // The store holds the replaced file's lines: closing must not write them
    // back over the restored file, not even when reading it fails.
    m_storeLoaded = false;
    SearchActive = false;
    guarded([&] { LoadProductCatalogue(); });
    guarded([&] { LoadCustomerFile(); });
}

void TFormKunde::berKtxClient1Click()
{
    if (!AboutBox)
        return;
    AboutBox->LabelVersion->setText(common::GetFileVersionString(platform::folders::applicationFilePath()));
    AboutBox->Language = Sprache;
    AboutBox->ShowModal();
}

void TFormKunde::NachUpdatessuchen1Click()
{
    common::checkForUpdates(QStringLiteral("ktxupdsw"), QString::number(Sprache), true, Sprache);
}

} // namespace customers
