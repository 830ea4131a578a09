// The address printing dialog: its texts in both languages, the range check,
// runs into a PDF file (answered by the scripted print dialog), no data, an
// unreadable file, cancelling a run, the stored range, F1, and the main
// window's menu item that opens it.
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "listing/customer_file_list_source.h"
#include "listing/gui/form_druck.h"
#include "listing/gui/list_print.h"
#include "platform/help.h"
#include "pdf_reader.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace tst_form_druck {

using platform::MsgKind;
using testing::PdfDocument;

namespace {

// Builds count customer lines with n in the number, the name (Name<n>) and the house number; e.g.
// records(2) gives lines for Name1 and Name2 with house numbers 1 and 2.
QStringList records(int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << QStringLiteral("%1;1.1.2024;Herr;Name%1;Vor;;;Weg;%1;D;10115;Berlin").arg(n);
    return out;
}

// The name lines of a PDF's blocks, page by page.
QList<QStringList> nameLines(const PdfDocument& pdf)
{
    QList<QStringList> pages;
    for (int p = 1; p <= pdf.pages; ++p) {
        QStringList names;
        for (const QString& line : pdf.lineTexts(p))
            if (line.startsWith("Herr Vor ") || line.startsWith("Mr. "))
                names << line.section(' ', -1);
        pages << names;
    }
    return pages;
}

} // namespace

// Each test gets a fresh dialog from init; m_customers is loaded only by the printer-memory test.
class FormDruckTest : public testing::KundeWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { useGermanSystem(); }
    void init();
    void cleanup();

    void controlsAndTexts_data();
    void controlsAndTexts();
    void invalidRangeStopsBeforeTheDialog_data();
    void invalidRangeStopsBeforeTheDialog();
    void runsIntoAPdf_data();
    void runsIntoAPdf();
    void printDialogCancelled();
    void noDataAndUnreadableFile_data();
    void noDataAndUnreadableFile();
    void cancelDuringARunClosesTheDialog();
    void storeAndLoadTheRange();
    void rangeFieldsTakeDigitsOnly();
    void f1OpensHelp();
    void menuItemOfTheMainWindow();
    void eachPrintoutRemembersItsPrinter();

private:
    QString pdfPath(const QString& name) { return f().root() + "/" + name + ".pdf"; }
    customers::CustomerStore m_customers;
    std::unique_ptr<listing::TFormDruck> m_form;
};

void FormDruckTest::init()
{
    setUpTest();
    m_form = std::make_unique<listing::TFormDruck>();
    // The dialog reads the fixture's customer file and data folder and starts in German. The
    // folder is created so that files such as lastprint.dat can be written there.
    m_form->KDatei = f().customerFile();
    m_form->DatPfad = f().dataDir();
    m_form->Sprache = 0;
    QDir().mkpath(f().dataDir());
}

void FormDruckTest::cleanup()
{
    m_form.reset();
    tearDownTest();
}

void FormDruckTest::controlsAndTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    // Expected texts follow the order of the list built below: the title, three labels, the Alle
    // box, the two tooltips, then three button texts.
    QTest::newRow("German") << 0
                            << QStringList{"Drucken", "Adressen drucken", "Von Datensatz:", "Bis Datensatz:", "Alle",
                                           "Speichern", "Letzte Druckinformation öffnen", "Druck starten",
                                           "Druck abbrechen", "Beenden"};
    QTest::newRow("English") << 1
                             << QStringList{"Print", "Print adresses", "From Recordset:", "To Recordset::", "All",
                                            "Save print job info", "Show last print job", "Print", "Cancel", "Quit"};
}

void FormDruckTest::controlsAndTexts()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    listing::TFormDruck& d = *m_form;
    d.Sprache = language;
    d.show();
    QCOMPARE((QStringList{d.windowTitle(), d.Label1->text(), d.Label2->text(), d.Label3->text(), d.CheckBox1->text(),
                          d.BitBtn4->toolTip(), d.BitBtn5->toolTip(), d.BitBtn1->text(), d.BitBtn2->text(),
                          d.BitBtn3->text()}),
             texts);
    // The data folder is joined to the file name directly, so it is expected to end in a
    // separator.
    QCOMPARE(d.LastPrintFile, f().dataDir() + "lastprint.dat");
    // The UK/US choice only in English, UK first.
    QCOMPARE(d.RadioGroup1->isVisible(), language != 0);
    QVERIFY(d.RadioUK->isChecked());
    // Defaults are a range of 1 to 2 with Alle ticked, and Druck abbrechen stays off while no run
    // is going.
    QCOMPARE(d.Edit1->text(), QString("1"));
    QCOMPARE(d.Edit2->text(), QString("2"));
    QVERIFY(d.CheckBox1->isChecked());
    QVERIFY(!d.BitBtn2->isEnabled());
    QVERIFY(d.BitBtn1->isEnabled() && d.BitBtn3->isEnabled() && d.BitBtn4->isEnabled() && d.BitBtn5->isEnabled());
    QCOMPARE(d.Edit1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Each control must also be found by its object name.
    for (const char* name : {"Edit1", "Edit2", "CheckBox1", "RadioGroup1", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4",
                             "BitBtn5", "ProgressBar1"})
        QVERIFY2(d.findChild<QWidget*>(name), name);
}

