// The customer editor in the real main window, driven through its handlers:
// navigation and save prompts, new/save/delete/search, and the products.
#include "common/gui/status_panels.h"
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "platform/date_format.h"
#include "scripted_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tst_kunde_editor {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;
using testing::retype;
using testing::typeInto;

namespace {

// The fixture writes this header before the records, which is why every expected file starts with
// it. It names the 15 columns in order, so index 6 is the email.
const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";

// Taking the array size keeps embedded NUL bytes that the const char* constructor would stop at,
// and the minus one drops the final terminator.
template <size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N) - 1); // NUL bytes included
}

// New records get today's date in the platform's short format, so expected texts use the same
// formatter.
QString today()
{
    return platform::datefmt::formatShortDate(QDate::currentDate());
}

} // namespace

class KundeEditorTest : public testing::KundeWindowTest {
    Q_OBJECT

    // The delete question, answered.
    void expectDeleteQuestion(const QString& number, const QString& name, MsgResult answer, int language = 0)
    {
        // Language 0 is German and any other value English. The caller passes the name part as the
        // window shows it, for example "Beta, Bea", and the question comes with a Yes/No choice
        // where No is the default.
        const QString text = language == 0
                                 ? QString::fromUtf8("Diesen Kunden und seine Artikel löschen?\n\nKundennummer: %1\nName: %2")
                                 : QString("Delete this client and its products?\n\nClient No.: %1\nName: %2");
        auto& q = dlg().expectMessage(MsgKind::Confirmation, text.arg(number, name), answer);
        q.caption = language == 0 ? QString::fromUtf8("Datensatz löschen") : QString("Delete record");
        q.buttons = MsgButtons::YesNoDefaultNo;
    }
    // An implausible address brings up this warning, but the save still goes on (see
    // emailWarningStillSaves).
    void expectEmailWarning()
    {
        dlg().expectMessage(MsgKind::Warning, QString::fromUtf8("Überprüfen Sie die Emailadresse!")).caption = "Email";
    }
    // Every file below the test's root folder, the customer file left out.
    QStringList filesOutsideCustomerFile() const
    {
        QStringList out;
        // Hidden files count too, so a file made with a leading dot would not be missed.
        QDirIterator it(const_cast<KundeEditorTest*>(this)->f().root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith("/clients.csv"))
                out << path + ":" + QString::fromLatin1(testing::readBytes(path).toHex());
        }
        out.sort();
        return out;
    }

private slots:
    // The German system makes the window start with German texts such as "Kunden:" and
    // "Dateianfang".
    void initTestCase() { useGermanSystem(); }
    void init();
    void cleanup() { tearDownTest(); }

    void navigationAndStatus();
    void savePromptStopsNavigation_data();
    void savePromptStopsNavigation();
    void newRecord_data();
    void newRecord();
    void newRecordNoticeAtTheLimit();
    void saveNewRecordAppendsTrimmedValues();
    void saveExistingKeepsOtherLinesByteForByte_data();
    void saveExistingKeepsOtherLinesByteForByte();
    void emailWarningStillSaves_data();
    void emailWarningStillSaves();
    void recordTypedIntoAnEmptyFileIsKept();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteKeepsProductsThatAreNotTheRecords_data();
    void deleteKeepsProductsThatAreNotTheRecords();
    void savingUnderATakenNumberAsks_data();
    void savingUnderATakenNumberAsks();
    void deleteOnlyRecordLeavesHeader();
    void deleteAbandonsNewRecord();
    void search();
    void searchHitLeavesNewRecordMode();
    void badCustomerLines();
    void emptyRecordLineKeepsTheTitle();
    void valuesLongerThanAnEditHoldsStayWhole();

    void productsFollowTheRecord();
    void pickingProducts();
    void productBoxAddsWhatIsChosen_data();
    void productBoxAddsWhatIsChosen();
    void nonBreakingSpacesInProductsAreKept();
    void emptiedProductListKeepsFile();
    void newNumberWritesNewProductFile();
    void garbageProductFilesAndCatalogue();
    void unsafeNumbersWriteNothingOutside_data();
    void unsafeNumbersWriteNothingOutside();
    void numberPointingOutsideIsNotRead();
};

void KundeEditorTest::init()
{
    setUpTest();
}

void KundeEditorTest::navigationAndStatus()
{
    f().writeCustomers({"1;d;Herr;Alpha", "2;d;Frau;Beta", "3;d;Firma;Gamma"});
    auto w = testing::startKunde();
    QCOMPARE(w->EditName->text(), QString("Alpha"));
    QCOMPARE(w->statusText(1), QString("Kunden:  3"));
    QCOMPARE(w->statusText(2), QString("Dateianfang"));

    struct Step {
        void (customers::TFormKunde::*click)();
        int record;
        const char* name;
        const char* status;
    };
    // Button1 goes to the first record, Button2 to the previous one, Button4 to the next and
    // Button5 to the last. Button4 on the last record stays there. Status 2 reads "Dateianfang" on
    // the first record, "Dateiende" on the last and "Datensatz" in between.
    const Step steps[] = {
        {&customers::TFormKunde::Button2Click, 1, "Alpha", "Dateianfang"},
        {&customers::TFormKunde::Button4Click, 2, "Beta", "Datensatz"},
        {&customers::TFormKunde::Button5Click, 3, "Gamma", "Dateiende"},
        {&customers::TFormKunde::Button4Click, 3, "Gamma", "Dateiende"},
        {&customers::TFormKunde::Button2Click, 2, "Beta", "Datensatz"},
        {&customers::TFormKunde::Button1Click, 1, "Alpha", "Dateianfang"},
    };
    for (const Step& s : steps) {
        (w.get()->*s.click)();
        QCOMPARE(w->CurrentRecord, qsizetype(s.record));
        QCOMPARE(w->EditName->text(), QString(s.name));
        QCOMPARE(w->statusText(2), QString(s.status));
    }
    QCOMPARE(w->ComboAnrede->currentText(), QString("Herr"));
    // Moving between records leaves nothing unsaved.
    QVERIFY(!w->HasUnsavedChanges());
}

