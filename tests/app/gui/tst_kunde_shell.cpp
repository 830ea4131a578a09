// The main window's frame: first start, closing, the language switch, the
// controls and their state, keys, and what the field edits accept.
#include "app/main_settings.h"
#include "common/gui/status_panels.h"
#include "common/record_fields.h"
#include "common/trimmed.h"
#include "failing_writes.h"
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/screenshots.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/settings_file.h"
#include "platform/file_stamp.h"
#include "platform/date_format.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace tst_kunde_shell {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;
using testing::typeInto;

namespace {

// The header line of the customer file: fifteen columns with fourteen ';' separators, ending in CR
// LF. A file written at first start holds only this line.
const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";

// Every text the language switch sets, in a fixed order.
QStringList shownTexts(const customers::TFormKunde& w)
{
    // The order is fixed because the two languages are compared entry by entry: the title, Label1
    // to Label17, the tool buttons, the menu actions, the title box items, then the fixed texts
    // and the help file name.
    QStringList out{w.windowTitle()};
    for (int i = 1; i <= 17; ++i)
        out << w.findChild<QLabel*>(QStringLiteral("Label%1").arg(i))->text();
    for (const QToolButton* b : w.findChildren<QToolButton*>()) {
        // Children whose names start with "qt_" are skipped, so only the form's own buttons are
        // counted. Each entry ties a tooltip to its button's object name.
        if (!b->objectName().startsWith("qt_"))
            out << b->objectName() + "=" + b->toolTip();
    }
    for (const QAction* a : {w.Sprache1, w.Englisch1, w.Deutsch1, w.Drucken1, w.Adressen1, w.Liste1,
                             w.NachUpdatessuchen1, w.Hilfe1, w.berKtxClient1, w.Beenden1})
        out << a->text();
    for (int i = 0; i < w.ComboAnrede->count(); ++i)
        out << w.ComboAnrede->itemText(i);
    out << w.Texts.savePrompt << w.Texts.statusTop << w.Texts.lockHolder
        << w.Texts.readOnlyNotice << w.HelpFile.section('/', -1);
    return out;
}

} // namespace

// Each test starts a fresh customer window from the fixture's files and expected dialog boxes, set
// up in init and torn down in cleanup.
class KundeShellTest : public testing::KundeWindowTest {
    Q_OBJECT

private slots:
    // Set once for the whole run, so a first start with nothing stored derives German, language 0.
    void initTestCase() { useGermanSystem(); }
    void init();
    void cleanup() { tearDownTest(); }

    void firstStartWithEmptyFolders();
    void storedLanguageAtTheNextStart_data();
    void storedLanguageAtTheNextStart();
    void languageSwitchKeepsTheMailWindowsLines();
    void foldersThatCannotBeCreated();
    void customerFileThatCannotBeWritten();
    void closeSequence_data();
    void closeSequence();
    void closingWritesTheFileOnlyWhenItLacksTheStore_data();
    void closingWritesTheFileOnlyWhenItLacksTheStore();
    void languageSwitchBackAndForth();
    void languageSwitchKeepsTheTitle_data();
    void languageSwitchKeepsTheTitle();
    void controlsAndWindowShape();
    void button10OpensTheMailWindowModally();
    void f3KeyContinuesSearch();
    void fieldsRefuseSeparatorsAndLineBreaks();
    void longHouseNumberFromTheFileStaysWhole();
    void tabOrderFollowsTheFields();
    void startUpRemovesLeftoversOfCrashedWrites();
};

void KundeShellTest::init()
{
    setUpTest();
}

