// The mailing list criteria dialog and the build the main window runs after
// it: texts, the product box rules, the fields handed back, the messages.
#include "customers/gui/kunde.h"
#include "failing_writes.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "mailing/gui/select_window.h"
#include "mailing/recipient_list.h"
#include "scripted_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace tst_select_window {

using mailing::TFormSelect;
using platform::MsgButtons;
using platform::MsgKind;

// Each test calls start() for a fresh main window and criteria dialog and drives the dialog
// through build(); cleanup() destroys both before the fixture's own teardown.
class SelectWindowTest : public testing::KundeWindowTest {
    Q_OBJECT

    std::unique_ptr<customers::TFormKunde> m_main;
    // Built with m_main as its parent and also stored in m_main->FormSelect, so the main window's
    // builder button opens this instance and cleanup must reset it before m_main.
    std::unique_ptr<TFormSelect> m_select;

    void start()
    {
        f().writeCustomers({"1;01.01.2020;Herr;Alpha;Anna;;a@x.de", "2;01.01.2020;Frau;Beta;Berta;;b@x.de",
                            "3;01.01.2020;;Gamma;Gerd;;g@x.de"});
        f().writeData("config.dat", "A1 Pro Paket\r\nB2 Basis\r\n");
        // Names "B2 Basis", the product that the lacking row expects customers 1 and 3 to lack and
        // customer 2 to hold.
        f().writeData("2product.dat", "B2 Basis\r\n");
        m_main = testing::startKunde();
        m_select = std::make_unique<TFormSelect>(m_main.get());
        m_main->FormSelect = m_select.get();
    }
    // Runs the builder's button; `inside` acts on the shown dialog, which is
    // cancelled afterwards unless `inside` closed it.
    void build(const std::function<void(TFormSelect&)>& inside)
    {
        testing::whileShownModally(m_select.get(), [&] { m_main->Button11->click(); }, [&] { inside(*m_select); });
    }
    // The file every successful build writes and that cancelled or refused builds must leave
    // alone.
    QByteArray sendList() const { return testing::readBytes(mailing::defaultListPath()); }

private slots:
    // Captions and messages are expected in German unless a test switches the main window to
    // English.
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup();

    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void showResetsTheFields();
    void productBoxRules_data();
    void productBoxRules();
    void buildsWhatWasChosen_data();
    void buildsWhatWasChosen();
    void cancelBuildsNothing();
    void listThatCannotBeWritten();
    void noDialogWhileMailing();
};

void SelectWindowTest::cleanup()
{
    // The dialog goes first, since the main window still points at it through FormSelect.
    m_select.reset();
    m_main.reset();
    tearDownTest();
}

// Fourteen texts per language, in the order the test reads them: window title, subject label,
// group title, the five criteria 0 to 4, then the from and to labels, the Max button, the product
// label and the two buttons.
void SelectWindowTest::textsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("German") << 0
                            << QStringList{"Mailingliste erstellen", "Thema(Mailing)", "Kriterien festlegen", "Alle",
                                           "Heutiges Datum", "Von KundenNr. bis KundenNr.",
                                           "Kunden, die den Artikel besitzen", "Kunden, die den Artikel nicht besitzen",
                                           "Von Kundennr.", "Bis Kundennr.", "Max", "Artikel", "Liste erstellen",
                                           "Abbrechen"};
    QTest::newRow("English") << 1
                             << QStringList{"Create Mailing List", "Subject(Mailing)", "Define Criteria", "All",
                                            "Todays date", "From client number to client number",
                                            "Customers who got this product", "Customers that do not have this product",
                                            "From Client No.", "To Client No.", "Max", "Product", "Create list",
                                            "Cancel"};
}