void KundeEditorTest::savePromptStopsNavigation_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes saves, no move") << true;
    QTest::newRow("no keeps the edits, no move") << false;
}

void KundeEditorTest::savePromptStopsNavigation()
{
    QFETCH(bool, yes);
    f().writeCustomers({"1;d;;Alpha;;;a@b.de", "2;d;;Beta"});
    auto w = testing::startKunde();
    // typeInto appends to the present text, so the name becomes "AlphaX".
    typeInto(w->EditName, "X");
    // The title box is not tracked; the name is.
    QVERIFY(w->HasUnsavedChanges());

    // Moving with unsaved changes asks first, and either answer keeps the current record.
    auto& prompt = dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", yes ? MsgResult::Yes : MsgResult::No);
    prompt.caption = QString::fromUtf8("Daten geändert");
    prompt.buttons = MsgButtons::YesNo;
    w->Button4Click();
    QCOMPARE(w->CurrentRecord, qsizetype(1));
    QCOMPARE(w->EditName->text(), QString("AlphaX"));

    if (yes) {
        QCOMPARE(f().readData("clients.csv"), kHeader + "1;d;;AlphaX;;;a@b.de;;;;;;;;\r\n2;d;;Beta\r\n");
        QCOMPARE(w->statusText(2), QString("Datensatz gespeichert"));
        w->Button4Click(); // nothing unsaved now: it moves
        QCOMPARE(w->CurrentRecord, qsizetype(2));
    } else {
        // No writes nothing and keeps the typed text, so the same question comes again on the next
        // move.
        QCOMPARE(f().readData("clients.csv"), kHeader + "1;d;;Alpha;;;a@b.de\r\n2;d;;Beta\r\n");
        dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult::No);
        w->Button5Click(); // the same prompt on the next click
        QCOMPARE(w->CurrentRecord, qsizetype(1));
        QVERIFY(w->HasUnsavedChanges());
    }
}

void KundeEditorTest::newRecord_data()
{
    QTest::addColumn<int>("suggest");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("number");
    // The suggestion is the last number plus one, keeping a prefix but not its leading zeros, so
    // "K-0099" gives "K-100". When the last number (4) is below another (5), the highest plus one
    // wins, giving 6. A last number that cannot be counted up ("12A") falls back to the highest
    // one that can. With suggestions off the field stays empty.
    QTest::newRow("suggested") << 1 << "1001" << "1002";
    QTest::newRow("prefix kept") << 1 << "K-0099" << "K-100";
    QTest::newRow("after a saved order: the highest number") << 1 << "4" << "6";
    QTest::newRow("the last cannot be counted up: the highest that can") << 1 << "12A" << "6";
    QTest::newRow("suggestion off") << 0 << "1001" << "";
}

void KundeEditorTest::newRecord()
{
    QFETCH(int, suggest);
    QFETCH(QString, last);
    QFETCH(QString, number);
    f().writeCustomers({"5;d;Frau;Erste", last + ";d;Frau;Letzte"});
    // Record 5 is shown first and has products, so the empty memo checked below shows that a new
    // record clears it.
    f().writeData("5product.dat", "P\r\n");
    auto w = testing::startKunde();
    w->SuggestNumbers = suggest;
    w->Button3Click();
    QVERIFY(w->NewRecordMode);
    QCOMPARE(w->EditNumber->text(), number);
    QCOMPARE(w->EditDatum->text(), today());
    QCOMPARE(w->EditLand->text(), QString("DE"));
    QCOMPARE(w->EditName->text(), QString());
    QCOMPARE(w->ComboAnrede->currentText(), QString("Frau")); // the title box keeps its text
    QCOMPARE(w->Memo1->toPlainText(), QString());
    QCOMPARE(w->statusText(2), QString("Neuen Datensatz anlegen"));
    // The count stays at 2, because the new record only counts once it is saved.
    QCOMPARE(w->statusText(1), QString("Kunden:  2"));
    // Clearing the fields for a new record does not count as a change.
    QVERIFY(!w->HasUnsavedChanges());
}

void KundeEditorTest::newRecordNoticeAtTheLimit()
{
    // 500000 records put the file at the limit, so Button3Click shows the information box before
    // it carries on.
    QByteArray bytes = kHeader;
    bytes.reserve(bytes.size() + 500000 * 3);
    for (int i = 0; i < 500000; ++i)
        bytes += "1\r\n";
    f().writeData("clients.csv", bytes);
    auto w = testing::startKunde();
    dlg().expectMessage(MsgKind::Information, QString::fromUtf8("Dateigröße überschreitet das Limit!"))
        .buttons = MsgButtons::Ok;
    w->Button3Click();
    QVERIFY(w->NewRecordMode); // the command goes on
}

