// The customer list window as the main window opens it: texts, sorting by a
// header click, the search dialog, taking a customer over, saving the order
// and what the main window does with both after the list closes.
#include "common/gui/status_panels.h"
#include "customers/gui/kunde.h"
#include "failing_writes.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/screenshots.h"
#include "listing/customer_list_search.h"
#include "listing/customer_list_sort.h"
#include "listing/gui/customer_list_model.h"
#include "listing/gui/find_dialog.h"
#include "listing/gui/liste_window.h"
#include "pdf_reader.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <optional>

namespace tst_liste_window {

using listing::TFormListe;
using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

namespace {

// Header line of the customer file; the expected file after saving an order starts with it.
const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";

// Four customers whose order differs by column. Numbers 10, 9, 100 and 2 sort one way as text and
// another as numbers, ZIP abc is no number, BERLIN and Berlin differ only in case, and the last
// customer is named Berlin with Berlin as telephone.
const QStringList kCustomers = {
    "10;01.01.2000;Herr;Zorn;Zeno;;z@x.de;Weg;1;DE;10;Bonn;0228 1;;",
    "9;15.03.2024;Frau;Adam;Anna;;a@x.de;Weg;2;DE;9;BERLIN;030 9;;",
    "100;31.12.1999;;Meier;Max;;m@x.de;Weg;3;DE;100;Berlin;;;",
    "2;02.01.2000;;Berlin;Bernd;;b@x.de;Weg;4;DE;abc;Aachen;Berlin;;",
};

// Returns the shown text of column c for every row, top to bottom; data columns run from 1 to 15.
QStringList column(const TFormListe& list, int c)
{
    QStringList out;
    for (qsizetype r = 0; r < list.Rows.rowCount(); ++r)
        out << list.Rows.cellText(r, c);
    return out;
}

void clickHeader(TFormListe& list, int column)
{
    QHeaderView* header = list.MyList->header();
    // The header is scrolled first so the section is in view, since a section scrolled off has no
    // place to click.
    list.MyList->horizontalScrollBar()->setValue(header->sectionPosition(column));
    // The middle of the caption: near its edges a press grabs the resize handle.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

} // namespace

// One main window and one list per test; the list is the main window's child and is registered as
// its FormListe.
class ListeWindowTest : public testing::KundeWindowTest {
    Q_OBJECT

    std::unique_ptr<customers::TFormKunde> m_main;
    std::unique_ptr<TFormListe> m_list;

    void start(const QStringList& customers = kCustomers)
    {
        f().writeCustomers(customers);
        m_main = testing::startKunde();
        m_list = std::make_unique<TFormListe>(m_main.get());
        m_main->FormListe = m_list.get();
        // Every fill, sort and clear is announced as Qt's views expect.
        new QAbstractItemModelTester(m_list->Model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_list->Model);
    }
    // Opens the list from the menu and runs `inside` while it is shown; the
    // list is closed afterwards unless `inside` closed it.
    void openList(const std::function<void(TFormListe&)>& inside)
    {
        testing::whileShownModally(m_list.get(), [&] { m_main->Liste1->trigger(); }, [&] { inside(*m_list); });
    }
    // Status bar panels 0 and 2 are captions, panel 1 is the item count and panel 3 the sort.
    QString panel(int i) const { return m_list->StatusBar1->panelText(i); }

private slots:
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup();

    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void headerClicksSort();
    void dateThatIsNoneStopsTheSort();
    void searchDialog();
    void takeOver_data();
    void takeOver();
    void savedOrderBecomesTheCustomerFile();
    void takeOverAfterSavingTheOrder_data();
    void takeOverAfterSavingTheOrder();
    void enterSearchesAfterCancel_data();
    void enterSearchesAfterCancel();
    void saveDiscardCloseKeepsTheFile();
    void saveIntoReadOnlyFolder();
    void replacingTheCustomerFileFails();
    void emptyCustomerFile();
    void helpAndUnsavedEdits();
    void commandsOffWhileReadOnlyOrMailing();
    void printButtonPrintsTheShownOrder();
};

void ListeWindowTest::cleanup()
{
    // The list goes first because it is the main window's child: destroying the main window first
    // would delete the list while m_list still owns it.
    m_list.reset();
    m_main.reset();
    tearDownTest();
}

void ListeWindowTest::textsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions"); // columns 1 to 15
    QTest::addColumn<QStringList>("hints");    // toolbar, left to right
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<QString>("sorted");
    QTest::addColumn<QString>("findCaption");