void FormDruckTest::invalidRangeStopsBeforeTheDialog_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    // Covers two ways a range fails: from after to, and a blank upper bound.
    QTest::newRow("German, 5 to 3") << 0 << "5" << "3" << "Ungültiger Druckbereich!";
    QTest::newRow("English, to blank") << 1 << "2" << "" << "Invalid print range!";
}

void FormDruckTest::invalidRangeStopsBeforeTheDialog()
{
    QFETCH(int, language);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    f().writeCustomers(records(5));
    m_form->Sprache = language;
    m_form->show();
    m_form->CheckBox1->setChecked(false);
    m_form->Edit1->setText(from);
    m_form->Edit2->setText(to);
    // The error box is answered with Ok, and the run must stop there, so cancel stays off.
    dlg().expectMessage(MsgKind::Error, message).buttons = platform::MsgButtons::Ok;
    m_form->BitBtn1->click();
    QVERIFY(!m_form->BitBtn2->isEnabled());
    // With "Alle" ticked the fields do not count.
    m_form->CheckBox1->setChecked(true);
    // Reaching the print dialog now shows the range is skipped; the dialog is answered as
    // cancelled.
    dlg().expectPrint(std::nullopt);
    m_form->BitBtn1->click();
}

void FormDruckTest::runsIntoAPdf_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("us");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<QStringList>>("pages");
    QStringList first12;
    for (int n = 1; n <= 12; ++n)
        first12 << QStringLiteral("Name%1").arg(n);
    // With thirteen customers, twelve blocks fill page one and the thirteenth starts page two.
    QTest::newRow("all 13") << 0 << false << true << "" << "" << QList<QStringList>{first12, {"Name13"}};
    QTest::newRow("3 to 4") << 0 << false << false << "3" << "4" << QList<QStringList>{{"Name3", "Name4"}};
    QTest::newRow("3 to 3") << 1 << false << false << "3" << "3" << QList<QStringList>{{"Name3"}};
    // An upper bound past the last record stops at record 13.
    QTest::newRow("12 to 99") << 1 << true << false << "12" << "99" << QList<QStringList>{{"Name12", "Name13"}};
    // A range wholly beyond the data still gives a PDF, with one empty page.
    QTest::newRow("beyond the last: empty page") << 0 << false << false << "20" << "30" << QList<QStringList>{{}};
}

void FormDruckTest::runsIntoAPdf()
{
    QFETCH(int, language);
    QFETCH(bool, us);
    QFETCH(bool, all);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<QStringList>, pages);
    f().writeCustomers(records(13));
    listing::TFormDruck& d = *m_form;
    d.Sprache = language;
    d.show();
    d.RadioUS->setChecked(us);
    d.CheckBox1->setChecked(all);
    d.Edit1->setText(from);
    d.Edit2->setText(to);
    const QString path = pdfPath("run");
    // The print dialog is answered with a PDF path. onPrint runs while the dialog is being asked,
    // so it sees the form's state in the middle of a run.
    auto& asked = dlg().expectPrintToPdf(path);
    asked.caption = QStringLiteral("Adressen");
    bool cancelEnabledDuringTheDialog = false;
    asked.onPrint = [&](const platform::PrintRequest& request) {
        QCOMPARE(request.orientation, platform::PageOrientation::Portrait);
        QCOMPARE(request.language, language);
        cancelEnabledDuringTheDialog = d.BitBtn2->isEnabled();
    };
    d.BitBtn1->click();
    QVERIFY(cancelEnabledDuringTheDialog);
    QVERIFY(!d.BitBtn2->isEnabled());
    QVERIFY(d.Memokunden.lineCount() == 0);
    QVERIFY(d.isVisible());

    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.title, QString("Adressen"));
    QCOMPARE(nameLines(pdf), pages);
    // The layout follows the language and the UK/US choice.
    if (!pages.first().isEmpty()) {
        const QStringList lines = pdf.lineTexts(1);
        // German prints "D-" before the ZIP, English US puts the ZIP after the city and a comma,
        // and English UK shows the city alone on this line.
        const QString cityLine = language == 0 ? "D-10115 Berlin" : us ? "Berlin, 10115" : "Berlin";
        QVERIFY2(lines.contains(cityLine), qPrintable(lines.join('|')));
    }
    // Counts the blocks over all pages, e.g. all 13 gives 12 + 1 = 13 and the empty page gives 0,
    // whose bar maximum is then 1.
    const int blocks = int(std::accumulate(pages.begin(), pages.end(), qsizetype(0),
                                           [](qsizetype n, const QStringList& p) { return n + p.size(); }));
    // A run of nothing leaves an empty bar, not a busy one (0 to 0).
    QCOMPARE(d.ProgressBar1->maximum(), std::max(blocks, 1));
    QVERIFY(d.ProgressBar1->maximum() > d.ProgressBar1->minimum());
    QCOMPARE(d.ProgressBar1->value(), blocks);
}

