// The main window's vCard export and import (customers/vcard_*.h).
#include "customers/gui/kunde.h"

#include "customers/vcard_import.h"
#include "customers/vcard_reader.h"
#include "customers/vcard_texts.h"
#include "customers/vcard_writer.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"
#include "platform/shutdown.h"

#include <QDir>
#include <QFileInfo>

namespace customers {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

namespace {

// Where the file dialogs start: the folder of the last file, for the run.
QString g_vcardFolder;

QString startFolder()
{
    return g_vcardFolder.isEmpty() ? QDir::homePath() : g_vcardFolder;
}

void rememberFolder(const QString& file)
{
    g_vcardFolder = QFileInfo(file).absolutePath();
}

} // namespace

void TFormKunde::Exportieren1Click()
{
    platform::guarded([&] {
        // Typed changes go into the file first, or the operator drops them.
        if (!ReadOnlyMode && askSavePrompt() == PromptResult::Refused)
            return;
        const VCardTexts texts = vcardTexts(Sprache);
        const std::optional<QString> path = platform::dialogs().saveFile(
            {texts.exportCaption, startFolder(), texts.defaultFileName, texts.fileFilter});
        if (!path)
            return;
        rememberFolder(*path);
        qsizetype count = 0;
        {
            const platform::WaitCursor hourglass;
            if (ReadOnlyMode) {
                // Another copy changes the file: what it has written so far.
                CustomerStore onDisk;
                onDisk.load(Paths.customerFile);
                count = vcard::exportCustomers(onDisk, nullptr, Paths.dataFolder, *path);
            } else {
                count = vcard::exportCustomers(Records, nullptr, Paths.dataFolder, *path);
            }
        }
        platform::dialogs().message(MsgKind::Information, texts.exportCaption,
                                    texts.exported.arg(count).arg(QDir::toNativeSeparators(*path)), MsgButtons::Ok);
    });
}

void TFormKunde::Importieren1Click()
{
    platform::guarded([&] {
        const VCardTexts texts = vcardTexts(Sprache);
        // Only the holder of the lock changes the customer file; a copy that
        // created the file at start-up takes the lock now.
        if (ReadOnlyMode || !m_storeLoaded || (!m_tookLock && !TakeLock())) {
            platform::dialogs().message(MsgKind::Warning, Texts.readOnlyCaption, texts.readOnly, MsgButtons::Ok);
            return;
        }
        if (askSavePrompt() == PromptResult::Refused)
            return;
        const std::optional<QString> path =
            platform::dialogs().openFile({texts.importCaption, startFolder(), QString(), texts.fileFilter});
        if (!path)
            return;
        rememberFolder(*path);
        const QString shownPath = QDir::toNativeSeparators(*path);
        auto failed = [&](const QString& why) {
            platform::dialogs().message(MsgKind::Error, texts.importCaption, texts.importFailed.arg(shownPath, why),
                                        MsgButtons::Ok);
        };

        std::optional<vcard::CustomerImport> import;
        vcard::ImportCheck check;
        try {
            const platform::WaitCursor hourglass;
            const platform::LongTask task; // closing waits for it; a signal stops it between cards
            import.emplace(*path, Records, Paths.dataFolder);
            check = import->check([] { return platform::shutdownRequested(); });
        } catch (const vcard::ReadError& e) {
            failed(texts.describe(e));
            return;
        } catch (const platform::AppError& e) {
            failed(e.message());
            return;
        }

        vcard::ExistingCards choice = vcard::ExistingCards::Skip;
        if (check.existing > 0) {
            switch (platform::dialogs().message(MsgKind::Confirmation, texts.existingCaption,
                                                texts.existingQuestion.arg(check.existing).arg(check.cards),
                                                MsgButtons::YesNoCancel)) {
            case MsgResult::Yes: choice = vcard::ExistingCards::Skip; break;
            case MsgResult::No: choice = vcard::ExistingCards::Add; break;
            default: return;
            }
        }

        vcard::ImportResult result;
        try {
            const platform::WaitCursor hourglass;
            const platform::LongTask task; // closing waits for it; a signal stops it between cards
            result = import->run(choice, Paths.customerFile, [] { return platform::shutdownRequested(); });
        } catch (const platform::AppError& e) {
            // The customer file is as it was: the records are read from it again.
            LoadCustomerFile();
            failed(e.message());
            return;
        }
        SearchActive = false;
        if (result.firstAdded >= 1) {
            showOtherRecord(result.firstAdded);
            setStatus(Texts.statusRecord);
        }
        showRecordCount();
        platform::dialogs().message(MsgKind::Information, texts.importCaption,
                                    texts.imported.arg(result.added).arg(result.skipped), MsgButtons::Ok);
    });
}

} // namespace customers