void SelectWindowTest::textsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    start();
    if (language == 1)
        m_main->Englisch1Click();
    build([&](TFormSelect& s) {
        QStringList shown{s.windowTitle(), s.LabelTitle->text(), s.RadioGroup1->title()};
        for (int i = 0; i < 5; ++i)
            shown << s.RadioItems->button(i)->text();
        shown << s.LabelVon->text() << s.LabelBis->text() << s.JvTransparentButton1->text()
              << s.LabelArtikel->text() << s.BitBtn1->text() << s.BitBtn2->text();
        QCOMPARE(shown, texts);
        // The product box offers the catalogue, each entry once, however often it opens.
        QCOMPARE(s.ComboBox1->count(), 2);
        QCOMPARE(s.ComboBox1->itemText(0), QString("A1 Pro Paket"));
    });
    // A second showing must still offer two entries, so filling the box on show must not append
    // the catalogue again.
    build([&](TFormSelect& s) { QCOMPARE(s.ComboBox1->count(), 2); });
    // build() cancelled both showings, so no list may have been written.
    QVERIFY(!QFile::exists(mailing::defaultListPath()));
}

void SelectWindowTest::showResetsTheFields()
{
    start();
    // The first showing fills every field, picks criterion 4 and then cancels.
    build([&](TFormSelect& s) {
        s.EditTitle->setText("Sommer");
        s.EditVon->setText("1");
        s.EditBis->setText("2");
        s.EditArtikel->setText("Pro");
        s.ComboBox1->setCurrentIndex(1);
        s.SetRadioGroup1ItemIndex(4);
        s.BitBtn2->click();
    });
    build([&](TFormSelect& s) {
        for (QLineEdit* e : {s.EditTitle, s.EditVon, s.EditBis, s.EditArtikel})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QCOMPARE(s.ComboBox1->currentText(), QString());
        QCOMPARE(s.SuchModus, 0);
        // The search values the dialog hands back are cleared as well, and the search mode returns
        // to 0.
        QVERIFY(s.SuchVon.isEmpty() && s.SuchBis.isEmpty() && s.SuchArtikel.isEmpty());
        QCOMPARE(s.RadioGroup1ItemIndex(), 4); // kept from the last showing
        // The Max button, and entering the from field picks criterion 2.
        s.JvTransparentButton1->click();
        // The Max button writes the literal "MaxNum" into the to field, which a build then takes
        // as an open upper end, as the trimmed range row below shows.
        QCOMPARE(s.EditBis->text(), QString("MaxNum"));
        // The from field only gains focus once the dialog is the active window, and the criterion
        // reacts to that focus through the event loop; hence the wait and the polling compare.
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.EditVon->setFocus();
        QTRY_COMPARE(s.RadioGroup1ItemIndex(), 2);
    });
}

// Criterion numbers follow the radio order: 0 all, 2 range, 3 holding, 4 lacking. Picking a
// product raises 0 and 2 to holding and puts the product's name without its first word into the
// subject; only lacking keeps both the criterion and the typed subject.
void SelectWindowTest::productBoxRules_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("subject");
    QTest::newRow("all: raised to 3, subject from the line") << 0 << 3 << "Pro Paket";
    QTest::newRow("range: raised to 3") << 2 << 3 << "Pro Paket";
    QTest::newRow("holding stays") << 3 << 3 << "Pro Paket";
    QTest::newRow("lacking stays, subject untouched") << 4 << 4 << "typed";
}

void SelectWindowTest::productBoxRules()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, subject);
    start();
    build([&](TFormSelect& s) {
        s.SetRadioGroup1ItemIndex(before);
        s.EditTitle->setText("typed");
        // Emits the box's activated signal for entry 0, as a user's pick would, which runs the
        // dialog's reaction directly.
        s.ComboBox1->activated(0);
        // The product field gets the whole catalogue line, while the subject drops the leading
        // "A1".
        QCOMPARE(s.EditArtikel->text(), QString("A1 Pro Paket"));
        QCOMPARE(s.RadioGroup1ItemIndex(), after);
        QCOMPARE(s.EditTitle->text(), subject);
    });
}