void FormDruckTest::printDialogCancelled()
{
    f().writeCustomers(records(3));
    m_form->show();
    // Cancelling the print dialog leaves the form open and idle.
    dlg().expectPrint(std::nullopt);
    m_form->BitBtn1->click();
    QVERIFY(!m_form->BitBtn2->isEnabled());
    QVERIFY(m_form->isVisible());
}

void FormDruckTest::noDataAndUnreadableFile_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("file"); // "-" for none at all
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    // An empty QByteArray is written as an empty clients.csv.
    QTest::newRow("no line, German") << 0 << QByteArray() << int(MsgKind::Warning) << "Drucken" << "Keine Daten!";
    QTest::newRow("no line, English") << 1 << QByteArray() << int(MsgKind::Warning) << "Print" << "No data!";
    // "-" skips the write, so clients.csv is missing. The box must name the file, and its caption
    // is not checked.
    QTest::newRow("missing file") << 0 << QByteArray("-") << int(MsgKind::Error) << "" << "clients.csv";
}

void FormDruckTest::noDataAndUnreadableFile()
{
    QFETCH(int, language);
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    if (file != "-")
        f().writeData("clients.csv", file);
    m_form->Sprache = language;
    m_form->show();
    const QString path = pdfPath("nodata");
    // The PDF answer is queued only so that a job, if one began, would leave a file to find.
    dlg().expectPrintToPdf(path);
    auto& box = dlg().expectMessageContaining(MsgKind(kind), message);
    if (!caption.isEmpty())
        box.caption = caption;
    m_form->BitBtn1->click();
    QVERIFY(!QFile::exists(path)); // no job was begun
    QVERIFY(!m_form->BitBtn2->isEnabled());
    QVERIFY(m_form->BitBtn1->isEnabled());
}

void FormDruckTest::cancelDuringARunClosesTheDialog()
{
    // Forty customers, so the run has many rows left when Esc arrives.
    f().writeCustomers(records(40));
    listing::TFormDruck& d = *m_form;
    const QString path = pdfPath("cancelled");
    dlg().expectPrintToPdf(path).onPrint = [&](const platform::PrintRequest&) {
        // Pressed while the first row of blocks is being printed: handled
        // when the run lets the dialog take its input.
        QTimer::singleShot(0, &d, [&] {
            QVERIFY(d.BitBtn2->isEnabled());
            QVERIFY(!d.BitBtn1->isEnabled());
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(d.isVisible()); // Esc cancels the run; the dialog waits for its end
        });
    };
    // The click is queued so that exec() is already running the dialog's loop when the run starts.
    QTimer::singleShot(0, &d, [&] { d.BitBtn1->click(); });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(!d.BitBtn2->isEnabled());
    // The job ended normally with the row printed before the cancel.
    QCOMPARE(nameLines(PdfDocument::read(path)), (QList<QStringList>{{"Name1", "Name2"}}));
    // The bar stops at the two blocks printed.
    QCOMPARE(d.ProgressBar1->value(), 2);

    // Idle, Esc closes the dialog as Quit does.
    QTimer::singleShot(0, &d, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
}

void FormDruckTest::storeAndLoadTheRange()
{
    listing::TFormDruck& d = *m_form;
    d.show();
    d.BitBtn5->click(); // nothing stored yet: nothing changes
    QCOMPARE(d.Edit1->text(), QString("1"));

    d.Edit1->setText("3");
    d.Edit2->setText("17");
    d.BitBtn4->click();
    // Store writes the from and to values one per line, with CRLF endings.
    QCOMPARE(f().readData("lastprint.dat"), QByteArray("3\r\n17\r\n"));
    d.Edit2->clear();
    d.BitBtn4->click(); // a blank field: nothing written
    QCOMPARE(f().readData("lastprint.dat"), QByteArray("3\r\n17\r\n"));
    d.Edit1->setText("8");
    d.BitBtn5->click();
    QCOMPARE(d.Edit1->text(), QString("3"));
    QCOMPARE(d.Edit2->text(), QString("17"));

    // A file the dialog did not write changes nothing.
    for (const QByteArray& garbage : {QByteArray("9\r\n"), QByteArray("x\x01y\r\n\xff\r\n")}) {
        f().writeData("lastprint.dat", garbage);
        d.Edit1->setText("5");
        d.BitBtn5->click();
        QCOMPARE(d.Edit1->text(), QString("5"));
        QCOMPARE(d.Edit2->text(), QString("17"));
    }
    // A folder that takes no file: the error box.
    d.DatPfad = f().root() + "/missing/";
    d.FormShow();
    dlg().expectMessageContaining(MsgKind::Error, "lastprint.dat");
    d.BitBtn4->click();
}

void FormDruckTest::rangeFieldsTakeDigitsOnly()
{
    m_form->show();
    m_form->Edit1->clear();
    // Only digits are kept, and at most nine of them: the digits 12345678901234 are cut to
    // 123456789.
    QTest::keyClicks(m_form->Edit1, "1a2-3 4.5678901234");
    QCOMPARE(m_form->Edit1->text(), QString("123456789"));
}

void FormDruckTest::f1OpensHelp()
{
    testing::RecordedHelp help;
    m_form->Sprache = 1;
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form->Edit1, Qt::Key_F1);
    // Expects one help request: the address printing context with language 1.
    QCOMPARE(help.requests, (QList<std::pair<int, int>>{{platform::helpcontext::AddressPrinting, 1}}));
}