void KundeEditorTest::saveNewRecordAppendsTrimmedValues()
{
    f().writeCustomers({"1;d"});
    auto w = testing::startKunde();
    w->Button3Click();
    // Blanks around the number and the name are trimmed on save, the country defaults to DE, and ü
    // is written as the single Windows-1252 byte 0xFC.
    typeInto(w->EditNumber, " 2 ");
    typeInto(w->EditName, QString::fromUtf8(" Müller "));
    typeInto(w->Editmail, "m@x.de");
    w->Button6Click();
    QCOMPARE(f().readData("clients.csv"),
             kHeader + "1;d\r\n2;" + today().toLatin1() + ";;M\xfcller;;;m@x.de;;;DE;;;;;\r\n");
    QVERIFY(!w->NewRecordMode);
    // The saved record becomes the second and current one, and new-record mode ends.
    QCOMPARE(w->CurrentRecord, qsizetype(2));
    QCOMPARE(w->EditName->text(), QString::fromUtf8("Müller"));
    QCOMPARE(w->EditNumber->text(), QString("2"));
    QCOMPARE(w->statusText(2), QString("Datensatz gespeichert"));
    QCOMPARE(w->statusText(1), QString("Kunden:  2"));
    QVERIFY(!w->HasUnsavedChanges());
}

void KundeEditorTest::saveExistingKeepsOtherLinesByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Only the edited line, record 2, is rewritten and filled out to 15 fields. Every other line
    // keeps its bytes, including invalid ones and an embedded NUL.
    QTest::newRow("Windows-1252 with odd bytes")
        << bytes("h\r\n1;a;;Alpha\x81\x00z\r\n2;b;;Beta\r\n3;\x9d\xff;x\r\n")
        << bytes("h\r\n1;a;;Alpha\x81\x00z\r\n2;b;;BetaX;;;;;;;;;;;\r\n3;\x9d\xff;x\r\n");
    // With a UTF-8 byte-order mark at the start, the mark and the UTF-8 bytes of the other lines
    // are kept.
    QTest::newRow("UTF-8 with mark")
        << QByteArray("\xEF\xBB\xBFh\r\n1;\xC3\xA4;;\xE2\x82\xAC\r\n2;b;;Beta\r\n3;c\r\n")
        << QByteArray("\xEF\xBB\xBFh\r\n1;\xC3\xA4;;\xE2\x82\xAC\r\n2;b;;BetaX;;;;;;;;;;;\r\n3;c\r\n");
}

void KundeEditorTest::saveExistingKeepsOtherLinesByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    f().writeData("clients.csv", before);
    auto w = testing::startKunde();
    w->Button4Click();
    typeInto(w->EditName, "X");
    // Record 2 has no address, so the warning is expected before the save.
    expectEmailWarning();
    w->Button6Click();
    QCOMPARE(f().readData("clients.csv"), after);
    QCOMPARE(w->CurrentRecord, qsizetype(2));
}

void KundeEditorTest::emailWarningStillSaves_data()
{
    QTest::addColumn<QString>("mail");
    QTest::addColumn<bool>("warned");
    // Whether a warning comes depends on a full stop after the at sign: an address with a full
    // stop only before it still warns.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("full stop before the at sign") << "anna.schmidt@example.com" << false;
    QTest::newRow("full stop only before the at sign") << "anna.schmidt@localhost" << true;
    QTest::newRow("plausible") << "anna@example.com" << false;
}

void KundeEditorTest::emailWarningStillSaves()
{
    QFETCH(QString, mail);
    QFETCH(bool, warned);
    f().writeCustomers({"1;d;;Alpha"});
    auto w = testing::startKunde();
    typeInto(w->Editmail, mail);
    typeInto(w->EditName, "!");
    if (warned)
        expectEmailWarning();
    w->Button6Click();
    // The line is saved whether or not the warning came.
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;d;;Alpha!;;;" + mail.toLatin1() + ";;;;;;;;\r\n");
}

void KundeEditorTest::recordTypedIntoAnEmptyFileIsKept()
{
    // Moving in a file without records shows empty fields outside new-record
    // mode (the title box keeping its text); what is typed there is still
    // added, not dropped.
    f().writeCustomers({});
    auto w = testing::startKunde();
    // A file without records opens in new-record mode. Button5 leaves that mode, but what is typed
    // afterwards is still appended as a new line, with an empty number, today's date, the title
    // box's "Herr" and DE.
    QVERIFY(w->NewRecordMode);
    w->Button5Click();
    QVERIFY(!w->NewRecordMode);
    typeInto(w->EditName, "Neu");
    typeInto(w->Editmail, "n@x.de");
    w->Button6Click();
    QCOMPARE(f().readData("clients.csv"), kHeader + ";" + today().toLatin1() + ";Herr;Neu;;;n@x.de;;;DE;;;;;\r\n");
    QCOMPARE(w->statusText(1), QString("Kunden:  1"));
}

void KundeEditorTest::deleteAsksFirst_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("yes");
    QTest::newRow("German, Yes deletes") << 0 << true;
    QTest::newRow("German, No keeps") << 0 << false;
    QTest::newRow("English, Yes deletes") << 1 << true;
    QTest::newRow("English, No keeps") << 1 << false;
}