    QTest::newRow("German") << 0
                            << QStringList{"KNr", "Datum", "Anrede", "Name", "VName", "Firmenname", "Email",
                                           "Strasse", "Nr", "Land", "PLZ", "Ort", "Tel", "Mobil", "Fax"}
                            << QStringList{"Markierten Datensatz übernehmen", "Liste drucken",
                                           "Liste als vCard exportieren", "Liste durchsuchen",
                                           "Sortierung speichern", "Sortierung verwerfen", "Schliessen"}
                            << QStringList{"Einträge:", "4", "Sortierung:", ""} << "PLZ aufsteigend" << "Suchen";
    QTest::newRow("English") << 1
                             << QStringList{"CNo", "Date", "Title", "Name", "Prename", "Company", "Email", "Street",
                                            "No", "Country", "ZIP", "City", "Tel", "Mobile phone", "Fax"}
                             << QStringList{"Resume selected recordset", "Print list", "Export list as vCard",
                                            "Search list",
                                            "Save sorted data", "Delete data sorting", "Close"}
                             << QStringList{"Items:", "4", "Sorted by:", ""} << "ZIP in ascending order" << "Find";
}

void ListeWindowTest::textsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, hints);
    QFETCH(QStringList, panels);
    QFETCH(QString, sorted);
    QFETCH(QString, findCaption);
    start();
    // The main window's language switch also sets the list's texts.
    if (language == 1)
        m_main->Englisch1Click();
    // Showing twice: the texts of one showing do not linger into the next.
    for (int showing = 0; showing < 2; ++showing) {
        openList([&](TFormListe& list) {
            QCOMPARE(list.windowTitle(), QString("Kundenliste"));
            // The window has a fixed size; column 0 has no caption, and columns 1 to 15 follow the
            // data.
            QCOMPARE(list.size(), QSize(790, 580));
            QCOMPARE(list.Model->headerData(0, Qt::Horizontal).toString(), QString());
            for (int c = 1; c <= 15; ++c)
                QCOMPARE(list.Model->headerData(c, Qt::Horizontal).toString(), captions[c - 1]);
            QStringList shown;
            for (QAction* a : list.ToolBar1->actions()) {
                if (auto* b = qobject_cast<QToolButton*>(list.ToolBar1->widgetForAction(a)))
                    shown << b->accessibleName(); // the hint, without its key
            }
            QCOMPARE(shown, hints);
            QCOMPARE((QStringList{panel(0), panel(1), panel(2), panel(3)}), panels);
            // Column 7, Email, is 180 pixels wide, and column 1, the number, is right-aligned.
            QCOMPARE(list.MyList->header()->sectionSize(7), 180);
            QCOMPARE(list.Model->data(list.Model->index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                     int(Qt::AlignRight));
            QCOMPARE(column(list, 1), (QStringList{"10", "9", "100", "2"})); // file order
            // Clicking the ZIP header (column 11) fills the sort panel.
            clickHeader(list, 11);
            QCOMPARE(panel(3), sorted);
            // The search dialog and the print title follow the language too.
            QCOMPARE(list.FindDialog1->windowTitle(), findCaption);
            QCOMPARE(list.Texts.printTitle, language == 0 ? QString("Kundenliste") : QString("Client list"));
        });
    }
}

