// The settings dialog's work: the catalogue text, backup.inf, backup,
// restore and the open-folder buttons.
#include "settings/gui/form_config.h"

#include "common/trimmed.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/desktop.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "settings/backup.h"
#include "settings/config_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>

#include <algorithm>

namespace settings {

using platform::guarded;
using platform::MsgButtons;
using platform::MsgKind;

namespace {

// The folder chosen at the backup folder chooser's previous use in this run.
QString g_lastBackupChoice;

QString nativeList(const QStringList& names)
{
    return names.join(QLatin1Char('\n'));
}

} // namespace

// Resets the dialog for each showing. The backup.inf path must be built from DataPfad before
// LoadBackupPath reads it, and FormClose later writes to the same path. Each load goes through
// guarded, so a load that fails does not stop the other load or ApplyLanguage.
void TFormConfig::FormShow()
{
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(100);
    // The opener shows the hourglass until the dialog is up.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    RestoreDone = false;
    EditPfad->setText(DataPfad);
    // DataPfad ends with '/', so the name is simply appended: a data folder "D:/Daten/" gives
    // "D:/Daten/" followed by kBackupInfName.
    m_backupInf = DataPfad + QLatin1String(kBackupInfName);
    guarded([&] { LoadBackupPath(); });
    guarded([&] { LoadCatalogueText(); });
    ApplyLanguage();
}

// Writes the backup folder field, which CreateBackup may have changed, to the backup.inf in the
// data folder.
void TFormConfig::FormClose()
{
    guarded([&] { SaveBackupPath(); });
}

void TFormConfig::LoadBackupPath()
{
    // When readBackupPath gives nothing, the field keeps whatever text it already had.
    if (const auto path = readBackupPath(m_backupInf))
        EditBackup->setText(*path);
}

void TFormConfig::SaveBackupPath()
{
    writeBackupPath(m_backupInf, EditBackup->text());
}

// The memo and the format are cleared before the read, so a read that throws leaves an empty memo
// and a default format instead of the previous catalogue.
void TFormConfig::LoadCatalogueText()
{
    MemoArtikel->clear();
    m_catalogueFormat = {};
    const CatalogueText catalogue = readCatalogueText(ProdFile);
    MemoArtikel->setPlainText(catalogueForEditing(catalogue.text));
    // The format read here is handed back to writeCatalogueText by SaveCatalogueText, so the file
    // is written in the same text format it was read in.
    m_catalogueFormat = catalogue.format;
}

// Returns guarded's result, which BitBtn6Click uses to decide whether the dialog may close.
bool TFormConfig::SaveCatalogueText()
{
    // The raw text keeps what the plain text gives up (a non-breaking space
    // becomes a blank there).
    return guarded([&] {
        writeCatalogueText(ProdFile, catalogueFromEditing(MemoArtikel->document()->toRawText()), m_catalogueFormat);
    });
}

void TFormConfig::BitBtn6Click()
{
    // A catalogue that could not be written keeps the dialog open with the text.
    if (SaveCatalogueText())
        accept();
}

// The maximum is at least 1, so a total of 0 gives a 0..1 range rather than an empty one. repaint
// draws the bar at once, between files, instead of waiting for the event loop.
void TFormConfig::showProgress(int position, int total)
{
    ProgressBar1->setMaximum(std::max(total, 1));
    ProgressBar1->setValue(position);
    ProgressBar1->repaint();
}

// fileTime gives an invalid time when the folder has no customer file, and the question then shows
// Texts.noCustomerFile in its place.
QString TFormConfig::customerFileTime(const QString& folder) const
{
    const QDateTime time = fileTime(folder + QLatin1String(kCustomerFileName));
    return time.isValid() ? platform::datefmt::formatDateTime(time, platform::datefmt::localeForLanguage(Sprache))
                          : Texts.noCustomerFile;
}

// The result stays nullopt only when keepReplacedFiles throws an AppError, after the error box.
// Any other exception passes on to the caller.
std::optional<QString> TFormConfig::keepBeforeReplacing(const QString& folder, const QStringList& names)
{
    std::optional<QString> kept;
    try {
        kept = keepReplacedFiles(folder, names, QDateTime::currentDateTime());
    } catch (const platform::AppError& e) {
        platform::dialogs().message(MsgKind::Error, Texts.caption, Texts.keepFailed + e.message(), MsgButtons::Ok);
    }
    return kept;
}

// An empty data field returns without a message. The chooser opens at the folder picked earlier in
// this run, or else at the backup field's folder.
void TFormConfig::CreateBackup()
{
    const QString trimmedData = common::trimmed(EditPfad->text());
    if (trimmedData.isEmpty())
        return;
    const QString from = platform::folders::withSeparator(trimmedData);
    const QStringList names = filesInFolder(from);

    const QString start = !g_lastBackupChoice.isEmpty() ? g_lastBackupChoice : common::trimmed(EditBackup->text());
    const auto chosen = platform::dialogs().chooseFolder(Texts.chooseBackupFolder, start);
    if (!chosen)
        return;
    // The choice is remembered even when the backup below stops, so the next chooser opens there.
    g_lastBackupChoice = *chosen;
    const QString to = platform::folders::withSeparator(*chosen);
    // The empty-folder check comes only after a folder was chosen, and the warning names the
    // source folder.
    if (names.isEmpty()) {
        platform::dialogs().message(MsgKind::Warning, Texts.caption,
                                    Texts.nothingToBackUp + QDir::toNativeSeparators(from), MsgButtons::Ok);
        return;
    }

    // A newer customer file in the backup folder is not replaced unasked:
    // it may be the only copy of later work.
    QString kept;
    const QDateTime there = fileTime(to + QLatin1String(kCustomerFileName));
    const QDateTime here = fileTime(from + QLatin1String(kCustomerFileName));
    // Asks when the backup folder has a customer file and the data folder has none, or when the
    // backup's copy is newer. For example, a backup copy from 10:00 against a data copy from 09:00
    // asks; equal times do not.
    if (there.isValid() && (!here.isValid() || there > here)) {
        if (platform::dialogs().message(MsgKind::Confirmation, Texts.caption,
                                        Texts.backupQuestion.arg(QDir::toNativeSeparators(to), customerFileTime(to),
                                                                 customerFileTime(from)),
                                        MsgButtons::YesNo)
            != platform::MsgResult::Yes)
            return;
        // Keeps the backup folder's copies of the names about to be copied over them.
        const std::optional<QString> keptFolder = keepBeforeReplacing(to, names);
        if (!keptFolder)
            return;
        kept = *keptFolder;
    }

    ProgressBar1->setMaximum(std::max(int(names.size()), 1));
    ProgressBar1->setValue(0);
    const CopyResult result = copyFiles(from, to, names, [this](int position, int total) {
        showProgress(position, total);
    });
    // The field follows the new backup folder only when at least one file arrived there. FormClose
    // then stores it in backup.inf.
    if (!result.copied.isEmpty())
        EditBackup->setText(to);
    // Empty when nothing was kept. Otherwise it is appended to the error text, or shown alone
    // (trimmed) when all copies succeeded.
    const QString keptNote = kept.isEmpty() ? QString() : Texts.keptIn + QDir::toNativeSeparators(kept);
    if (!result.failed.isEmpty())
        platform::dialogs().message(MsgKind::Error, Texts.caption,
                                    Texts.backupIncomplete + nativeList(result.failed) + keptNote, MsgButtons::Ok);
    else if (!keptNote.isEmpty())
        platform::dialogs().message(MsgKind::Information, Texts.caption, keptNote.trimmed(), MsgButtons::Ok);
}

// Every check that fails shows its message and stops: empty fields, missing folders, nothing
// restorable. Declining the question, BeforeRestore refusing or a failed keep stop too, without a
// further box.
void TFormConfig::RestoreBackup()
{
    const QString trimmedBackup = common::trimmed(EditBackup->text());
    const QString trimmedData = common::trimmed(EditPfad->text());
    if (trimmedBackup.isEmpty() || trimmedData.isEmpty()) {
        platform::dialogs().message(MsgKind::Warning, Texts.caption,
                                    trimmedBackup.isEmpty() ? Texts.noBackupPath : Texts.noDataPath,
                                    MsgButtons::Ok);
        return;
    }
    const QString from = platform::folders::withSeparator(trimmedBackup);
    const QString to = platform::folders::withSeparator(trimmedData);
    if (!platform::folderExists(from)) {
        platform::dialogs().message(MsgKind::Error, Texts.caption,
                                    Texts.backupFolderMissing + QDir::toNativeSeparators(from),
                                    MsgButtons::Ok);
        return;
    }
    if (!platform::folderExists(to)) {
        platform::dialogs().message(MsgKind::Error, Texts.caption,
                                    Texts.dataFolderMissing + QDir::toNativeSeparators(to), MsgButtons::Ok);
        return;
    }
    // Only the backup folder's files that restorableFiles lets through count here and are kept
    // below.
    const QStringList toRestore = restorableFiles(filesInFolder(from));
    if (toRestore.isEmpty()) {
        platform::dialogs().message(MsgKind::Warning, Texts.caption,
                                    Texts.nothingToRestore + QDir::toNativeSeparators(from), MsgButtons::Ok);
        return;
    }
    if (platform::dialogs().message(MsgKind::Confirmation, Texts.caption,
                                    Texts.restoreQuestion.arg(QDir::toNativeSeparators(from), customerFileTime(from),
                                                              customerFileTime(to)),
                                    MsgButtons::YesNo)
        != platform::MsgResult::Yes)
        return;
    // With no BeforeRestore set, the restore goes on.
    if (BeforeRestore && !BeforeRestore())
        return;
    // What the restore replaces is kept in the data folder first.
    const std::optional<QString> kept = keepBeforeReplacing(to, toRestore);
    if (!kept)
        return;

    // The maximum comes from every file in the backup folder, since restoreFiles is given no list
    // of names.
    ProgressBar1->setMaximum(std::max(int(filesInFolder(from).size()), 1));
    ProgressBar1->setValue(0);
    const CopyResult result = restoreFiles(from, to, [this](int position, int total) {
        showProgress(position, total);
    });
    // RestoreDone is set only when at least one file was actually replaced.
    if (!result.copied.isEmpty()) {
        RestoreDone = true;
        // The memo shows the restored catalogue, so that saving the settings
        // does not write the old one back.
        guarded([&] { LoadCatalogueText(); });
    }
    // kept holds a value here, because the nullopt case returned above.
    const QString keptNote = kept->isEmpty() ? QString() : Texts.keptIn + QDir::toNativeSeparators(*kept);
    if (result.failed.isEmpty())
        platform::dialogs().message(MsgKind::Information, Texts.caption, Texts.restored + keptNote, MsgButtons::Ok);
    else
        platform::dialogs().message(MsgKind::Error, Texts.caption,
                                    Texts.restoreFailed + Texts.filesNotCopied + nativeList(result.failed) + keptNote,
                                    MsgButtons::Ok);
}

// An empty field does nothing. A missing folder and a failed openFolder each show an error box
// under the showFolder caption.
void TFormConfig::openFolderOf(const QLineEdit* field)
{
    const QString folder = common::trimmed(field->text());
    if (folder.isEmpty())
        return;
    if (!platform::folderExists(folder)) {
        platform::dialogs().message(MsgKind::Error, Texts.showFolder,
                                    Texts.folderMissing + QDir::toNativeSeparators(folder), MsgButtons::Ok);
        return;
    }
    if (!platform::desktop().openFolder(folder))
        platform::dialogs().message(MsgKind::Error, Texts.showFolder,
                                    Texts.openFolderFailed + QDir::toNativeSeparators(folder),
                                    MsgButtons::Ok);
}

void TFormConfig::BitBtn4Click()
{
    openFolderOf(EditPfad);
}

void TFormConfig::BitBtn5Click()
{
    openFolderOf(EditBackup);
}

} // namespace settings
