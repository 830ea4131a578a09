// The record store behind the main window's fields: loading, creating and
// writing the customer file, and moving records between store and fields.
#include "customers/gui/kunde.h"

#include "common/gui/field_validator.h"
#include "platform/command_guard.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTimer>

namespace customers {

using namespace customers;
using platform::MsgButtons;
using platform::MsgKind;

std::array<QLineEdit*, kFieldCount> TFormKunde::fieldEdits() const
{
    return {EditNumber, EditDatum, nullptr, EditName, EditVorname, EditCompany, Editmail, EditStreet,
            EditSNum, EditLand, EditPLZ, EditCity, EditPhone, EditMobile, EditFax};
}

CustomerFields TFormKunde::fieldTexts() const
{
    CustomerFields fields;
    const auto edits = fieldEdits();
    for (int k = 0; k < kFieldCount; ++k)
        fields[k] = edits[k] ? edits[k]->text() : titleText();
    return fields;
}

void TFormKunde::putFieldText(QLineEdit* edit, const QString& text)
{
    // A value longer than the typing limit stays whole when it comes from the file.
    if (auto* validator = edit->findChild<common::FieldValidator*>(QString(), Qt::FindDirectChildrenOnly))
        validator->allowLength(int(text.size()));
    edit->setText(text);
}

void TFormKunde::putFields(const CustomerFields& fields)
{
    const auto edits = fieldEdits();
    for (int k = 0; k < kFieldCount; ++k) {
        if (edits[k])
            putFieldText(edits[k], fields[k]);
        else
            putTitle(fields[k]);
    }
}

void TFormKunde::putTitle(const QString& title)
{
    m_recordTitle = m_shownTitle = title;
    ComboAnrede->setEditText(title);
}

QString TFormKunde::titleText() const
{
    // Shown in another language's words after a switch, the record's title
    // is written as the record holds it.
    const QString shown = ComboAnrede->currentText();
    return shown == m_shownTitle ? m_recordTitle : shown;
}

bool TFormKunde::LoadCustomerFile()
{
    std::optional<CustomerStore> store = readCustomerFile();
    if (!store)
        return false;
    showStore(std::move(*store));
    return true;
}

std::optional<CustomerStore> TFormKunde::readCustomerFile()
{
    CustomerStore store;
    const std::optional<QString> failure = platform::failureOf([&] { store.load(Paths.customerFile); });
    if (!failure)
        return store;
    // The store no longer stands for the file: whatever it holds must never
    // be written over the file, nor may this copy take or release the lock.
    m_fileUnreadable = true;
    m_unreadableReason = *failure;
    m_storeLoaded = false;
    Timer1->stop();
    enterReadOnlyMode();
    showFileUnreadable();
    return std::nullopt;
}

void TFormKunde::showFileUnreadable()
{
    platform::dialogs().message(MsgKind::Warning, Texts.readOnlyCaption,
                                Texts.fileUnreadable.arg(m_unreadableReason), MsgButtons::Ok);
}

void TFormKunde::showStore(CustomerStore&& store)
{
    Records = std::move(store);
    m_storeLoaded = true;
    if (Records.lineCount() > 1) {
        NewRecordMode = false;
        CurrentRecord = 1;
        ShowRecord(Records.line(1));
        setStatus(Texts.statusTop);
        emptyProductList();
        fillProductList(false);
        showRecordCount();
    } else if (Records.lineCount() == 1) {
        CurrentRecord = 0;
        BeginNewRecord();
    } else {
        CurrentRecord = 0;
        CreateCustomerFile();
    }
}

void TFormKunde::CreateCustomerFile()
{
    Records.clear();
    Records.append(headerLine());
    BeginNewRecord();
    writeCustomerFile();
}

void TFormKunde::writeCustomerFile()
{
    Records.save(Paths.customerFile);
    m_storeLoaded = true;
}

void TFormKunde::ShowRecord(const QString& line)
{
    // An empty line clears the fields; the title box keeps its text.
    if (line.isEmpty()) {
        ClearRecordControls();
        return;
    }
    putFields(splitCustomerLine(line));
}

void TFormKunde::ClearRecordControls()
{
    for (QLineEdit* edit : fieldEdits()) {
        if (edit)
            putFieldText(edit, QString());
    }
    putFieldText(EditDatum, platform::datefmt::formatShortDate(QDate::currentDate()));
    putFieldText(EditLand, Sprache != 0 ? QStringLiteral("US") : QStringLiteral("DE"));
}

void TFormKunde::BeginNewRecord()
{
    NewRecordMode = true;
    ClearRecordControls();
    // The title shown stays as the new record's, in the words it is shown in.
    putTitle(ComboAnrede->currentText());
    ++CurrentRecord;
}

void TFormKunde::StoreRecord()
{
    const QString line = joinCustomerFields(fieldTexts());
    // Without a line at the current index (a store without records, after a
    // move) the record is added rather than silently dropped.
    if (NewRecordMode || CurrentRecord < 1 || CurrentRecord >= Records.lineCount()) {
        Records.append(line);
        NewRecordMode = false;
        CurrentRecord = Records.lineCount() - 1;
        writeCustomerFile();
        ShowRecord(Records.line(CurrentRecord));
        return;
    }
    Records.replace(CurrentRecord, line);
    writeCustomerFile();
}

bool TFormKunde::DeleteCurrentRecord()
{
    // Line 0 is the header, never a record.
    if (CurrentRecord < 1 || !Records.remove(CurrentRecord))
        return false;
    if (Records.recordCount() >= 1) {
        writeCustomerFile();
        CurrentRecord = 1;
        ShowRecord(Records.line(1));
    } else {
        CurrentRecord = 0;
        CreateCustomerFile();
    }
    return true;
}

} // namespace customers