void ListeWindowTest::headerClicksSort()
{
    start();
    openList([&](TFormListe& list) {
        list.selectRow(1); // customer 9
        clickHeader(list, 11);
        // ZIP ascending puts the non-number abc first, then 9, 10 and 100 by value; the second
        // click reverses that order.
        QCOMPARE(column(list, 11), (QStringList{"abc", "9", "10", "100"}));
        QCOMPARE(panel(3), QString("PLZ aufsteigend"));
        QCOMPARE(list.Rows.cellText(list.selectedRow(), 1), QString("9")); // the selection stays on the customer
        clickHeader(list, 11);
        QCOMPARE(column(list, 11), (QStringList{"100", "10", "9", "abc"}));
        QCOMPARE(panel(3), QString("PLZ absteigend"));
        clickHeader(list, 1);
        QCOMPARE(column(list, 1), (QStringList{"10", "100", "2", "9"})); // as text
        QCOMPARE(panel(3), QString("KNr aufsteigend"));
    });
    // Reopened: file order, nothing sorted yet, and the same header ascends.
    openList([&](TFormListe& list) {
        QCOMPARE(column(list, 1), (QStringList{"10", "9", "100", "2"}));
        QCOMPARE(panel(3), QString());
        QCOMPARE(list.selectedRow(), -1);
        clickHeader(list, 1);
        QCOMPARE(panel(3), QString("KNr aufsteigend"));
        QCOMPARE(column(list, 1), (QStringList{"10", "100", "2", "9"}));
    });
}

void ListeWindowTest::dateThatIsNoneStopsTheSort()
{
    QStringList customers = kCustomers;
    // Customer 100's date becomes a word that is no date.
    customers[2].replace("31.12.1999", "irgendwann");
    start(customers);
    openList([&](TFormListe& list) {
        // The list is sorted by name first, so the order the failing date sort must keep is known.
        clickHeader(list, 4);
        const QStringList byName = column(list, 1);
        dlg().expectMessage(MsgKind::Error, "'irgendwann' is not a valid date");
        // The date sort reports the bad value and leaves the order, the row count and the sort
        // panel as they were.
        clickHeader(list, 2);
        dlg().verify();
        QCOMPARE(column(list, 1), byName);
        QCOMPARE(list.Rows.rowCount(), 4);
        QCOMPARE(panel(3), QString("Name aufsteigend"));
    });
}

void ListeWindowTest::searchDialog()
{
    start();
    openList([&](TFormListe& list) {
        list.ToolButton4->click();
        listing::FindDialog* find = list.FindDialog1;
        QVERIFY(find->isVisible());
        // Match case starts ticked and is turned off before searching.
        QVERIFY(find->MatchCase->isChecked());
        const QRect frame = list.frameGeometry();
        // The dialog opens at a third of the list frame's width and half its height; e.g. a frame
        // at (0, 0) of 900 × 600 puts it at (300, 300).
        QCOMPARE(find->pos(), QPoint(qRound(frame.left() + frame.width() / 3.0),
                                     qRound(frame.top() + frame.height() / 2.0)));
        QTest::keyClicks(find->FindText, "Berlin");
        find->MatchCase->setChecked(false);
        find->FindNextButton->click();
        QCOMPARE(list.selectedRow(), 1); // BERLIN, not Berlin-anything
        // SearchStart is the row after the match, where F3 goes on.
        QCOMPARE(listing::SearchStart, 2);
        QVERIFY(QTest::qWaitForWindowActive(&list)); // a match brings the list back to the front
        QTest::keyClick(list.MyList, Qt::Key_F3);
        QCOMPARE(list.selectedRow(), 2);
        // Berlin as the name of row 3 is a match too; its telephone is not searched.
        QTest::keyClick(list.MyList, Qt::Key_F3);
        QCOMPARE(list.selectedRow(), 3);
        // Past the last match, the box says there is no further one.
        dlg().expectMessage(MsgKind::Information, "Keine weitere Übereinstimmung gefunden!").buttons = MsgButtons::Ok;
        QTest::keyClick(list.MyList, Qt::Key_F3);
        dlg().verify();
        QTest::keyClick(list.MyList, Qt::Key_F3); // nothing to continue: no box
        find->FindText->setText("Köln");
        // A text found nowhere gives a different box from the one at the end of the matches.
        dlg().expectMessage(MsgKind::Information, "Nicht gefunden!");
        find->FindNextButton->click();
        dlg().verify();
        // Closing the list also hides its search dialog.
        list.close();
        QVERIFY(!find->isVisible());
    });
}