void KundeEditorTest::deleteAsksFirst()
{
    QFETCH(int, language);
    QFETCH(bool, yes);
    f().writeCustomers({"1;a", "2;b;;Beta;Bea", "3;c"});
    f().writeData("1product.dat", "P1\r\n");
    f().writeData("2product.dat", "P2\r\n");
    const QByteArray before = f().readData("clients.csv");
    auto w = testing::startKunde();
    // Englisch1Click switches the window to English, as the question and status texts below show.
    if (language == 1)
        w->Englisch1Click();
    w->Button4Click();
    QCOMPARE(w->Memo1->toPlainText(), QString("P2"));
    expectDeleteQuestion("2", "Beta, Bea", yes ? MsgResult::Yes : MsgResult::No, language);
    w->Button7Click();
    dlg().verify();
    if (!yes) {
        QCOMPARE(f().readData("clients.csv"), before);
        QCOMPARE(w->CurrentRecord, qsizetype(2));
        QCOMPARE(w->EditName->text(), QString("Beta"));
        QCOMPARE(w->Memo1->toPlainText(), QString("P2"));
        QVERIFY(QFile::exists(f().dataDir() + "2product.dat"));
        return;
    }
    // The first record is shown next, not the following one.
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;a\r\n3;c\r\n");
    QCOMPARE(w->CurrentRecord, qsizetype(1));
    QCOMPARE(w->EditNumber->text(), QString("1"));
    QCOMPARE(w->Memo1->toPlainText(), QString("P1"));
    QVERIFY(!QFile::exists(f().dataDir() + "2product.dat"));
    QVERIFY(QFile::exists(f().dataDir() + "1product.dat"));
    QCOMPARE(w->statusText(2), language == 0 ? QString("Datensatz") : QString("Record"));
    QCOMPARE(w->statusText(1), language == 0 ? QString("Kunden:  2") : QString("Clients:  2"));
}

void KundeEditorTest::deleteKeepsProductsThatAreNotTheRecords_data()
{
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<QString>("typedNumber"); // typed into the shown record, not saved
    QTest::addColumn<QStringList>("productFilesLeft");
    // A product file goes only when no other record has the same number. A number typed but not
    // saved does not count: the stored number 7 decides, so 7product.dat goes and 8product.dat
    // stays.
    QTest::newRow("own number: its products go") << QStringList{"7;a;;Erste", "8;b;;Zweite"} << QString()
                                                 << QStringList{"8product.dat"};
    QTest::newRow("a number another customer shares: the products stay")
        << QStringList{"7;a;;Erste", "7;b;;Zweite"} << QString() << QStringList{"7product.dat", "8product.dat"};
    QTest::newRow("a number typed but not saved: the record's products go")
        << QStringList{"7;a;;Erste", "8;b;;Zweite"} << "8" << QStringList{"8product.dat"};
}

void KundeEditorTest::deleteKeepsProductsThatAreNotTheRecords()
{
    QFETCH(QStringList, customers);
    QFETCH(QString, typedNumber);
    QFETCH(QStringList, productFilesLeft);
    f().writeCustomers(customers);
    f().writeData("7product.dat", "P7\r\n");
    f().writeData("8product.dat", "P8\r\n");
    auto w = testing::startKunde();
    if (!typedNumber.isEmpty())
        retype(w->EditNumber, typedNumber);
    expectDeleteQuestion("7", "Erste", MsgResult::Yes);
    w->Button7Click();
    // Each row leaves exactly one record.
    QCOMPARE(w->Records.recordCount(), qsizetype(1));
    QCOMPARE(QDir(f().dataDir()).entryList({"*product.dat"}, QDir::Files), productFilesLeft);
}

void KundeEditorTest::savingUnderATakenNumberAsks_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("record"); // the record edited; 0 a new one
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("yes");
    const QString german = QString::fromUtf8("Die Kundennummer %1 gehört bereits einem anderen Kunden (%2). Beide "
                                             "würden sich dann eine Artikeldatei teilen.\n\nTrotzdem unter dieser "
                                             "Nummer speichern?");
    const QString english = "Client No. %1 already belongs to another client (%2). Both would then share one "
                            "product file.\n\nSave under this number anyway?";
    // The typed number is trimmed before the comparison, so " 1001 " is taken too. The owner is
    // named as "Name, Vorname", or by the company name when there is no name, or in English as
    // "Record 4" when there is neither.
    QTest::newRow("new, taken, No saves nothing") << 0 << 0 << "1001" << german.arg("1001", "Alpha, Anna") << false;
    QTest::newRow("new, taken, Yes saves") << 0 << 0 << " 1001 " << german.arg("1001", "Alpha, Anna") << true;
    QTest::newRow("new, taken, English") << 1 << 0 << "1001" << english.arg("1001", "Alpha, Anna") << false;
    QTest::newRow("new, taken by a record without a name")
        << 0 << 0 << "1003" << german.arg("1003", "Firma Gamma") << false;
    QTest::newRow("new, taken by a record without any name")
        << 1 << 0 << "1004" << english.arg("1004", "Record 4") << true;
    QTest::newRow("new, free") << 0 << 0 << "1005" << QString() << true;
    QTest::newRow("new, no number") << 0 << 0 << "" << QString() << true;
    QTest::newRow("changed to a taken number") << 0 << 2 << "1001" << german.arg("1001", "Alpha, Anna") << true;
    QTest::newRow("changed to a taken number, No") << 0 << 2 << "1001" << german.arg("1001", "Alpha, Anna") << false;
    // No question comes when the number is empty, free, or unchanged from the record's own number,
    // even if another record shares it already.
    QTest::newRow("number kept, shared already") << 0 << 5 << "1002" << QString() << true;
}