void KundeShellTest::firstStartWithEmptyFolders()
{
    // Precondition: neither data folder exists, so start-up must create both of them.
    QVERIFY(!QFileInfo::exists(f().dataDir()) && !QFileInfo::exists(f().mailDataDir()));
    auto w = testing::startKunde();
    QVERIFY(QFileInfo(f().dataDir()).isDir());
    QVERIFY(QFileInfo(f().mailDataDir()).isDir());
    QCOMPARE(f().readData("clients.csv"), kHeader);
    // The test requires that no lock file remains after start-up when the file holds no records.
    QVERIFY(!QFile::exists(f().lockFile()));
    QVERIFY(w->NewRecordMode);
    QVERIFY(!w->ReadOnlyMode);
    QCOMPARE(w->Sprache, 0); // derived from the system's language
    QCOMPARE(w->windowTitle(), QString("Kundendaten"));
    // A new record is prefilled with today's date in the short format and, for German, the country
    // "DE".
    QCOMPARE(w->EditDatum->text(), platform::datefmt::formatShortDate(QDate::currentDate()));
    QCOMPARE(w->EditLand->text(), QString("DE"));
    QCOMPARE(w->statusText(0), QString());
    QCOMPARE(w->statusText(1), QString("Kunden:"));
    QCOMPARE(w->statusText(2), QString("Daten"));

    // The settings file: 13 lines, enciphered, the derived language and no suggestion.
    const QByteArray raw = testing::readBytes(f().settingsFile());
    // The raw bytes, read as Latin-1, must look garbled, so the settings file is not stored as
    // plain text.
    QVERIFY(common::IsGarbledText(QString::fromLatin1(raw)));
    const QStringList lines = *mailing::readSettingsLines(f().settingsFile());
    QCOMPARE(lines.size(), 13);
    // Index 8 holds the language and index 11 the number suggestion; both are "0" here.
    QCOMPARE(lines[8], QString("0"));
    QCOMPARE(lines[11], QString("0"));

    // The file is removed before closing, so finding it again afterwards proves that closing
    // writes it.
    QFile::remove(f().settingsFile());
    QVERIFY(w->close());
    QCOMPARE(f().readData("clients.csv"), kHeader);
    QVERIFY(!QFile::exists(f().lockFile()));
    // Closing stores the settings once more.
    QCOMPARE(mailing::readSettingsLines(f().settingsFile())->value(8), QString("0"));
}

void KundeShellTest::storedLanguageAtTheNextStart_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("country");
    QTest::newRow("English") << 1 << "Client data" << "US";
    QTest::newRow("German") << 0 << "Kundendaten" << "DE";
    // A stored 7 is kept as it is in Sprache but is shown as English, with the US country.
    QTest::newRow("any other value is English") << 7 << "Client data" << "US";
}

void KundeShellTest::storedLanguageAtTheNextStart()
{
    QFETCH(int, stored);
    QFETCH(QString, caption);
    QFETCH(QString, country);
    QDir().mkpath(f().mailDataDir());
    // Stores language `stored`, suggestion 1, and three other values, so the window has nothing to
    // derive at start-up.
    app::WriteMainSettings({stored, 1, {"sechs", "", "acht"}}, f().settingsFile());
    const QByteArray before = testing::readBytes(f().settingsFile());
    f().writeCustomers({"1;a", "2;b"});
    auto w = testing::startKunde();
    QCOMPARE(w->Sprache, stored);
    QCOMPARE(w->SuggestNumbers, 1);
    QCOMPARE(w->windowTitle(), caption);
    // The bytes must be unchanged: with a language already stored, start-up writes no settings.
    QCOMPARE(testing::readBytes(f().settingsFile()), before); // nothing to derive, nothing written
    // A new record takes the country from the language and, with suggestion 1, the number 3, one
    // past the records 1 and 2.
    w->Button3Click();
    QCOMPARE(w->EditLand->text(), country);
    QCOMPARE(w->EditNumber->text(), QString("3"));
}

void KundeShellTest::languageSwitchKeepsTheMailWindowsLines()
{
    // Written by the mail window: 11 lines.
    QDir().mkpath(f().mailDataDir());
    QStringList mailLines;
    for (int i = 1; i <= 11; ++i)
        mailLines << QStringLiteral("mail %1").arg(i);
    // The language slot holds "0", German, before the switch.
    mailLines[8] = "0";
    mailing::writeSettingsLines(mailLines, {}, f().settingsFile());
    auto w = testing::startKunde();
    w->Englisch1Click();
    const QStringList lines = *mailing::readSettingsLines(f().settingsFile());
    // The switch rewrites the file as twelve lines: index 8 becomes "1" for English, index 11 is
    // added as "0", and the mail window's other lines are kept.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[8], QString("1"));
    QCOMPARE(lines[11], QString("0"));
    for (int i : {0, 1, 2, 3, 4, 9, 10})
        QCOMPARE(lines[i], mailLines[i]);
    // Lines 6 to 8 go back as they were read, trimmed.
    QCOMPARE(lines.mid(5, 3), QStringList({"mail 6", "mail 7", "mail 8"}));
}