void ListeWindowTest::takeOver_data()
{
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<int>("sortBy");     // a header clicked first, -1 none
    QTest::addColumn<int>("row");        // the row chosen, -1 none
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("shownRecord");
    QTest::addColumn<QString>("shownName");

    // Number 1 must match only the customer numbered 1, not 11 or the 1 in 0171 1. Sorted by name
    // (column 4) the rows are Eins, Elf, Fuenf, so row 1 is Elf, record 3.
    const QStringList digits = {"5;01.01.2020;;Fuenf;;;;;;;;;0171 1;;", "1;01.01.2020;;Eins", "11;01.01.2020;;Elf"};
    QTest::newRow("number 1, not the first line holding a 1") << digits << -1 << 1 << false << 2 << "Eins";
    QTest::newRow("by double click, after sorting") << digits << 4 << 1 << true << 3 << "Elf";
    // Two customers share 7. In file order row 1 is Zweite, record 2; by name the rows are Acht,
    // Erste, Zweite, so row 1 is Erste, record 1.
    const QStringList shared = {"7;01.01.2020;;Erste", "7;01.01.2020;;Zweite", "8;01.01.2020;;Acht"};
    QTest::newRow("a shared number: the chosen customer") << shared << -1 << 1 << false << 2 << "Zweite";
    QTest::newRow("a shared number, the first") << shared << 4 << 1 << false << 1 << "Erste";
    // With no row chosen, the main window stays on record 1.
    QTest::newRow("nothing chosen: the editor stays") << digits << -1 << -1 << false << 1 << "Fuenf";
}