void KundeEditorTest::savingUnderATakenNumberAsks()
{
    QFETCH(int, language);
    QFETCH(int, record);
    QFETCH(QString, number);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    // Records 2 and 5 already share 1002, for the row that keeps a number which is shared already.
    f().writeCustomers({"1001;d;;Alpha;Anna;;a@b.de", "1002;d;;Beta;;;b@b.de", "1003;d;;;;Firma Gamma;c@b.de",
                        "1004;d;;;;;d@b.de", "1002;d;;Zweitbeta;;;e@b.de"});
    const QByteArray before = f().readData("clients.csv");
    auto w = testing::startKunde();
    if (language == 1)
        w->Englisch1Click();
    if (record == 0) {
        w->Button3Click();
        typeInto(w->EditNumber, number);
        typeInto(w->Editmail, "n@b.de");
    } else {
        // Steps forward to the record being edited, and retype then replaces its number.
        while (w->CurrentRecord < record)
            w->Button4Click();
        retype(w->EditNumber, number);
    }
    retype(w->EditName, "Neu");
    if (!question.isEmpty()) {
        auto& q = dlg().expectMessage(MsgKind::Confirmation, question, yes ? MsgResult::Yes : MsgResult::No);
        q.caption = language == 0 ? "Kundennummer" : "Client No.";
        q.buttons = MsgButtons::YesNoDefaultNo;
    }
    w->Button6Click();
    dlg().verify();
    if (!yes) {
        // Nothing written; the edits stay for another number.
        QCOMPARE(f().readData("clients.csv"), before);
        QVERIFY(w->HasUnsavedChanges());
        // After No, a new record stays in new-record mode so that another number can be typed.
        QCOMPARE(w->NewRecordMode, record == 0);
        return;
    }
    QVERIFY(!w->HasUnsavedChanges());
    // A new record is appended as the sixth, while an edited one stays in its place.
    const qsizetype line = record == 0 ? 6 : record;
    QCOMPARE(w->Records.recordCount(), qsizetype(record == 0 ? 6 : 5));
    // The number is stored trimmed.
    QCOMPARE(w->Records.line(line).section(';', 0, 0), number.trimmed());
    QVERIFY(w->Records.line(line).contains(";Neu"));
}

void KundeEditorTest::deleteOnlyRecordLeavesHeader()
{
    f().writeData("clients.csv", "\xEF\xBB\xBF" + kHeader + "1;\xC3\xA4\r\n");
    auto w = testing::startKunde();
    expectDeleteQuestion("1", "", MsgResult::Yes);
    w->Button7Click();
    QCOMPARE(f().readData("clients.csv"), kHeader); // a new file: Windows-1252, no mark
    // With no record left to show, the window goes to new-record mode with today's date.
    QVERIFY(w->NewRecordMode);
    QCOMPARE(w->EditDatum->text(), today());
    QCOMPARE(w->statusText(1), QString("Kunden:  0"));
}

void KundeEditorTest::deleteAbandonsNewRecord()
{
    f().writeCustomers({"1;a", "2;b"});
    auto w = testing::startKunde();
    w->Button5Click();
    w->Button3Click();
    typeInto(w->EditName, "verworfen");
    // The new record is dropped, and the first record is shown, not the last one that was shown
    // before.
    w->Button7Click(); // asks nothing
    QVERIFY(!w->NewRecordMode);
    QCOMPARE(w->CurrentRecord, qsizetype(1));
    QCOMPARE(w->EditNumber->text(), QString("1"));
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;a\r\n2;b\r\n");
}

void KundeEditorTest::search()
{
    f().writeCustomers({"1;x;;Meier;Anna", "2;x;;Schulz;Bea", "3;x;;Meier;Carl", "4;x;;meier;Dora"});
    auto w = testing::startKunde();

    // The search looks for the exact text, case-sensitive, in the raw line, starting from the
    // first record. "Meier" therefore hits records 1 and 3 but not "meier" in 4.
    dlg().expectInput(QString("Meier"));
    w->Button8Click();
    const testing::Asked& asked = dlg().asked().last();
    QCOMPARE(asked.caption, QString("Suche"));
    QCOMPARE(asked.text, QString("Suchbegriff eingeben"));
    QCOMPARE(asked.initial, QString());
    QCOMPARE(w->CurrentRecord, qsizetype(1));
    QVERIFY(w->SearchActive);
    QCOMPARE(w->statusText(2), QString("F3 um weiterzusuchen"));

    // F3 searches on from after the current record.
    w->FormKeyDown(Qt::Key_F3);
    QCOMPARE(w->CurrentRecord, qsizetype(3));
    // Nothing after record 3 matches, and the search does not wrap round. It ends and clears its
    // term.
    dlg().expectMessage(MsgKind::Information, "Not found!"); // exact case, no wrap
    w->FormKeyDown(Qt::Key_F3);
    QCOMPARE(w->CurrentRecord, qsizetype(3));
    QVERIFY(!w->SearchActive);
    QCOMPARE(w->SearchTerm, QString());
    QCOMPARE(w->statusText(2), QString("Datensatz"));
    w->FormKeyDown(Qt::Key_F3); // no active search: nothing

    // Across a field border, from the first record.
    dlg().expectInput(QString("Schulz;Be"));
    w->Button8Click();
    QCOMPARE(w->CurrentRecord, qsizetype(2));
    // A new search while one is active starts after the current record.
    dlg().expectInput(QString("x;;"));
    // Record 2 also contains "x;;", so the hit on 3 shows the search started after it. The dialog
    // offers the previous term.
    w->Button8Click();
    QCOMPARE(dlg().asked().last().initial, QString("Schulz;Be"));
    QCOMPARE(w->CurrentRecord, qsizetype(3));

    // A cancelled input ends the active search.
    dlg().expectInput(std::nullopt);
    w->Button8Click();
    QVERIFY(!w->SearchActive);
    QCOMPARE(w->statusText(2), QString("Datensatz"));
    // A term of blanks only moves nothing.
    dlg().expectInput(QString("   "));
    w->Button8Click();
    QCOMPARE(w->CurrentRecord, qsizetype(3));
}

