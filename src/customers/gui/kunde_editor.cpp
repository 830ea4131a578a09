// The editor commands of the main window: navigation, new, save, delete,
// search, and the save prompt that guards unsaved changes.
#include "customers/gui/kunde.h"

#include "common/gui/status_panels.h"
#include "common/trimmed.h"
#include "customers/email_check.h"
#include "customers/number_suggestion.h"
#include "customers/product_files.h"
#include "customers/record_lookup.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace customers {

using namespace customers;
using platform::guarded;
using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

namespace {

inline constexpr qsizetype kRecordNotice = 500000;

} // namespace

void TFormKunde::setStatus(const QString& text)
{
    StatusBar->setPanelText(2, text);
}

void TFormKunde::showRecordCount()
{
    StatusBar->setPanelText(1, Texts.countPrefix + QString::number(Records.recordCount()));
}

// A record counts as changed when any field edit or the memo's document carries its modified flag;
// null entries in fieldEdits() are skipped, so a missing edit never counts as a change.
bool TFormKunde::HasUnsavedChanges() const
{
    for (const QLineEdit* edit : fieldEdits()) {
        if (edit && edit->isModified())
            return true;
    }
    return Memo1->document()->isModified();
}

// Clears exactly the flags HasUnsavedChanges reads, so after a save the next prompt finds nothing
// to ask about.
void TFormKunde::ClearModified()
{
    for (QLineEdit* edit : fieldEdits()) {
        if (edit)
            edit->setModified(false);
    }
    Memo1->document()->setModified(false);
}

QString TFormKunde::SuggestCustomerNumber() const
{
    return customers::SuggestCustomerNumber(Records);
}

bool TFormKunde::IsEmailPlausible() const
{
    return customers::IsEmailPlausible(Editmail->text());
}

// Nothing changed gives NoChanges without a dialog; No gives NotSaved and keeps nothing; Yes saves
// and gives Saved, or Refused when saveRecord declines (read-only file, or a taken number not
// confirmed). moveTo goes on only on NoChanges, while the new and search commands stop only on
// Refused.
TFormKunde::PromptResult TFormKunde::askSavePrompt()
{
    if (!HasUnsavedChanges())
        return PromptResult::NoChanges;
    if (platform::dialogs().askToSave(Texts.savePromptCaption, Texts.savePrompt, MsgButtons::YesNo)
        != MsgResult::Yes)
        return PromptResult::NotSaved;
    return saveRecord() ? PromptResult::Saved : PromptResult::Refused;
}

bool TFormKunde::saveRecord()
{
    // Another copy holds the lock, or the file could not be read: nothing is
    // written, the edits stay.
    if (ReadOnlyMode) {
        platform::dialogs().message(MsgKind::Information, Texts.readOnlyCaption,
                                    m_fileUnreadable ? Texts.fileUnreadableNotice : Texts.readOnlyNotice,
                                    MsgButtons::Ok);
        return false;
    }
    // The number is checked before anything is written, so declining leaves the file untouched and
    // the edits in place.
    if (!confirmNumber())
        return false;
    // A doubtful address only warns; the record is still written.
    if (!IsEmailPlausible())
        platform::dialogs().message(MsgKind::Warning, Texts.emailCaption, Texts.emailWarning, MsgButtons::Ok);
    StoreRecord();
    saveProductList();
    // Flags are cleared only after the record and its product list are written, so a save that
    // throws keeps the record marked as changed.
    ClearModified();
    setStatus(Texts.statusSaved);
    ComboBox1->setCurrentIndex(-1);
    showRecordCount();
    return true;
}

bool TFormKunde::confirmNumber()
{
    // Two customers under one number would share one product file, and
    // deleting either would delete the other's products.
    const QString number = common::trimmed(EditNumber->text());
    if (number.isEmpty())
        return true; // customers without a number share theirs on purpose
    // Record lines start at 1, so anything outside 1..lineCount-1 counts as adding: with lineCount
    // 5 the records are 1 to 4, and CurrentRecord 0 or 5 means a new record.
    const bool adding = NewRecordMode || CurrentRecord < 1 || CurrentRecord >= Records.lineCount();
    if (!adding && common::trimmed(splitCustomerLine(Records.line(CurrentRecord))[PosNumber]) == number)
        return true; // the record keeps its number
    // When adding, -1 excludes no line; otherwise the current record is left out so it does not
    // match itself.
    const qsizetype other = findOtherRecordWithNumber(Records, number, adding ? -1 : CurrentRecord);
    if (other < 1)
        return true;
    QString who = customerName(splitCustomerLine(Records.line(other)));
    // A nameless record is named by the record text and its line index, e.g. index 7.
    if (who.isEmpty())
        who = Texts.statusRecord + QLatin1Char(' ') + QString::number(other);
    // Yes keeps the operator's work, also when the program is being ended.
    return platform::dialogs().askToSave(Texts.label3, Texts.numberTaken.arg(number, who),
                                         MsgButtons::YesNoDefaultNo)
           == MsgResult::Yes;
}

bool TFormKunde::askToDelete()
{
    const CustomerFields record = splitCustomerLine(Records.line(CurrentRecord));
    return platform::dialogs().message(MsgKind::Confirmation, Texts.deleteCaption,
                                       Texts.deleteQuestion.arg(common::trimmed(record[PosNumber]),
                                                                customerName(record)),
                                       MsgButtons::YesNoDefaultNo)
           == MsgResult::Yes;
}

