// The CSV import window: loading with separator detection, the import into
// the editor's table, the separator kept between showings, the missing-separator message, odd files.
#include "common/gui/status_panels.h"
#include "gui/gui_test_main.h"
#include "recipients/csv_import.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/line_number_editor.h"
#include "recipients/gui/recipient_table_model.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAbstractItemModelTester>
#include <QRadioButton>
#include <QToolButton>

namespace tst_form_import {

using platform::MsgKind;
using recipients::TFormImport;

namespace {

// The same path is used to write each test file and to script the open and save dialogs, so the
// two always agree.
QString file(const QString& name)
{
    return testing::isolatedHome().root() + QStringLiteral("/import/") + name;
}

// This text is compared exactly, both by expectMessage and by the test named after it.
const QString kM1 = QStringLiteral("Bitte Trennzeichen angeben!");

} // namespace

// init() gives each test a fresh dialog script, table, model and form, and the form imports into
// the model through Target.
class TestFormImport : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ScriptedDialogs> m_dialogs;
    recipients::RecipientTable m_table;
    recipients::SortState m_sort;
    // The model is built over m_table and m_sort, so the tests read import results straight from
    // m_table.
    std::unique_ptr<recipients::RecipientTableModel> m_model;
    std::unique_ptr<TFormImport> m_form;