void KundeShellTest::foldersThatCannotBeCreated()
{
    QDir(f().commonDir()).removeRecursively();
    // A plain file takes the folder's place, so creating the mail data folder below it fails.
    testing::writeBytes(f().root() + "/common", "a file where the folder should be");
    // The two errors are expected in this order: first the failed folder, answered with Ok, then
    // the failed write of the settings file.
    dlg().expectMessage(MsgKind::Error, "Access denied! Creating " + f().mailDataDir() + " failed!").buttons =
        MsgButtons::Ok;
    dlg().expectMessageContaining(MsgKind::Error, "duvoruza.ini"); // storing the derived language
    auto w = testing::startKunde();
    // Start-up goes on: the customer data are there.
    QCOMPARE(f().readData("clients.csv"), kHeader);
    QVERIFY(w->NewRecordMode);
}

void KundeShellTest::customerFileThatCannotBeWritten()
{
    // A folder with the customer file's name makes writing the file fail.
    QDir().mkpath(f().customerFile()); // a folder in its place
    dlg().expectMessageContaining(MsgKind::Error, "clients.csv");
    auto w = testing::startKunde();
    // Closing does not try to write what was never the file's content.
    QVERIFY(w->close());
    // Closing succeeds and leaves the folder in place.
    QVERIFY(QFileInfo(f().customerFile()).isDir());
}

void KundeShellTest::closeSequence_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("file");
    // The record starts with seven fields. A saved record is padded to fifteen fields, as the Yes
    // row's expected line shows.
    const QByteArray before = kHeader + "1;d;;Alpha;;;a@b.de\r\n";
    QTest::newRow("cancel keeps the window") << int(MsgResult::Cancel) << false << before;
    QTest::newRow("no closes without saving") << int(MsgResult::No) << true << before;
    QTest::newRow("yes saves and closes") << int(MsgResult::Yes) << true
                                          << kHeader + "1;d;;AlphaX;;;a@b.de;;;;;;;;\r\n";
}

void KundeShellTest::closeSequence()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, file);
    f().writeCustomers({"1;d;;Alpha;;;a@b.de"});
    auto w = testing::startKunde();
    typeInto(w->EditName, "X");
    // Besides the text and the answer, the dialog's caption and its Yes/No/Cancel buttons are
    // checked as well.
    auto& prompt = dlg().expectMessage(MsgKind::Confirmation, "Vor dem Beenden speichern?", MsgResult(answer));
    prompt.caption = QString::fromUtf8("Daten geändert");
    prompt.buttons = MsgButtons::YesNoCancel;
    w->Beenden1Click();
    // Cancel keeps the window open, the lock file in place and the edit in the field; No and Yes
    // close the window and release the lock.
    QCOMPARE(w->isVisible(), !closed);
    QCOMPARE(f().readData("clients.csv"), file);
    QCOMPARE(QFile::exists(f().lockFile()), !closed);
    if (!closed)
        QCOMPARE(w->EditName->text(), QString("AlphaX"));
}

void KundeShellTest::closingWritesTheFileOnlyWhenItLacksTheStore_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("written");
    QTest::newRow("nothing: the file stays untouched") << "" << false;
    QTest::newRow("a record saved: no second write") << "saved" << false;
    QTest::newRow("the file removed: written again") << "removed" << true;
    QTest::newRow("the file replaced: written again") << "replaced" << true;
    QTest::newRow("a save that failed: written at closing") << "failed" << true;
}