void KundeEditorTest::searchHitLeavesNewRecordMode()
{
    f().writeCustomers({"1;x;;Alpha", "2;x;;Beta"});
    auto w = testing::startKunde();
    w->Button3Click();
    dlg().expectInput(QString("Beta"));
    w->Button8Click();
    // The hit leaves new-record mode, so the save below updates record 2 instead of appending a
    // new line.
    QVERIFY(!w->NewRecordMode);
    typeInto(w->EditName, "2");
    expectEmailWarning();
    w->Button6Click();
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;x;;Alpha\r\n2;x;;Beta2;;;;;;;;;;;\r\n");
}

void KundeEditorTest::badCustomerLines()
{
    // The file holds a header, a two-field line, a line of 17 fields and a 200000-character line,
    // and ends in 3000 bytes of noise with no line end.
    QByteArray bytes = "h\r\n1;2\r\n";
    bytes += "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q\r\n";
    bytes += QByteArray(200000, 'L') + "\r\n";
    for (int i = 0; i < 3000; ++i)
        bytes += char((i * 131) % 256);
    f().writeData("clients.csv", bytes);
    auto w = testing::startKunde();
    QCOMPARE(w->EditNumber->text(), QString("1"));
    QCOMPARE(w->EditDatum->text(), QString("2"));
    QCOMPARE(w->ComboAnrede->currentText(), QString());
    QCOMPARE(w->EditFax->text(), QString());
    for (int i = 0; i < 6; ++i)
        w->Button4Click();
    w->Button1Click();
    w->Button4Click();
    QCOMPARE(w->EditFax->text(), QString("o")); // 17 values: the first 15 shown
    typeInto(w->EditName, "!");
    expectEmailWarning();
    w->Button6Click();
    QByteArray expected = bytes;
    // Only that line is rewritten, with "!" added to its fourth field and the fields after the
    // fifteenth dropped. Every other byte, the noise included, stays.
    expected.replace("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q\r\n", "a;b;c;d!;e;f;g;h;i;j;k;l;m;n;o\r\n");
    QCOMPARE(f().readData("clients.csv"), expected);
}

void KundeEditorTest::emptyRecordLineKeepsTheTitle()
{
    // The empty line still counts as record 2.
    f().writeCustomers({"1;d;Frau;Alpha;;;a@b.de", "", "3;d;Herr;Gamma"});
    auto w = testing::startKunde();
    w->Button4Click();
    QCOMPARE(w->CurrentRecord, qsizetype(2));
    // The fields are cleared to a new record's defaults; the title box keeps its text.
    QCOMPARE(w->EditName->text(), QString());
    QCOMPARE(w->EditNumber->text(), QString());
    QCOMPARE(w->EditDatum->text(), today());
    QCOMPARE(w->EditLand->text(), QString("DE"));
    QCOMPARE(w->ComboAnrede->currentText(), QString("Frau"));
    w->Button4Click();
    // A record with a title sets the title box again.
    QCOMPARE(w->ComboAnrede->currentText(), QString("Herr"));
}

void KundeEditorTest::valuesLongerThanAnEditHoldsStayWhole()
{
    // Longer than the 32 767 characters a line edit holds by default.
    const QString title(33000, 't');
    const QString name(40000, 'n');
    // The title goes into the editable title box, and both widgets take the whole value.
    f().writeCustomers({"1;d;" + title + ";" + name + ";;;a@b.de"});
    auto w = testing::startKunde();
    QCOMPARE(w->ComboAnrede->currentText(), title);
    QCOMPARE(w->EditName->text(), name);
    typeInto(w->EditName, "!");
    typeInto(w->EditVorname, "V");
    w->Button6Click();
    // Both long values are written back at their full length.
    QCOMPARE(f().readData("clients.csv"), kHeader + ("1;d;" + title + ";" + name + "!;V;;a@b.de;;;;;;;;\r\n").toLatin1());
}

void KundeEditorTest::productsFollowTheRecord()
{
    f().writeCustomers({"1;a", ";b", "2;c"});
    f().writeData("1product.dat", "A-1\r\nA-2\r\n");
    f().writeData("product.dat", "geteilt\r\n");
    // Each catalogue line becomes a box item, the empty one too, which makes four items. No item
    // is chosen at the start.
    f().writeData("config.dat", "A-1\r\nA-100 Lampe\r\n\r\nA-10\r\n");
    auto w = testing::startKunde();
    QCOMPARE(w->ComboBox1->count(), 4);
    QCOMPARE(w->ComboBox1->itemText(1), QString("A-100 Lampe"));
    QCOMPARE(w->ComboBox1->currentIndex(), -1);
    // The lines of the product file appear in the memo separated by LF.
    QCOMPARE(w->Memo1->toPlainText(), QString("A-1\nA-2"));
    w->Button4Click(); // no number: customers without one share product.dat
    QCOMPARE(w->Memo1->toPlainText(), QString("geteilt"));
    w->Button4Click();
    QCOMPARE(w->Memo1->toPlainText(), QString());
    QVERIFY(!w->HasUnsavedChanges());
}