    // Writes the bytes, scripts the open-file dialog to answer with that path, and clicks
    // ToolButton19. verify() then fails if the dialog was not asked for.
    void load(const QString& name, const QByteArray& bytes)
    {
        testing::writeBytes(file(name), bytes);
        m_dialogs->expectOpenFile(file(name));
        m_form->ToolButton19->click();
        m_dialogs->verify();
    }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<testing::ScriptedDialogs>();
        // The table is emptied before the model is built on it, so no rows carry over from an
        // earlier test; m_sort is not reset.
        m_table = {};
        m_model = std::make_unique<recipients::RecipientTableModel>(m_table, m_sort);
        // The tester is parented to the model and dies with it, and it reports any model
        // inconsistency during the test as a QTest failure.
        new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_model.get());
        m_form = std::make_unique<TFormImport>();
        m_form->Target = m_model.get();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup()
    {
        // The form goes first because it holds a raw pointer to the model in Target.
        m_form.reset();
        m_model.reset();
        m_dialogs.reset();
    }

    // A file a spreadsheet wrote: comma found, quoted commas kept.
    void loadDetectAndImport()
    {
        // The first quoted field holds a comma, a blank line follows, and the last line has more
        // fields than the table uses.
        load(QStringLiteral("excel.csv"),
             "\xEF\xBB\xBF\"M\xC3\xBCller, Hans\",Anna,m@x.de\r\n\r\nBerg,Bea,b@x.de,Hallo,,,/a.pdf,drop\r\n");
        QCOMPARE(m_form->Sep, QStringLiteral(","));
        // Comma detection checks RadioButton2; in the tests below, a semicolon goes with
        // RadioButton1.
        QVERIFY(m_form->RadioButton2->isChecked());
        QCOMPARE(m_form->StatusBar1->panelText(1), file(QStringLiteral("excel.csv")));
        m_form->ToolButton11->click();
        QVERIFY(m_form->Imported);
        // cell takes column first and then row. The quoted name lands whole in column 1 of row 1.
        // The blank line keeps an empty row 2 that still has its number. Berg's line becomes row
        // 3, with /a.pdf in column 7.
        QCOMPARE(m_table.cell(1, 1), QStringLiteral("Müller, Hans"));
        QCOMPARE(m_table.cell(1, 2), QString());
        QCOMPARE(m_table.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(m_table.cell(7, 3), QStringLiteral("/a.pdf"));
        QCOMPARE(m_table.rowCount(), 19);
        // The status counts 2 lines taken over, even though the blank line kept a row in the
        // table.
        QCOMPARE(m_form->StatusBar1->panelText(0), QStringLiteral("2 Zeilen übernommen"));
    }

    // A non-breaking space and a CR inside a line reach the table as the file
    // has them, and the window's Save writes the file's bytes back.
    void fileCharactersKeptExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        // Each row gives the same kind of line in the encoding that the row name states: a
        // non-breaking space in the name and a lone CR inside the subject field, which is column 4
        // of row 1.
        QTest::newRow("Windows-1252") << QByteArray("M\xFCller\xA0Jr;Anna;a@x;Gru\xDF\rzwei\r\n")
                                      << QStringLiteral("Müller\u00a0Jr") << QStringLiteral("Gruß\rzwei");
        QTest::newRow("UTF-8, LF") << QByteArray("a\xC2\xA0" "b;c;a@x;d\re\n") << QStringLiteral("a\u00a0b")
                                   << QStringLiteral("d\re");
    }
    void fileCharactersKeptExactly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, subject);
        load(QStringLiteral("exact.csv"), bytes);
        // The CR stays, and a list cannot hold it: the import says so.
        m_dialogs->expectMessageContaining(MsgKind::Warning, QStringLiteral("Ein Wert enthält"));
        m_form->ToolButton11->click();
        m_dialogs->verify();
        QCOMPARE(m_table.cell(1, 1), name);
        QCOMPARE(m_table.cell(4, 1), subject);
        m_dialogs->expectSaveFile(file(QStringLiteral("exact.csv")));
        m_form->ToolButton12->click();
        m_dialogs->verify();
        // Saving to the loaded path must give back exactly the loaded bytes, encoding and line
        // ends included.
        QCOMPARE(testing::readBytes(file(QStringLiteral("exact.csv"))), bytes);
    }

    // The separator outlives the showing although no button shows it.
    void separatorKeptBetweenShowings()
    {
        load(QStringLiteral("semi.csv"), "a;b;c\r\n");
        QCOMPARE(m_form->Sep, QStringLiteral(";"));
        // Closing and showing again clears both radio buttons and the text, but Sep keeps ";". So
        // the typed line is still split at semicolons, and y lands in column 2.
        m_form->close();
        m_form->show();
        QVERIFY(!m_form->RadioButton1->isChecked() && !m_form->RadioButton2->isChecked());
        QVERIFY(m_form->SynMemo1->toPlainText().isEmpty());
        m_form->SynMemo1->setPlainText(QStringLiteral("x;y;x@y"));
        m_form->ToolButton11->click();
        QCOMPARE(m_table.cell(2, 1), QStringLiteral("y"));
    }

    void noSeparatorGivesM1()
    {
        // The semicolon load checks RadioButton1 first. The plain-text load then finds no
        // separator and empties Sep, yet leaves that button checked.
        load(QStringLiteral("semi.csv"), "a;b\r\n");
        load(QStringLiteral("plain.txt"), "just words\r\n");
        QVERIFY(m_form->Sep.isEmpty());
        QVERIFY(m_form->RadioButton1->isChecked()); // as the earlier load left it
        m_table.setCell(1, 1, QStringLiteral("kept"));
        m_dialogs->expectMessage(MsgKind::Information, kM1);
        m_form->ToolButton11->click();
        m_dialogs->verify();
        // A refused import leaves the cells that were already there untouched.
        QCOMPARE(m_table.cell(1, 1), QStringLiteral("kept"));
        QVERIFY(!m_form->Imported);
        // An empty text does nothing and asks nothing.
        m_form->ToolButton14->click();
        m_form->ToolButton11->click();
        // Panel 1 held the path of plain.txt, and after ToolButton14 it is empty.
        QVERIFY(m_form->StatusBar1->panelText(1).isEmpty());
    }

    // UTF-16 with a mark reads as text; binary bytes load without harm.
    void oddFiles()
    {
        // The UTF-16 bytes are built by hand, low byte first for each char16_t. The range-for also
        // visits the literal's terminating zero, which the if skips.
        QByteArray utf16("\xFF\xFE", 2);
        for (const char16_t c : u"N\u00e4me;V;e@x\r\n")
            if (c)
                utf16.append(char(c & 0xFF)).append(char(c >> 8));
        load(QStringLiteral("utf16.csv"), utf16);
        m_form->ToolButton11->click();
        QCOMPARE(m_table.cell(1, 1), QStringLiteral("Näme"));
        QByteArray binary;
        // Because 7 and 256 share no factor, each run of 256 bytes holds every byte value once;
        // for example, i = 37 gives 259 % 256 = 3.
        for (int i = 0; i < 4096; ++i)
            binary.append(char(i * 7 % 256));
        load(QStringLiteral("binary.bin"), binary);
        m_form->RadioButton1->click();
        // Its CRs and semicolons make values a list cannot hold: the import says so.
        recipients::RecipientTable scratch;
        const recipients::LineBuffer& text = m_form->SynMemo1->buffer();
        recipients::importIntoTable(scratch, text.lineCount(), [&](qsizetype i) { return text.line(i); }, u";");
        if (scratch.countUnfitValues() > 0)
            m_dialogs->expectMessageContaining(MsgKind::Warning, QStringLiteral("Zeilenumbruch"));
        m_form->ToolButton11->click();
        m_dialogs->verify();
        QVERIFY(m_table.rowCount() >= 19);
    }

    void saveAndHelp()
    {
        testing::RecordedHelp help;
        m_form->SynMemo1->setPlainText(QStringLiteral("a;b\nc;d"));
        m_dialogs->expectSaveFile(file(QStringLiteral("out.csv")));
        m_form->ToolButton12->click();
        m_dialogs->verify();
        // The text has LF line ends, but the file gets CRLF after every line, the last one
        // included.
        QCOMPARE(testing::readBytes(file(QStringLiteral("out.csv"))), QByteArray("a;b\r\nc;d\r\n"));
        QTest::keyClick(m_form.get(), Qt::Key_F1);
        // RecordedHelp captures help requests in place of showing help, and F1 must produce
        // exactly this one request.
        QCOMPARE(help.requests, (QList<std::pair<int, int>>{{120, 0}}));
    }
};

KTX_GUI_TEST_MAIN(TestFormImport)
} // namespace tst_form_import

#include "tst_form_import.moc"