void KundeShellTest::closingWritesTheFileOnlyWhenItLacksTheStore()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, written);
    f().writeCustomers({"1;a;;;;;a@b.de", "2;b"});
    auto w = testing::startKunde();
    // Expected when nothing is written: the file exactly as it was created, with its header and CR
    // LF endings.
    QByteArray expected = kHeader + "1;a;;;;;a@b.de\r\n2;b\r\n";
    if (meanwhile == "removed") {
        QFile::remove(f().customerFile());
    } else if (meanwhile == "replaced") {
        f().writeData("clients.csv", kHeader + "9;fremd\r\n");
    } else if (meanwhile == "saved" || meanwhile == "failed") {
        typeInto(w->EditName, "X");
        expected = kHeader + "1;a;;X;;;a@b.de;;;;;;;;\r\n2;b\r\n";
        // The failing writes exist only within this block. They make the save button's write fail,
        // and are gone again before closing.
        std::optional<testing::FailingWrites> failing;
        if (meanwhile == "failed") {
            failing.emplace(f().dataDir());
            dlg().expectMessageContaining(MsgKind::Error, "clients.csv");
        }
        w->Button6Click();
        // Checks that the error box expected for the failed save has appeared before the test goes
        // on.
        dlg().verify();
        // The edit still counts as unsaved; No leaves writing to the closing.
        if (meanwhile == "failed")
            dlg().expectMessage(MsgKind::Confirmation, QString::fromUtf8("Vor dem Beenden speichern?"), MsgResult::No);
    }
    // Every write is atomic: a file written at closing is a new file.
    const std::optional<platform::FileStamp> before = platform::fileStamp(f().customerFile());
    QVERIFY(w->close());
    QCOMPARE(f().readData("clients.csv"), expected);
    // A different stamp means a new file was written; it must differ exactly in the rows expected
    // to write.
    QCOMPARE(platform::fileStamp(f().customerFile()) != before, written);
}

void KundeShellTest::languageSwitchBackAndForth()
{
    // The record's title "Frau" shows which title the switch keeps and translates.
    f().writeCustomers({"1;d;Frau;Alpha"});
    auto w = testing::startKunde();
    QCOMPARE(w->ComboAnrede->currentText(), QString("Frau"));
    const QStringList german = shownTexts(*w);
    // The menu marks the language shown.
    QVERIFY(w->Deutsch1->isChecked());
    QVERIFY(!w->Englisch1->isChecked());

    w->Englisch1Click();
    QCOMPARE(w->Sprache, 1);
    QVERIFY(w->Englisch1->isChecked());
    QVERIFY(!w->Deutsch1->isChecked());
    const QStringList english = shownTexts(*w);
    QCOMPARE(w->windowTitle(), QString("Client data"));
    // English short texts that are checked directly: the label "Cty", the button's accessible name
    // "Menu" and the menu item "Listview".
    QCOMPARE(w->Label8->text(), QString("Cty"));
    QCOMPARE(w->Button12->accessibleName(), QString("Menu"));
    QCOMPARE(w->Liste1->text().remove('&'), QString("Listview"));
    QCOMPARE(w->ComboAnrede->currentText(), QString("Mrs."));
    QCOMPARE(w->HelpFile.section('/', -1), QString("ktxcliente.chm"));
    // Nothing German is left but what both languages share.
    const QStringList shared = {"Name", "Email", "Fax", "ButtonFree="};
    for (qsizetype i = 0; i < german.size(); ++i) {
        if (german[i] == english[i])
            QVERIFY2(shared.contains(german[i]), qPrintable(german[i]));
    }
    QVERIFY(!w->HasUnsavedChanges()); // the title change is not tracked

    w->Deutsch1Click();
    // Switching back must give exactly the German list, entry by entry.
    QCOMPARE(shownTexts(*w), german);
    QCOMPARE(w->ComboAnrede->currentText(), QString("Frau"));
    QVERIFY(w->Deutsch1->isChecked());
    QVERIFY(!w->Englisch1->isChecked());
    QCOMPARE(w->Texts.savePrompt, QString("Jetzt speichern?"));
    // The file is unchanged after the switches: only the display was translated.
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;d;Frau;Alpha\r\n");
}