void FormDruckTest::menuItemOfTheMainWindow()
{
    f().writeCustomers(records(2));
    auto w = testing::startKunde();
    listing::TFormDruck druck;
    // The menu item opens the dialog assigned here.
    w->FormDruck = &druck;
    QVERIFY(w->Adressen1->isEnabled());
    w->Englisch1->trigger();
    bool handedOver = false;
    // Runs once the dialog's modal loop starts. It checks that the dialog is the active modal
    // widget and received the file, the folder, English and a visible UK/US choice, then Quit
    // closes it.
    QTimer::singleShot(0, &druck, [&] {
        handedOver = QApplication::activeModalWidget() == &druck && druck.KDatei == f().customerFile()
                     && druck.DatPfad == f().dataDir() && druck.Sprache == 1 && druck.RadioGroup1->isVisible();
        druck.BitBtn3->click();
    });
    w->Adressen1->trigger();
    QVERIFY(handedOver);
    QVERIFY(!druck.isVisible());
}

void FormDruckTest::eachPrintoutRemembersItsPrinter()
{
    // The print dialog opens on what the same printout used last: the labels
    // and the list each keep their own, across dialogs (printer.inf).
    f().writeCustomers(records(3));
    const listing::CustomerFileListSource list(m_customers, 0);
    m_customers.load(f().customerFile());
    QStringList openedOn;
    auto answer = [&](const QString& path) {
        dlg().expectPrintToPdf(path).onPrint = [&](const platform::PrintRequest& r) { openedOn << r.lastUsed; };
    };
    m_form->show();
    answer(pdfPath("labels"));
    m_form->BitBtn1->click();
    answer(pdfPath("list"));
    listing::printCustomerList(list, "Kundenliste", 0, f().dataDir());
    auto labelPrinter = platform::PrintChoice::printer("label-printer");
    dlg().expectPrint(labelPrinter).onPrint = [&](const platform::PrintRequest& r) { openedOn << r.lastUsed; };
    dlg().expectMessageContaining(MsgKind::Error, "label-printer"); // no such printer here
    m_form->BitBtn1->click();
    answer(pdfPath("labels2"));
    m_form->BitBtn1->click();
    answer(pdfPath("list2"));
    listing::printCustomerList(list, "Kundenliste", 0, f().dataDir());
    // Trace: the first labels run and the first list run find nothing used. The second labels run
    // finds the labels PDF, and its printer fails, so the third labels run still finds that PDF.
    // The second list run finds the list PDF, not the labels one.
    QCOMPARE(openedOn, (QStringList{"", "", "pdf:" + pdfPath("labels"), "pdf:" + pdfPath("labels"),
                                    "pdf:" + pdfPath("list")}));
}

KTX_GUI_TEST_MAIN(FormDruckTest)
} // namespace tst_form_druck

#include "tst_form_druck.moc"