void ListeWindowTest::takeOver()
{
    QFETCH(QStringList, customers);
    QFETCH(int, sortBy);
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    QFETCH(int, shownRecord);
    QFETCH(QString, shownName);
    start(customers);
    // Set here so the take-over can be seen to clear it.
    m_main->SearchActive = true;
    openList([&](TFormListe& list) {
        if (sortBy >= 0)
            clickHeader(list, sortBy);
        if (row >= 0)
            list.selectRow(row);
        if (doubleClick) {
            const QRect cell = list.MyList->visualRect(list.Model->index(row, 4));
            QTest::mousePress(list.MyList->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list.MyList->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            list.ToolButton1->click();
        }
        QVERIFY(!list.isVisible());
    });
    QCOMPARE(m_main->CurrentRecord, shownRecord);
    QCOMPARE(m_main->EditName->text(), shownName);
    QVERIFY(!m_main->SearchActive);
    // KundenNr is filled only when a row was taken over.
    QCOMPARE(m_list->KundenNr.isEmpty(), row < 0);
}

void ListeWindowTest::savedOrderBecomesTheCustomerFile()
{
    start();
    // The sorted order is saved beside the customer file as clients2.csv.
    const QString saved = f().dataDir() + "clients2.csv";
    openList([&](TFormListe& list) {
        clickHeader(list, 4);
        auto& box = dlg().expectMessage(MsgKind::Information, "Daten gespeichert.: " + saved);
        box.caption = "Liste speichern";
        list.ButtonSave->click();
        dlg().verify();
        QCOMPARE(list.NewFile, saved);
        QVERIFY(QFile::exists(saved));
    });
    // By name the order is Adam, Berlin, Meier, Zorn, i.e. customers 1, 3, 2 and 0 of kCustomers,
    // each line CRLF-ended after the header.
    const QByteArray expected = kHeader + kCustomers[1].toLatin1() + "\r\n" + kCustomers[3].toLatin1() + "\r\n"
                                + kCustomers[2].toLatin1() + "\r\n" + kCustomers[0].toLatin1() + "\r\n";
    QCOMPARE(f().readData("clients.csv"), expected);
    // Once the list has closed, the saved order has replaced clients.csv and its own file is gone.
    QVERIFY(!QFile::exists(saved));
    // The main window shows the first record of the new order.
    QCOMPARE(m_main->CurrentRecord, 1);
    QCOMPARE(m_main->EditName->text(), QString("Adam"));
    QCOMPARE(m_main->Records.line(4), kCustomers[0]);
    // The status text has two spaces before the count.
    QCOMPARE(m_main->statusText(1), QString("Kunden:  4"));
}

void ListeWindowTest::takeOverAfterSavingTheOrder_data()
{
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<int>("sortedThenSaved"); // the header clicked before saving the order
    QTest::addColumn<int>("sortedAfter");     // a header clicked after saving, -1 none
    QTest::addColumn<int>("row");             // the row taken over, -1 none
    QTest::addColumn<int>("shownRecord");     // in the saved order
    QTest::addColumn<QString>("shownName");
    // By name the saved order is Adam, Berlin, Meier, Zorn, so row 3 is Zorn, record 4.
    QTest::newRow("the chosen customer, in the saved order") << kCustomers << 4 << -1 << 3 << 4 << "Zorn";
    // Re-sorted by number as text (10, 100, 2, 9), row 0 is Zorn again, still record 4 of the
    // saved order.
    QTest::newRow("sorted again after saving") << kCustomers << 4 << 1 << 0 << 4 << "Zorn";
    QTest::newRow("nothing taken over: the first record") << kCustomers << 4 << -1 << -1 << 1 << "Adam";
    const QStringList shared = {"7;01.01.2020;;Zweite", "8;01.01.2020;;Acht", "7;01.01.2020;;Erste"};
    // Saved by name, the order is Acht, Erste, Zweite as records 1 to 3, so row 2 is Zweite,
    // record 3.
    QTest::newRow("a shared number: the chosen one of the two") << shared << 4 << -1 << 2 << 3 << "Zweite";
    // Sorted by number afterwards, the two 7s come first and row 0 is Erste, record 2 of the saved
    // order.
    QTest::newRow("a shared number: the other one") << shared << 4 << 1 << 0 << 2 << "Erste";
}

void ListeWindowTest::takeOverAfterSavingTheOrder()
{
    QFETCH(QStringList, customers);
    QFETCH(int, sortedThenSaved);
    QFETCH(int, sortedAfter);
    QFETCH(int, row);
    QFETCH(int, shownRecord);
    QFETCH(QString, shownName);
    start(customers);
    openList([&](TFormListe& list) {
        clickHeader(list, sortedThenSaved);
        dlg().expectMessageContaining(MsgKind::Information, "Daten gespeichert.: ");
        list.ButtonSave->click();
        dlg().verify();
        if (sortedAfter >= 0)
            clickHeader(list, sortedAfter);
        if (row >= 0)
            list.selectRow(row);
        list.ToolButton1->click();
    });
    QVERIFY(!QFile::exists(f().dataDir() + "clients2.csv"));
    QCOMPARE(m_main->CurrentRecord, shownRecord);
    QCOMPARE(m_main->EditName->text(), shownName);
    // Saving the order neither adds nor drops customers.
    QCOMPARE(m_main->Records.recordCount(), customers.size());
}

void ListeWindowTest::enterSearchesAfterCancel_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 0;
    QTest::newRow("English") << 1;
}

void ListeWindowTest::enterSearchesAfterCancel()
{
    QFETCH(int, language);
    start();
    if (language == 1)
        m_main->Englisch1Click();
    openList([&](TFormListe& list) {
        listing::FindDialog* find = list.FindDialog1;
        list.ToolButton4->click();
        QVERIFY(QTest::qWaitForWindowActive(find));
        // Closed once with its Cancel button, as the operator clicks it.
        QTest::mouseClick(find->CancelButton, Qt::LeftButton);
        QVERIFY(!find->isVisible());
        list.ToolButton4->click();
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTest::keyClicks(find->FindText, "Meier");
        // Takes one screenshot of the filled dialog per language tag.
        testing::saveShot(find, QStringLiteral("find-dialog-") + QTest::currentDataTag());
        QTest::keyClick(find->FindText, Qt::Key_Return);
        QVERIFY(find->isVisible()); // Enter searched rather than cancelled
        // Meier is row 2 in file order.
        QCOMPARE(list.selectedRow(), 2);
    });
}

