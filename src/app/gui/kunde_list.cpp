// The main window's side of the customer list: filling its rows, and taking
// back the customer chosen there and the order saved there.
#include "customers/gui/kunde.h"

#include "common/trimmed.h"
#include "customers/record_lookup.h"
#include "listing/gui/liste_window.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/gui/wait_cursor.h"

#include <QAction>
#include <QToolButton>

namespace customers {

void TFormKunde::FillCustomerList()
{
    FormListe->FillCustomerList(Paths.customerFile);
}

void TFormKunde::Liste1Click()
{
    platform::guarded([&] {
        if (!FormListe || ReadOnlyMode)
            return;
        // The list shows the file: typed changes go there first, or the
        // operator drops them, before a customer taken over replaces them.
        if (askSavePrompt() == PromptResult::Refused)
            return;
        {
            const platform::WaitCursor hourglass;
            FillCustomerList();
        }
        FormListe->Sprache = Sprache;
        FormListe->DataPfad = Paths.dataFolder;
        FormListe->ShowModal();
        afterCustomerList();
    });
}

void TFormKunde::afterCustomerList()
{
    SearchActive = false;
    const QString number = common::trimmed(FormListe->KundenNr);
    const qsizetype chosenLine = FormListe->KundenZeile;
    const qsizetype chosenLineInNewFile = FormListe->NewFileZeile;
    const QString newFile = common::trimmed(FormListe->NewFile);
    FormListe->clearRows();

    // The saved order first, so that the customer taken over is shown in it
    // rather than the first record of the reloaded file.
    bool reloaded = false;
    if (!newFile.isEmpty() && platform::fileExists(newFile)) {
        platform::guarded([&] {
            const platform::WaitCursor hourglass;
            // One atomic step: when it fails, clients.csv and the records stay
            // as they were and the error box says why.
            platform::writeFileAtomically(Paths.customerFile, platform::readWholeFile(newFile));
            reloaded = LoadCustomerFile();
            platform::deleteFile(newFile);
        });
    }

    if (!number.isEmpty()) {
        // The customer whose number is exactly this one, the chosen row's
        // record where several share it.
        const qsizetype hit =
            customers::findRecordByNumber(Records, number, reloaded ? chosenLineInNewFile : chosenLine);
        if (hit >= 1)
            showOtherRecord(hit);
        else
            setStatus(Texts.statusRecord);
    }
}

void TFormKunde::MailRunActiveChanged(bool active)
{
    m_mailRunActive = active;
    Button10->setEnabled(!active);
    Button11->setEnabled(m_editingEnabled && !active);
}

} // namespace customers