void KundeShellTest::languageSwitchKeepsTheTitle_data()
{
    QTest::addColumn<QString>("title");   // the record's
    QTest::addColumn<QString>("english"); // shown after switching to English
    QTest::addColumn<QString>("german");  // shown after switching back
    // A German title is shown translated in English and back in German. A title in neither list
    // stays as it is. An English title from the file stays in English and turns into "Frau" in
    // German.
    QTest::newRow("Firma") << "Firma" << "Company" << "Firma";
    QTest::newRow("Herr") << "Herr" << "Mr." << "Herr";
    QTest::newRow("a title of neither list") << "Dr." << "Dr." << "Dr.";
    QTest::newRow("no title") << "" << "" << "";
    QTest::newRow("an English title in the file") << "Mrs." << "Mrs." << "Frau";
}

void KundeShellTest::languageSwitchKeepsTheTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, english);
    QFETCH(QString, german);
    f().writeCustomers({"1;d;" + title + ";Alpha;;;a@b.de", "2;d;Herr;Beta;;;b@b.de"});
    auto w = testing::startKunde();
    QCOMPARE(w->ComboAnrede->currentText(), title);
    w->Englisch1Click();
    QCOMPARE(w->ComboAnrede->currentText(), english);
    testing::saveShot(w.get(), QStringLiteral("title-english-") + QTest::currentDataTag());
    w->Deutsch1Click();
    QCOMPARE(w->ComboAnrede->currentText(), german);
    testing::saveShot(w.get(), QStringLiteral("title-german-") + QTest::currentDataTag());
    w->Englisch1Click();
    QVERIFY(!w->HasUnsavedChanges()); // a switch is no edit
    // A save after the switches writes the record's own title.
    typeInto(w->EditName, "X");
    w->Button6Click();
    // The save writes the record's own title, not the one displayed: the "Firma" row saves "Firma"
    // although "Company" is shown.
    QCOMPARE(f().readData("clients.csv"),
             kHeader + ("1;d;" + title + ";AlphaX;;;a@b.de;;;;;;;;\r\n2;d;Herr;Beta;;;b@b.de\r\n").toLatin1());
    // A title chosen in the box is the operator's own, in the words chosen.
    w->ComboAnrede->setCurrentIndex(1);
    typeInto(w->EditName, "Y");
    w->Button6Click();
    QVERIFY(f().readData("clients.csv").contains("1;d;Mrs.;AlphaXY;"));
}

void KundeShellTest::controlsAndWindowShape()
{
    auto w = testing::startKunde();
    // Minimum and maximum sizes are equal, so the fixed size of 473 by 542 cannot be changed;
    // there is no maximize button either.
    QCOMPARE(w->size(), QSize(473, 542));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->StatusBar->panel(0)->width(), 10);
    QCOMPARE(w->StatusBar->panel(1)->width(), 150);
    QVERIFY(w->StatusBar->panel(2)->width() >= 100);

    // Every listed object name must be found among the window's children.
    const char* names[] = {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
                           "Button8", "ButtonFree", "Button9", "Button10", "Button11", "Button12",
                           "PopupMenu1", "Sprache1", "Englisch1", "Deutsch1", "Drucken1", "Adressen1",
                           "Liste1", "NachUpdatessuchen1", "Hilfe1", "berKtxClient1", "Beenden1",
                           "EditNumber", "EditDatum", "ComboAnrede", "EditName", "EditVorname",
                           "EditCompany", "Editmail", "EditStreet", "EditSNum", "EditLand", "EditPLZ",
                           "EditCity", "EditPhone", "EditMobile", "EditFax", "ComboBox1", "Memo1",
                           "BitBtn1", "BtnTel", "StatusBar", "Timer1"};
    for (const char* name : names)
        QVERIFY2(w->findChild<QObject*>(name), name);

    // Every command is there and enabled.
    for (QWidget* b : {w->Button1, w->Button3, w->Button6, w->Button8, w->ButtonFree, w->Button10, w->Button11,
                       w->Button12, w->Button9, w->BitBtn1, w->BtnTel})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    for (QAction* a : {w->Liste1, w->Adressen1, w->NachUpdatessuchen1, w->Hilfe1, w->berKtxClient1})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QCOMPARE(w->ButtonFree->toolTip(), QString());
    // The timer has a 20-second interval and is not running after start-up.
    QCOMPARE(w->Timer1->interval(), 20000);
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(w->Button12->menu(), w->PopupMenu1);
    // The menu is hidden again so that it stays open for none of the later steps.
    w->Button12Click(); // the button itself opens the menu too
    QVERIFY(w->PopupMenu1->isVisible());
    w->PopupMenu1->hide();

    // F1 and the menu's help item reach the help service at context 0, in
    // the language shown.
    testing::RecordedHelp help;
    // F1 in German requests context 0 in language 0. After the switch to English, the help menu
    // item requests context 0 in language 1.
    w->FormKeyDown(Qt::Key_F1);
    w->Englisch1->trigger();
    w->Hilfe1->trigger();
    using Request = std::pair<int, int>;
    QCOMPARE(help.requests, (QList<Request>{{0, 0}, {0, 1}}));
}