void ListeWindowTest::saveDiscardCloseKeepsTheFile()
{
    start();
    const QByteArray before = f().readData("clients.csv");
    openList([&](TFormListe& list) {
        clickHeader(list, 4);
        dlg().expectMessageContaining(MsgKind::Information, "Daten gespeichert.: ");
        list.ButtonSave->click();
        // Discarding the saved order shows its box and clears NewFile, and the customer file is
        // left as it was.
        auto& box = dlg().expectMessage(MsgKind::Information, "Gespeicherte Sortierung gelöscht.");
        box.caption = "Sort";
        list.ButtonDel->click();
        dlg().verify();
        QVERIFY(list.NewFile.isEmpty());
        list.ButtonDel->click(); // nothing left to discard: no box
    });
    QCOMPARE(f().readData("clients.csv"), before);
    QVERIFY(!QFile::exists(f().dataDir() + "clients2.csv"));
    QCOMPARE(m_main->Records.line(1), kCustomers[0]);
}

void ListeWindowTest::saveIntoReadOnlyFolder()
{
    start();
    // A saved order left from an earlier run must not become the file.
    f().writeData("clients2.csv", kHeader + "1;stale\r\n");
    const QByteArray before = f().readData("clients.csv");
    openList([&](TFormListe& list) {
        clickHeader(list, 4);
        // While readOnly lives, writes into the data folder fail.
        testing::FailingWrites readOnly(f().dataDir());
        dlg().expectMessageContaining(MsgKind::Error, "clients2.csv");
        list.ButtonSave->click();
        dlg().verify();
        // The failed save leaves no saved order behind to take over.
        QVERIFY(list.NewFile.isEmpty());
    });
    QCOMPARE(f().readData("clients.csv"), before);
    QCOMPARE(f().readData("clients2.csv"), kHeader + "1;stale\r\n");
    QCOMPARE(m_main->Records.recordCount(), 4);
}

void ListeWindowTest::replacingTheCustomerFileFails()
{
    start();
    m_main->Button4Click(); // the second record
    const QByteArray before = f().readData("clients.csv");
    // Held in an optional so the failing writes outlast the lambda and cover the file replacement
    // that follows the list's closing. They then end before the file is read back.
    std::optional<testing::FailingWrites> readOnly;
    openList([&](TFormListe& list) {
        clickHeader(list, 4);
        dlg().expectMessageContaining(MsgKind::Information, "Daten gespeichert.: ");
        list.ButtonSave->click();
        dlg().verify();
        readOnly.emplace(f().dataDir());
        // Queued now, because the error about clients.csv comes when the list closes.
        dlg().expectMessageContaining(MsgKind::Error, "clients.csv");
    });
    readOnly.reset();
    dlg().verify();
    QCOMPARE(f().readData("clients.csv"), before);
    // The main window keeps file order and stays on record 2, Adam.
    QCOMPARE(m_main->Records.lines().mid(1), kCustomers);
    QCOMPARE(m_main->CurrentRecord, 2);
    QCOMPARE(m_main->EditName->text(), QString("Adam"));
}

void ListeWindowTest::emptyCustomerFile()
{
    start({});
    openList([&](TFormListe& list) {
        // An empty file gives a count of 0.
        QCOMPARE(panel(1), QString("0"));
        list.ToolButton4->click();
        list.FindDialog1->FindText->setText("x");
        // In an empty list a search gives the no-further-match box, not the not-found one.
        dlg().expectMessage(MsgKind::Information, "Keine weitere Übereinstimmung gefunden!");
        list.FindDialog1->FindNextButton->click();
        dlg().verify();
        list.ButtonSave->click(); // nothing to save: no file, no box
        QVERIFY(list.NewFile.isEmpty());
        list.ToolButton1->click(); // nothing to take over
    });
    QVERIFY(!QFile::exists(f().dataDir() + "clients2.csv"));
    // With no customer, the main window ends in new-record mode.
    QVERIFY(m_main->NewRecordMode);
}