// Each row starts from an earlier sendlist.csv that a failed build must leave byte for byte; a
// successful build replaces it with one line per customer: name;first name;mail;subject, then
// three fields holding one space.
void SelectWindowTest::buildsWhatWasChosen_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("list");     // what sendlist.csv holds afterwards
    QTest::addColumn<QString>("message");     // the box, "" for none
    QTest::addColumn<QString>("caption");

    const QByteArray before = "an earlier list\r\n";
    // An empty subject turns into "Mailing" in every row.
    QTest::newRow("all, empty subject") << 0 << "" << "" << "" << ""
                                        << QByteArray("Alpha;Anna;a@x.de;Mailing; ; ; \r\nBeta;Berta;b@x.de;Mailing; ; ; \r\n"
                                                      "Gamma;Gerd;g@x.de;Mailing; ; ; \r\n")
                                        << "Liste erstellt." << "Mailingdaten";
    // The from value and the subject are trimmed, and 2 to MaxNum takes customers 2 and 3.
    QTest::newRow("range, fields trimmed") << 2 << " 2 " << "MaxNum" << "" << " Sommer "
                                           << QByteArray("Beta;Berta;b@x.de;Sommer; ; ; \r\nGamma;Gerd;g@x.de;Sommer; ; ; \r\n")
                                           << "Liste erstellt." << "Mailingdaten";
    // Customer 7 does not exist, which is refused under its own caption instead of being reported
    // as no data.
    QTest::newRow("range with a to that is missing") << 2 << "2" << "7" << "" << "" << before << "Ungültige Auswahl"
                                                     << "Auswahl";
    QTest::newRow("range, to before from") << 2 << "3" << "1" << "" << "" << before << "Keine Daten gefunden!"
                                           << "Mailingdaten";
    QTest::newRow("lacking a product") << 4 << "" << "" << "Basis" << "x"
                                       << QByteArray("Alpha;Anna;a@x.de;x; ; ; \r\nGamma;Gerd;g@x.de;x; ; ; \r\n")
                                       << "Liste erstellt." << "Mailingdaten";
    QTest::newRow("holding what nobody holds") << 3 << "" << "" << "Gold" << "" << before << "Keine Daten gefunden!"
                                               << "Mailingdaten";
}

void SelectWindowTest::buildsWhatWasChosen()
{
    QFETCH(int, criterion);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, product);
    QFETCH(QString, subject);
    QFETCH(QByteArray, list);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    start();
    testing::writeBytes(mailing::defaultListPath(), "an earlier list\r\n");
    // Refused builds warn and successful ones inform, so the expected kind follows from whether
    // the list should still hold the earlier bytes.
    const MsgKind kind = list.startsWith("an earlier") ? MsgKind::Warning : MsgKind::Information;
    dlg().expectMessage(kind, message).caption = caption;
    build([&](TFormSelect& s) {
        s.SetRadioGroup1ItemIndex(criterion);
        s.EditVon->setText(from);
        s.EditBis->setText(to);
        s.EditArtikel->setText(product);
        s.EditTitle->setText(subject);
        s.BitBtn1->click();
        // The dialog hands the chosen criterion back in SuchModus and, for a range, the trimmed
        // from value in SuchVon.
        QCOMPARE(s.SuchModus, criterion);
        if (criterion == 2)
            QCOMPARE(s.SuchVon, from.trimmed());
    });
    dlg().verify();
    QCOMPARE(sendList(), list);
}

void SelectWindowTest::cancelBuildsNothing()
{
    start();
    build([&](TFormSelect& s) {
        s.SetRadioGroup1ItemIndex(0);
        // Cancels with criterion 0 set, which would otherwise list every customer.
        s.BitBtn2->click();
    });
    QVERIFY(!QFile::exists(mailing::defaultListPath()));
}

void SelectWindowTest::listThatCannotBeWritten()
{
    start();
    testing::writeBytes(mailing::defaultListPath(), "an earlier list\r\n");
    {
        // Writes into the list folder fail only inside this block; the build must report an error
        // naming sendlist.csv and leave the earlier list untouched.
        testing::FailingWrites readOnly(mailing::mailListFolder());
        dlg().expectMessageContaining(MsgKind::Error, "sendlist.csv");
        build([&](TFormSelect& s) { s.BitBtn1->click(); });
        dlg().verify();
    }
    QCOMPARE(sendList(), QByteArray("an earlier list\r\n"));
}

void SelectWindowTest::noDialogWhileMailing()
{
    start();
    // Marks a mailing as running on the main window, which must then keep the criteria dialog
    // closed and build no list.
    m_main->MailRunActiveChanged(true);
    m_main->Button11Click(); // disabled, and refused even when called
    QVERIFY(!m_select->isVisible());
    QVERIFY(!QFile::exists(mailing::defaultListPath()));
}

KTX_GUI_TEST_MAIN(SelectWindowTest)
} // namespace tst_select_window

#include "tst_select_window.moc"