void KundeShellTest::f3KeyContinuesSearch()
{
    // "Meier" is in records 1 and 3, with "Schulz" between them.
    f().writeCustomers({"1;Meier", "2;Schulz", "3;Meier"});
    auto w = testing::startKunde();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The search box is answered with "Meier", so the search lands on record 1.
    dlg().expectInput(QString("Meier"));
    w->Button8Click();
    QCOMPARE(w->CurrentRecord, qsizetype(1));
    w->EditName->setFocus();
    // F3 continues the search after the current record, skips "Schulz" and lands on record 3.
    QTest::keyClick(w->EditName, Qt::Key_F3);
    QCOMPARE(w->CurrentRecord, qsizetype(3));
}

void KundeShellTest::fieldsRefuseSeparatorsAndLineBreaks()
{
    auto w = testing::startKunde();
    // The ';' is the file's separator and is refused while typing; Return adds no line break.
    QTest::keyClicks(w->EditName, "a;b");
    QCOMPARE(w->EditName->text(), QString("ab"));
    QTest::keyClick(w->EditName, Qt::Key_Return);
    QCOMPARE(w->EditName->text(), QString("ab"));

    // Pasted text loses its ';', CR and LF characters: "x;y\r\nz\n" becomes "xyz".
    QGuiApplication::clipboard()->setText("x;y\r\nz\n");
    w->EditCompany->paste();
    QCOMPARE(w->EditCompany->text(), QString("xyz"));
    // The title box's own line edit filters pasted text too: ";Dr.;\n" becomes "Dr.".
    QGuiApplication::clipboard()->setText(";Dr.;\n");
    w->ComboAnrede->lineEdit()->clear();
    w->ComboAnrede->lineEdit()->paste();
    QCOMPARE(w->ComboAnrede->currentText(), QString("Dr."));

    // Typing stops at ten characters: fourteen digits leave "1234567890".
    QTest::keyClicks(w->EditSNum, "12345678901234");
    QCOMPARE(w->EditSNum->text(), QString("1234567890"));

    typeInto(w->Editmail, "a@b.de");
    w->Button6Click();
    // The header and the one record have fourteen separators each, 28 in all, so no typed ';'
    // reached the file.
    QCOMPARE(f().readData("clients.csv").count(';'), 14 * 2);
}

void KundeShellTest::longHouseNumberFromTheFileStaysWhole()
{
    // The house number in the file has sixteen characters, more than typing allows.
    f().writeCustomers({"1;d;;Alpha;;;a@b.de;Weg;12-14 Hinterhaus"});
    auto w = testing::startKunde();
    QCOMPARE(w->EditSNum->text(), QString("12-14 Hinterhaus"));
    // A longer text from the file refuses further typing but is not cut.
    typeInto(w->EditSNum, "X"); // no longer than it was
    QCOMPARE(w->EditSNum->text(), QString("12-14 Hinterhaus"));
    typeInto(w->EditName, "!");
    w->Button6Click();
    // The long house number is saved whole.
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;d;;Alpha!;;;a@b.de;Weg;12-14 Hinterhaus;;;;;;\r\n");
    // In a new record the ten-character limit applies again.
    w->Button3Click();
    QTest::keyClicks(w->EditSNum, "12345678901234");
    QCOMPARE(w->EditSNum->text(), QString("1234567890"));
}