void ListeWindowTest::helpAndUnsavedEdits()
{
    start();
    testing::RecordedHelp help;
    // Typed changes are saved (or dropped) before the list reads the file.
    testing::retype(m_main->EditName, "Zornig");
    // Answered Yes, so the retyped name reaches the file before the list reads it.
    dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult::Yes);
    openList([&](TFormListe& list) {
        QCOMPARE(list.Rows.cellText(0, 4), QString("Zornig"));
        QTest::keyClick(list.MyList, Qt::Key_F1);
    });
    m_main->Englisch1Click();
    // This time F1 goes to the list window itself, not its tree view.
    openList([&](TFormListe&) { QTest::keyClick(m_list.get(), Qt::Key_F1); });
    // Both presses ask for help context 60, first in German (0), then in English (1).
    QCOMPARE(help.requests, (QList<std::pair<int, int>>{{60, 0}, {60, 1}}));
}

void ListeWindowTest::commandsOffWhileReadOnlyOrMailing()
{
    start();
    // A mailing run keeps the builder shut; the list stays usable.
    m_main->MailRunActiveChanged(true);
    // A running mailing turns off Button10 and Button11 but not the list menu item.
    QVERIFY(!m_main->Button10->isEnabled());
    QVERIFY(!m_main->Button11->isEnabled());
    QVERIFY(m_main->Liste1->isEnabled());
    m_main->MailRunActiveChanged(false);
    QVERIFY(m_main->Button10->isEnabled());
    QVERIFY(m_main->Button11->isEnabled());

    // Read-only behind another copy's lock: both off, and a run that ends
    // meanwhile does not bring the builder back.
    auto& warning = dlg().expectMessageContaining(MsgKind::Warning, "Daten bereits in Bearbeitung");
    warning.buttons = MsgButtons::Ok;
    // A second main window finds the data held by the first and opens read-only after the warning.
    auto second = testing::startKunde();
    dlg().verify();
    QVERIFY(second->ReadOnlyMode);
    QVERIFY(!second->Liste1->isEnabled());
    QVERIFY(!second->Button11->isEnabled());
    second->MailRunActiveChanged(true);
    second->MailRunActiveChanged(false);
    QVERIFY(!second->Button11->isEnabled());
    // Freed while a run goes on: the builder waits for the run's end.
    second->MailRunActiveChanged(true);
    // Closing the first window frees the data, and the second notices on its next Timer1Timer
    // call.
    m_main->close();
    dlg().expectMessage(MsgKind::Information, "Daten freigegeben.");
    second->Timer1Timer();
    dlg().verify();
    QVERIFY(!second->ReadOnlyMode);
    QVERIFY(second->Liste1->isEnabled());
    QVERIFY(!second->Button11->isEnabled());
    second->MailRunActiveChanged(false);
    QVERIFY(second->Button11->isEnabled());
}

void ListeWindowTest::printButtonPrintsTheShownOrder()
{
    start();
    QTemporaryDir out;
    const QString path = out.filePath("list.pdf");
    m_main->Englisch1Click();
    openList([&](TFormListe& list) {
        clickHeader(list, 4); // by name: Adam, Berlin, Meier, Zorn
        auto& print = dlg().expectPrintToPdf(path);
        print.caption = QStringLiteral("Listview Print");
        // The print request carries English, language 1.
        print.onPrint = [](const platform::PrintRequest& request) { QCOMPARE(request.language, 1); };
        list.ToolButton2->click();
        dlg().verify();
    });
    const testing::PdfDocument pdf = testing::PdfDocument::read(path);
    QCOMPARE(pdf.pages, 1);
    // The English print title stands on page 1.
    QVERIFY(pdf.line("Client list", 1));
    QVERIFY(pdf.word("Name", 1));
    double lastY = -1;
    // Each name must stand lower on the page than the one before. Berlin is left out because the
    // word also appears in Meier's city cell, so a lookup by word would not single out the name.
    for (const QString name : {"Adam", "Meier", "Zorn"}) {
        const std::optional<testing::PdfBox> word = pdf.word(name, 1);
        QVERIFY2(word, qPrintable(name));
        QVERIFY2(word->yMin > lastY, qPrintable(name + " is not below the row before it"));
        lastY = word->yMin;
    }
}

KTX_GUI_TEST_MAIN(ListeWindowTest)
} // namespace tst_liste_window

#include "tst_liste_window.moc"