// The product list is emptied while CurrentRecord still names the old record, and is refilled only
// after the new record is shown.
void TFormKunde::showOtherRecord(qsizetype index)
{
    NewRecordMode = false;
    emptyProductList();
    CurrentRecord = index;
    ShowRecord(Records.line(index));
    fillProductList(true);
}

void TFormKunde::moveTo(Move move)
{
    // With unsaved changes the click only asks; the operator clicks again.
    if (askSavePrompt() != PromptResult::NoChanges)
        return;
    // The last record index is lineCount-1; planMove decides from it and the current index whether
    // a record is shown and which status text follows.
    const MovePlan plan = planMove(move, CurrentRecord, Records.lineCount() - 1);
    if (plan.show)
        showOtherRecord(plan.record);
    switch (plan.status) {
    case MoveStatus::TopOfFile: setStatus(Texts.statusTop); break;
    case MoveStatus::Record: setStatus(Texts.statusRecord); break;
    case MoveStatus::EndOfFile: setStatus(Texts.statusEnd); break;
    }
}

void TFormKunde::Button1Click()
{
    guarded([&] { moveTo(Move::First); });
}

void TFormKunde::Button2Click()
{
    guarded([&] { moveTo(Move::Previous); });
}

void TFormKunde::Button4Click()
{
    guarded([&] { moveTo(Move::Next); });
}

void TFormKunde::Button5Click()
{
    guarded([&] { moveTo(Move::Last); });
}

void TFormKunde::Button3Click()
{
    guarded([&] {
        if (ReadOnlyMode)
            return;
        // The notice only informs; the new record is still started.
        if (Records.recordCount() >= kRecordNotice)
            platform::dialogs().message(MsgKind::Information, QString(), Texts.fileSizeLimit, MsgButtons::Ok);
        // A No answer (NotSaved) still starts the new record and drops the edits; only a refused
        // save keeps them.
        if (askSavePrompt() == PromptResult::Refused)
            return;
        const platform::WaitCursor hourglass;
        // With SuggestNumbers at 0 or below no number is proposed and the number field stays as
        // BeginNewRecord leaves it.
        const QString suggestion = SuggestNumbers > 0 ? SuggestCustomerNumber() : QString();
        BeginNewRecord();
        if (!suggestion.isEmpty())
            putFieldText(EditNumber, suggestion);
        setStatus(Texts.statusNewRecord);
        emptyProductList();
    });
}

void TFormKunde::Button6Click()
{
    guarded([&] { saveRecord(); });
}

void TFormKunde::Button7Click()
{
    guarded([&] {
        if (ReadOnlyMode)
            return;
        if (NewRecordMode) {
            // Delete while adding deletes nothing: it abandons the unsaved record and shows record
            // 1.
            showOtherRecord(1); // the new record is abandoned
            return;
        }
        if (CurrentRecord < 1 || CurrentRecord >= Records.lineCount())
            return; // no record shown
        if (!askToDelete())
            return;
        // The products of the record removed, not of a number typed into
        // the field since.
        const QString number = common::trimmed(splitCustomerLine(Records.line(CurrentRecord))[PosNumber]);
        if (!DeleteCurrentRecord())
            return;
        emptyProductList();
        // Products are loaded only if a record is shown after the deletion.
        if (!NewRecordMode)
            fillProductList(true);
        // Another customer under the same number shares the file: it stays.
        if (findRecordByNumber(Records, number) < 1)
            deleteProductFile(Paths.dataFolder, number);
        setStatus(Texts.statusRecord);
        showRecordCount();
    });
}

void TFormKunde::Button8Click()
{
    guarded([&] {
        if (askSavePrompt() == PromptResult::Refused)
            return;
        const std::optional<QString> text =
            platform::dialogs().inputText(Texts.searchCaption, Texts.searchPrompt, SearchTerm);
        // Cancel or a blank term ends the search and forgets the term, so the next search starts
        // from record 1.
        if (!text || common::isBlank(*text)) {
            SearchTerm.clear();
            SearchActive = false;
            setStatus(Texts.statusRecord);
            return;
        }
        // While a search is active, a new term is searched from the record after the current one,
        // not from the start.
        if (FindRecord(*text, SearchActive)) {
            SearchActive = true;
            SearchTerm = *text;
            setStatus(Texts.statusSearchHit);
        } else {
            searchNotFound();
        }
    });
}

void TFormKunde::FindNext()
{
    if (!SearchActive)
        return;
    if (FindRecord(SearchTerm, true))
        setStatus(Texts.statusSearchHit);
    else
        searchNotFound();
}

// Ending the search here makes FindNext do nothing until a new term is entered.
void TFormKunde::searchNotFound()
{
    platform::dialogs().message(MsgKind::Information, QString(), QString::fromUtf16(kNotFound), MsgButtons::Ok);
    SearchActive = false;
    SearchTerm.clear();
    setStatus(Texts.statusRecord);
}

bool TFormKunde::FindRecord(const QString& text, bool continueSearch)
{
    const qsizetype from = continueSearch ? CurrentRecord + 1 : 1;
    const qsizetype hit = Records.find(text, qMax<qsizetype>(from, 1));
    if (hit < 1)
        return false;
    showOtherRecord(hit);
    return true;
}

} // namespace customers