void KundeShellTest::button10OpensTheMailWindowModally()
{
    auto w = testing::startKunde();
    mailing::TFormNewMail mail;
    // Button10Click opens the window that FormNewMail points to.
    w->FormNewMail = &mail;
    bool shownModally = false;
    // A zero-delay timer runs inside the modal loop, so it sees the mail window as the active
    // modal widget.
    QTimer::singleShot(0, &mail, [&] {
        shownModally = QApplication::activeModalWidget() == &mail && mail.isVisible();
        mail.close(); // the close box: the mail window saves its settings
    });
    w->Button10Click();
    QVERIFY(shownModally);
    QVERIFY(!mail.isVisible());
    // The mail window kept the customer window's lines of the settings file.
    const auto lines = mailing::readSettingsLines(f().settingsFile());
    QVERIFY(lines.has_value());
    QVERIFY(lines->size() >= 12);
    // After the mail window has saved its settings, index 11 still holds the customer window's
    // "0".
    QCOMPARE(common::trimmed(lines->at(11)), QString("0"));
}

void KundeShellTest::tabOrderFollowsTheFields()
{
    f().writeCustomers({"1;d;;Alpha"});
    auto w = testing::startKunde();
    // The mail and dial buttons take part too once their commands are there.
    w->BitBtn1->setEnabled(true);
    w->BtnTel->setEnabled(true);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The expected Tab order, with BtnOptOut between Memo1 and BtnTel.
    const QList<QWidget*> order = {w->EditNumber, w->EditDatum, w->ComboAnrede, w->EditName, w->EditVorname,
                                   w->EditCompany, w->Editmail, w->EditStreet, w->EditSNum, w->EditLand,
                                   w->EditPLZ, w->EditCity, w->EditPhone, w->EditMobile, w->EditFax,
                                   w->ComboBox1, w->Memo1, w->BitBtn1, w->BtnOptOut, w->BtnTel};
    // The control that has the focus (a box's own line edit stands for the box).
    auto focused = [&]() -> QWidget* {
        for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget()) {
            if (order.contains(f))
                return f;
        }
        return nullptr;
    };
    w->EditNumber->setFocus(Qt::TabFocusReason);
    // Waits until the focus has been delivered through the event loop before walking the order.
    QTRY_COMPARE(focused(), w->EditNumber);
    // Each Tab must land on the next control; a failure names the control before it and the one
    // that actually has the focus.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(focused() == order[i], qPrintable(QString("after %1 came %2").arg(
                                            order[i - 1]->objectName(),
                                            QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                        : QString("nothing"))));
    }
    // Shift+Tab walks back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // From BtnTel, Shift+Tab goes back to the control before it.
    QCOMPARE(focused(), w->BtnOptOut);
}

void KundeShellTest::startUpRemovesLeftoversOfCrashedWrites()
{
    f().writeCustomers({"1;a"});
    // Hidden temporaries that crashed writes left in each folder, unchanged
    // for two minutes, and one a running copy has only just begun.
    const QStringList leftovers = {f().dataDir() + ".clients.csv.Ab12Cd", f().mailDataDir() + ".duvoruza.ini.Qw12Er",
                                   f().userDir() + "amdata/.sendlist.csv.Zx98Yu"};
    // Both the access time and the change time are set two minutes back, so the leftovers count as
    // unchanged for that long.
    const timespec then{::time(nullptr) - 120, 0};
    const timespec times[2] = {then, then};
    for (const QString& path : leftovers) {
        testing::writeBytes(path, "half a file");
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    }
    // This temporary file has just been written, so start-up must leave it alone.
    const QString fresh = f().dataDir() + ".1product.dat.Rt56Op";
    testing::writeBytes(fresh, "being written");
    auto w = testing::startKunde();
    for (const QString& path : leftovers)
        QVERIFY2(!QFile::exists(path), qPrintable(path));
    QVERIFY(QFile::exists(fresh));
    // Start-up leaves the customer file's content untouched.
    QCOMPARE(f().readData("clients.csv"), kHeader + "1;a\r\n");
}

KTX_GUI_TEST_MAIN(KundeShellTest)
} // namespace tst_kunde_shell

#include "tst_kunde_shell.moc"