void KundeEditorTest::pickingProducts()
{
    f().writeCustomers({"1;a;;;;;a@b.de"});
    f().writeData("1product.dat", "A-100 Lampe\r\n");
    f().writeData("config.dat", "A-1\r\nA-100 Lampe\r\nB-7\r\n");
    auto w = testing::startKunde();
    // No change is recorded either.
    w->ComboBox1Select(0); // "A-1" is part of a line already there
    QCOMPARE(w->Memo1->toPlainText(), QString("A-100 Lampe"));
    QVERIFY(!w->HasUnsavedChanges());
    w->ComboBox1->setCurrentIndex(2);
    w->ComboBox1Select(2);
    // The second pick of B-7 adds nothing, since the list already holds it.
    w->ComboBox1Select(2);
    QCOMPARE(w->Memo1->toPlainText(), QString("A-100 Lampe\nB-7"));
    QVERIFY(w->HasUnsavedChanges());
    // Typed into the box and confirmed with Enter, without picking: nothing is added.
    w->ComboBox1->lineEdit()->clear();
    QTest::keyClicks(w->ComboBox1->lineEdit(), "C-9");
    QCOMPARE(w->ComboBox1->currentText(), QString("C-9"));
    QTest::keyClick(w->ComboBox1->lineEdit(), Qt::Key_Return);
    QCOMPARE(w->Memo1->toPlainText(), QString("A-100 Lampe\nB-7"));
    w->Button6Click();
    // The save writes CR LF after every line and leaves no item chosen in the box.
    QCOMPARE(f().readData("1product.dat"), QByteArray("A-100 Lampe\r\nB-7\r\n"));
    QCOMPARE(w->ComboBox1->currentIndex(), -1);
    QVERIFY(!w->HasUnsavedChanges());
}

void KundeEditorTest::productBoxAddsWhatIsChosen_data()
{
    // Steps on the product box: keys in the closed box ("Down", "Up",
    // "PageDown", "End"), "wheel" (one notch down), "Enter" on the box,
    // "open" (the list drops down), "list:Down" and "list:Enter" in the open
    // list, "click:n" on item n of the open list.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("products");
    QTest::addColumn<int>("shown"); // the box's item afterwards
    // Moving through the closed box only changes the item shown, and only Enter or a click adds
    // one. Four arrows go from no item (-1) to 0, 1, 2 and back to 1.
    QTest::newRow("arrow keys pass over items") << QStringList{"Down", "Down", "Down", "Up"} << "" << 1;
    QTest::newRow("page keys pass over items") << QStringList{"PageDown", "PageDown", "End"} << "" << 1;
    QTest::newRow("the wheel passes over items") << QStringList{"wheel", "wheel"} << "" << 1;
    QTest::newRow("Enter adds the item reached") << QStringList{"Down", "Down", "Enter"} << "B-2" << 1;
    // The open list starts on its first item.
    QTest::newRow("in the open list: arrows then Enter") << QStringList{"open", "list:Down", "list:Down", "list:Enter"}
                                                         << "C-3" << 2;
    QTest::newRow("in the open list: a click") << QStringList{"open", "click:2"} << "C-3" << 2;
    // Down then Enter adds A-1, and two more Downs reach C-3, which the second Enter adds.
    QTest::newRow("two items chosen") << QStringList{"Down", "Enter", "Down", "Down", "Enter"} << "A-1\nC-3" << 2;
}

void KundeEditorTest::productBoxAddsWhatIsChosen()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, products);
    QFETCH(int, shown);
    f().writeCustomers({"1;a;;;;;a@b.de"});
    f().writeData("config.dat", "A-1\r\nB-2\r\nC-3\r\n");
    auto w = testing::startKunde();
    w->show();
    // Keys and clicks only arrive in a shown, active window.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QComboBox* box = w->ComboBox1;
    box->setFocus();
    for (const QString& step : steps) {
        QAbstractItemView* list = box->view();
        if (step == "open") {
            box->showPopup();
            QTRY_VERIFY(list->isVisible());
            // The box takes no release for a pick this soon after opening.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        } else if (step == "wheel") {
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            // One notch is 120 units, and a negative y value scrolls down.
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        } else if (step.startsWith("list:")) {
            QTest::keyClick(list, step == "list:Enter" ? Qt::Key_Return : Qt::Key_Down);
        } else if (step.startsWith("click:")) {
            // Rows count from 0, so "click:2" hits C-3.
            const QRect item = list->visualRect(list->model()->index(step.mid(6).toInt(), 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            const Qt::Key key = step == "Down"       ? Qt::Key_Down
                                : step == "Up"       ? Qt::Key_Up
                                : step == "PageDown" ? Qt::Key_PageDown
                                : step == "End"      ? Qt::Key_End
                                                     : Qt::Key_Return;
            QTest::keyClick(box->lineEdit(), key);
        }
    }
    // Every step sequence must end with the list closed.
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(w->Memo1->toPlainText(), products);
    // A change is recorded exactly when something was added.
    QCOMPARE(w->HasUnsavedChanges(), !products.isEmpty());
    QCOMPARE(box->currentIndex(), shown);
}

void KundeEditorTest::nonBreakingSpacesInProductsAreKept()
{
    // The literal is split so the following "7" is not read into the hex escape \xA0.
    const QByteArray products = "A-100\xA0Lampe\r\nB\xA0\xA0" "7\r\n"; // 0xA0: no-break space
    f().writeCustomers({"1;a;;;;;a@b.de"});
    f().writeData("1product.dat", products);
    auto w = testing::startKunde();
    typeInto(w->EditName, "!");
    // The no-break space is added to the end of the last product line. It is written as byte 0xA0
    // and not trimmed away like a blank.
    typeInto(w->Memo1, QString(QChar(0x00A0)));
    w->Button6Click();
    QCOMPARE(f().readData("1product.dat"), products.chopped(2) + "\xA0\r\n");
}

void KundeEditorTest::emptiedProductListKeepsFile()
{
    f().writeCustomers({"1;a;;;;;a@b.de", "2;b"});
    f().writeData("1product.dat", "P1\r\n");
    auto w = testing::startKunde();
    w->Memo1->selectAll();
    QTest::keyClick(w->Memo1, Qt::Key_Delete);
    QVERIFY(w->HasUnsavedChanges());
    w->Button6Click();
    // An emptied list leaves the file as it was, so the old products come back when the record is
    // shown again.
    QCOMPARE(f().readData("1product.dat"), QByteArray("P1\r\n"));
    w->Button4Click();
    w->Button1Click();
    QCOMPARE(w->Memo1->toPlainText(), QString("P1"));
}

void KundeEditorTest::newNumberWritesNewProductFile()
{
    f().writeCustomers({"1;a;;;;;a@b.de"});
    f().writeData("1product.dat", "P1\r\n");
    auto w = testing::startKunde();
    // A new number gets its own product file with the products, and the old number's file is kept.
    retype(w->EditNumber, "9");
    w->Button6Click();
    QCOMPARE(f().readData("9product.dat"), QByteArray("P1\r\n"));
    QCOMPARE(f().readData("1product.dat"), QByteArray("P1\r\n"));
    QCOMPARE(f().readData("clients.csv"), kHeader + "9;a;;;;;a@b.de;;;;;;;;\r\n");
}

void KundeEditorTest::garbageProductFilesAndCatalogue()
{
    // One 300000-character line followed by 2000 noise bytes with no line end, used for both the
    // catalogue and a product file.
    QByteArray garbage = QByteArray(300000, 'x') + "\r\n";
    for (int i = 0; i < 2000; ++i)
        garbage += char((i * 37) % 256);
    f().writeCustomers({"1;a;;;;;a@b.de", "2;b"});
    f().writeData("config.dat", garbage);
    f().writeData("1product.dat", garbage);
    f().writeData("2product.dat", "\xff\xfe\x41"); // UTF-16 with an odd byte
    auto w = testing::startKunde();
    // The long line arrives whole, as one box item and as one memo line.
    QCOMPARE(w->ComboBox1->itemText(0).size(), qsizetype(300000));
    QCOMPARE(w->Memo1->toPlainText().section('\n', 0, 0).size(), qsizetype(300000));
    w->Button4Click();
    w->Button1Click();
    w->ComboBox1Select(1);
    w->Button6Click();
    // After an item from the noise is picked and saved, the long line is still at the start of the
    // file, and the customer line is filled out to 15 fields.
    QVERIFY(f().readData("1product.dat").startsWith(QByteArray(300000, 'x') + "\r\n"));
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;a;;;;;a@b.de;;;;;;;;\r\n2;b\r\n");
}

void KundeEditorTest::unsafeNumbersWriteNothingOutside_data()
{
    QTest::addColumn<QString>("number");
    // Each number would point a product file name outside the data folder.
    QTest::newRow("parent folder") << "../outside";
    QTest::newRow("sub folder") << "sub/x";
    QTest::newRow("backslash") << "..\\outside";
    QTest::newRow("dot dot") << "..";
}

void KundeEditorTest::unsafeNumbersWriteNothingOutside()
{
    QFETCH(QString, number);
    f().writeCustomers({"1;a"});
    // The files these numbers would reach, one where "../outside" leads and one in a subfolder,
    // must stay as they are.
    testing::writeBytes(f().userDir() + "outsideproduct.dat", "fremd\r\n");
    testing::writeBytes(f().dataDir() + "sub/xproduct.dat", "sub\r\n");
    auto w = testing::startKunde();
    const QStringList before = filesOutsideCustomerFile();

    w->Button3Click();
    typeInto(w->EditNumber, number);
    typeInto(w->Editmail, "a@b.de");
    typeInto(w->Memo1, "A-1");
    // The product write is refused, and an error box containing "Cannot write file" appears.
    dlg().expectMessageContaining(MsgKind::Error, "Cannot write file");
    w->Button6Click();
    // The record is stored; the product write fails and the rest of the save is skipped.
    QCOMPARE(f().readData("clients.csv"),
             kHeader + "1;a\r\n" + number.toLatin1() + ";" + today().toLatin1() + ";;;;;a@b.de;;;DE;;;;;\r\n");
    // The record stays marked as changed, because the save did not finish.
    QVERIFY(w->HasUnsavedChanges());
    QCOMPARE(filesOutsideCustomerFile(), before);

    expectDeleteQuestion(number, "", MsgResult::Yes);
    w->Button7Click(); // deleting the record deletes no file elsewhere
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;a\r\n");
    QCOMPARE(filesOutsideCustomerFile(), before);
}

void KundeEditorTest::numberPointingOutsideIsNotRead()
{
    // The first record's stored number leads outside the data folder, so its product file is not
    // read and the memo stays empty, also after moving away and back.
    f().writeCustomers({"../outside;a", "2;b"});
    testing::writeBytes(f().userDir() + "outsideproduct.dat", "fremd\r\n");
    auto w = testing::startKunde();
    QCOMPARE(w->Memo1->toPlainText(), QString());
    w->Button4Click();
    w->Button1Click();
    QCOMPARE(w->Memo1->toPlainText(), QString());
}

KTX_GUI_TEST_MAIN(KundeEditorTest)
} // namespace tst_kunde_editor

#include "tst_kunde_editor.moc"
