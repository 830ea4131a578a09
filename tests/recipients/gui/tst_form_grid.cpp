// The recipient list editor: showing and loading, the row-count and file
// rules, saving, the cell tools, the deletion dialog's range, sorting by a
// header click, and that no edit is dropped without a question.
#include "common/gui/status_panels.h"
#include "gui/gui_test_main.h"
#include "gui/screenshots.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/form_loeschen.h"
#include "recipients/gui/line_number_editor.h"
#include "recipients/gui/recipient_table_model.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace tst_form_grid {

using platform::MsgKind;
using platform::MsgResult;
using recipients::TFormGrid;
using testing::ScriptedDialogs;

namespace {

const QString kM1 = QStringLiteral("Bitte geben Sie mindestens eine Empfänger-Mail an, um Daten zu speichern.");
const QString kM5 = QStringLiteral("Änderungen speichern?");

// The box that names a value the list cannot hold.
QString unfitAt(int row, const QString& column)
{
    return QStringLiteral("Zeile %1, Spalte \"%2\": Ein Wert darf weder").arg(row).arg(column);
}

QString folder()
{
    return testing::isolatedHome().root() + QStringLiteral("/amdata/");
}

QStringList listLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Name%1;Vorname%1;r%1@example.com;Betreff;;;").arg(i);
    return lines;
}

void writeList(const QString& path, const QStringList& lines)
{
    testing::writeBytes(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// Runs `step` as soon as the next modal dialog is up.
void whenModal(std::function<void()> step)
{
    QTimer::singleShot(0, [step = std::move(step)] { step(); });
}

} // namespace

class TestFormGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TFormGrid> m_form;

    ScriptedDialogs& dlg() { return *m_dialogs; }

    // The editor on a list of these lines at DataPath + name.
    void showList(const QStringList& lines, const QString& name = QStringLiteral("list.csv"), int language = 0)
    {
        writeList(folder() + name, lines);
        m_form->DataPath = folder();
        m_form->FItems = folder() + name;
        m_form->Language = language;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    QString cell(int col, int row) const { return m_form->Table.cell(col, row); }
    void select(int col, int row) { m_form->SetCurrentCell(col, row); }
    void clickHeader(int column)
    {
        QHeaderView* header = m_form->StringGrid1->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    }
    // Closes the window; a question about saving is answered with `answer`
    // when one is expected.
    void closeExpecting(std::optional<MsgResult> answer)
    {
        if (answer)
            dlg().expectMessage(MsgKind::Confirmation,
                                m_form->Language == 0 ? kM5 : QStringLiteral("Save changes?"), *answer);
        m_form->ToolButton15->click();
        dlg().verify();
        QVERIFY(!m_form->isVisible());
    }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_form = std::make_unique<TFormGrid>();
        // Every change the editor makes is announced as Qt's views expect.
        new QAbstractItemModelTester(m_form->Model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_form->Model);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
    void cleanup()
    {
        if (m_form->isVisible()) {
            m_form->Changed = false;
            m_form->close();
        }
        m_form.reset();
        m_dialogs.reset();
    }

    void showAndTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("header2");
        QTest::addColumn<QString>("typed");
        QTest::newRow("German") << 0 << "Empfänger" << "     Vorname" << "Zeilen: 41";
        QTest::newRow("English") << 1 << "Recipients" << "     Prename" << "Lines: 41";
    }
    // A 40-line file: 41 rows, panel 0 counts the file's lines and, after a
    // keystroke, the filled rows in the window's language.
    void showAndTexts()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, header2);
        QFETCH(QString, typed);
        showList(listLines(40), QStringLiteral("list.csv"), language);
        QCOMPARE(m_form->windowTitle(), caption);
        QCOMPARE(m_form->Model->headerData(2, Qt::Horizontal).toString(), header2);
        QCOMPARE(m_form->Table.rowCount(), 41);
        QCOMPARE(m_form->StatusBar1->panelText(0), QStringLiteral("Zeilen: 40"));
        QCOMPARE(m_form->StatusBar1->panelText(1), folder() + QStringLiteral("list.csv"));
        QCOMPARE(m_form->CurrentRow(), 1);
        QCOMPARE(m_form->Model->data(m_form->Model->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
        m_form->ToolButton5->click(); // one more row, now the current one
        QCOMPARE(m_form->Table.rowCount(), 42);
        QCOMPARE(m_form->CurrentRow(), 41);
        QVERIFY(!m_form->Changed);
        // The current cell's editor is open and has the focus, as the operator finds it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(m_form->StatusBar1->panelText(0), typed);
        QVERIFY(m_form->Changed);
        QCOMPARE(cell(1, 41), QStringLiteral("x"));
        closeExpecting(MsgResult::No);
    }

    // A missing list offers the open dialog; cancelled, the table stays
    // empty with the missing path shown, and a save creates the file.
    void missingListAndSaveCreatesIt()
    {
        m_form->DataPath = folder();
        m_form->FItems.clear();
        dlg().expectOpenFile(std::nullopt);
        m_form->show();
        dlg().verify();
        QCOMPARE(m_form->FItems, folder() + QStringLiteral("sendlist.csv"));
        QCOMPARE(dlg().asked().first().fileName, QStringLiteral("sendlist.csv"));
        QCOMPARE(m_form->StatusBar1->panelText(1), m_form->FItems);
        QCOMPARE(m_form->Table.rowCount(), 19);
        dlg().expectMessage(MsgKind::Information, kM1);
        m_form->ToolButton9->click();
        dlg().verify();
        QVERIFY(!QFile::exists(m_form->FItems));
        m_form->Model->setData(m_form->Model->index(0, 3), QStringLiteral(" a@b.de "));
        m_form->ToolButton9->click();
        QCOMPARE(testing::readBytes(m_form->FItems), QByteArray(";;a@b.de;;;;;;;;;;;;;\r\n"));
        QVERIFY(!m_form->Changed);
    }

    void saveNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        QTest::newRow("untitled.csv") << "untitled.csv" << true;
        QTest::newRow("Untitled.csv") << "Untitled.csv" << false;
    }
    void saveNameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, asks);
        showList({"a;b;c;d;e;f;g;h;i"}, name);
        const QString other = folder() + QStringLiteral("other.csv");
        if (asks)
            dlg().expectSaveFile(other);
        m_form->ToolButton9->click();
        dlg().verify();
        const QString written = asks ? other : folder() + name;
        QCOMPARE(testing::readBytes(written), QByteArray("a;b;c;d;e;f;g;;;;;;;;;\r\n"));
        QCOMPARE(m_form->FItems, written);
        QCOMPARE(dlg().asked().isEmpty() ? QString() : dlg().asked().first().filter,
                 asks ? QStringLiteral("CSV (*.csv)|*.csv|Alle|*.*") : QString());
    }

    // Every change of the table's content or order asks at closing.
    void everyChangeAsksAtClosing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("paste") << "paste";
        QTest::newRow("file path") << "file";
        QTest::newRow("duplicate column") << "duplicate";
        QTest::newRow("remove rows") << "remove";
        QTest::newRow("sort") << "sort";
        QTest::newRow("import") << "import";
        QTest::newRow("nothing") << "";
    }
    void everyChangeAsksAtClosing()
    {
        QFETCH(QString, action);
        showList({"b;;b@x", "a;;a@x", "c;;c@x"});
        select(5, 1);
        if (action == "paste") {
            QGuiApplication::clipboard()->setText(QStringLiteral("p1\np2"));
            m_form->ToolButton8->click();
            QCOMPARE(cell(5, 2), QStringLiteral("p2"));
            // Rows the paste adds at the end are numbered.
            const int last = m_form->Table.rowCount() - 1;
            select(5, last);
            m_form->ToolButton8->click();
            QCOMPARE(cell(5, last + 1), QStringLiteral("p2"));
            QCOMPARE(cell(0, last + 1), QString::number(last + 1));
        } else if (action == "file") {
            dlg().expectOpenFile(QStringLiteral("/tmp/letter.txt"));
            m_form->ToolButton12->click();
            QCOMPARE(cell(5, 1), QStringLiteral("/tmp/letter.txt"));
        } else if (action == "duplicate") {
            m_form->Model->setData(m_form->Model->index(0, 5), QStringLiteral(" x "));
            m_form->Changed = false;
            m_form->ToolButton16->click();
            QCOMPARE(cell(5, 3), QStringLiteral("x"));
        } else if (action == "remove") {
            whenModal([this] { m_form->FormLoeschen->BitBtn1->click(); });
            m_form->ToolButton10->click();
            QCOMPARE(cell(1, 1), QStringLiteral("a"));
        } else if (action == "sort") {
            clickHeader(1);
            QCOMPARE(cell(1, 1), QStringLiteral("a"));
        } else if (action == "import") {
            whenModal([this] {
                m_form->FormImport->SynMemo1->setPlainText(QStringLiteral("\"Müller, Hans\",Anna,m@x"));
                m_form->FormImport->RadioButton2->click();
                m_form->FormImport->ToolButton11->click();
                m_form->FormImport->close();
            });
            m_form->ToolButton17->click();
            QCOMPARE(cell(1, 1), QStringLiteral("Müller, Hans"));
        }
        dlg().verify();
        closeExpecting(action.isEmpty() ? std::nullopt : std::optional(MsgResult::No));
    }

    // New and Load ask before they drop a changed table; Yes saves first.
    void newAndLoadAskFirst()
    {
        showList({"a;;a@x"});
        m_form->Model->setData(m_form->Model->index(0, 1), QStringLiteral("changed"));
        dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult::Yes);
        m_form->ToolButton1->click();
        dlg().verify();
        QVERIFY(testing::readBytes(folder() + QStringLiteral("list.csv")).startsWith("changed;"));
        QCOMPARE(m_form->FItems, folder() + QStringLiteral("untitled.csv"));
        QCOMPARE(cell(1, 1), QString());

        m_form->Model->setData(m_form->Model->index(0, 3), QStringLiteral("n@x"));
        dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult::No);
        dlg().expectOpenFile(folder() + QStringLiteral("list.csv"));
        m_form->ToolButton3->click();
        dlg().verify();
        QCOMPARE(cell(1, 1), QStringLiteral("changed"));
        QVERIFY(!m_form->Changed);
    }

    void removeRowsThroughTheDialog()
    {
        showList(listLines(18));
        whenModal([this] {
            auto* d = m_form->FormLoeschen;
            QTest::keyClicks(d->EditVon, QStringLiteral("5"));
            QVERIFY(!d->CheckBox1->isChecked());
            d->EditBis->setText(QStringLiteral("100"));
            d->BitBtn1->click();
        });
        m_form->ToolButton10->click();
        QCOMPARE(m_form->Table.rowCount(), 5);
        QCOMPARE(cell(0, 4), QStringLiteral("4"));
        QCOMPARE(m_form->CurrentRow(), 4); // row 5 is gone: the last row

        whenModal([this] { m_form->FormLoeschen->BitBtn2->click(); });
        m_form->ToolButton10->click();
        QCOMPARE(m_form->Table.rowCount(), 5);
    }

    // Header clicks: ascending, reversed, ascending; the arrow follows.
    void headerClicksSortAndReverse()
    {
        showList({"b;;b@x", "A;;a@x", "c;;c@x"});
        clickHeader(1);
        QCOMPARE((QStringList{cell(1, 1), cell(1, 2), cell(1, 3)}), (QStringList{"A", "b", "c"}));
        QVERIFY(!m_form->Model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
        testing::saveShot(m_form.get(), QStringLiteral("form_grid_sorted"));
        clickHeader(1);
        QCOMPARE((QStringList{cell(1, 1), cell(1, 2), cell(1, 3)}), (QStringList{"c", "b", "A"}));
        QVERIFY(m_form->Sort.reversed);
        QTest::mouseClick(m_form->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
        QVERIFY(m_form->Model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
    }

    void viewFileAndHelp()
    {
        testing::RecordedDesktop desktop;
        testing::RecordedHelp help;
        const QString letter = folder() + QStringLiteral("letter.txt");
        testing::writeBytes(letter, "Hallo");
        showList({QStringLiteral("a;;a@x;;%1;;/nowhere.pdf").arg(letter)}, QStringLiteral("list.csv"), 1);
        select(5, 1);
        m_form->ToolButton2->click();
        select(7, 1);
        m_form->ToolButton2->click(); // no such file: nothing
        select(4, 1);
        m_form->ToolButton2->click(); // not a file column
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(letter)});
        QTest::keyClick(m_form.get(), Qt::Key_F1);
        QCOMPARE(help.requests, (QList<std::pair<int, int>>{{100, 1}}));
    }

    // A list that cannot be read: the error box, an empty table, and Save
    // does not write over the file.
    void unreadableListIsNotWrittenOver()
    {
        const QString path = QStringLiteral("/proc/self/mem");
        m_form->DataPath = folder();
        m_form->FItems = path;
        dlg().expectMessageContaining(MsgKind::Error, path);
        m_form->show();
        dlg().verify();
        m_form->Model->setData(m_form->Model->index(0, 3), QStringLiteral("a@b"));
        dlg().expectSaveFile(std::nullopt);
        m_form->ToolButton9->click();
        dlg().verify();
    }

    // A 1 MB line, a lone CR and LF inside CR LF lines, NUL bytes, twenty
    // fields: loaded, no row is lost and no value changes. The lone CR and LF
    // would split their rows in other readers: Save names the first, and
    // once they are mended every row is written as it was.
    void oddLinesSurviveLoadAndSave()
    {
        const QByteArray big(1 << 20, 'x');
        const QString path = folder() + QStringLiteral("odd.csv");
        const QByteArray original = big + ";;big@x\r\n"
                                    "a\rb;c\nd;cr@x\r\n"
                                    + QByteArray("n\0ul;;nul@x\r\n", 13)
                                    + "1;2;m@x;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20\r\n";
        testing::writeBytes(path, original);
        m_form->DataPath = folder();
        m_form->FItems = path;
        m_form->show();
        QCOMPARE(m_form->StatusBar1->panelText(0), QStringLiteral("Zeilen: 4"));
        QCOMPARE(cell(1, 1).size(), 1 << 20);
        QCOMPARE(cell(1, 2), QStringLiteral("a\rb"));
        QCOMPARE(cell(2, 2), QStringLiteral("c\nd"));
        QCOMPARE(cell(1, 3), QStringLiteral("n") + QChar(0) + QStringLiteral("ul"));
        QCOMPARE(cell(7, 4), QStringLiteral("7"));
        dlg().expectMessageContaining(MsgKind::Warning, unfitAt(2, QStringLiteral("Name")));
        m_form->ToolButton9->click();
        dlg().verify();
        QCOMPARE(testing::readBytes(path), original);
        m_form->Model->setData(m_form->Model->index(1, 1), QStringLiteral("ab"));
        m_form->Model->setData(m_form->Model->index(1, 2), QStringLiteral("cd"));
        m_form->ToolButton9->click();
        const QByteArray saved = testing::readBytes(path);
        QVERIFY(saved.startsWith(big + ";;big@x;;;;;;;;;;;;;\r\n"));
        QVERIFY(saved.contains("ab;cd;cr@x;"));
        QVERIFY(saved.contains(QByteArray("n\0ul;;nul@x;", 12)));
        QVERIFY(saved.endsWith("1;2;m@x;4;5;6;7;;;;;;;;;\r\n"));
        QCOMPARE(saved.count("\r\n"), 4);
    }

    // A failed write reports the error and keeps the changed flag.
    void failedWriteKeepsTheFlag()
    {
        showList({"a;;a@x"});
        m_form->Model->setData(m_form->Model->index(0, 1), QStringLiteral("b"));
        QFile::remove(folder() + QStringLiteral("list.csv"));
        QDir().mkpath(folder() + QStringLiteral("list.csv")); // a folder where the file goes
        dlg().expectMessageContaining(MsgKind::Error, QStringLiteral("list.csv"));
        m_form->ToolButton9->click();
        dlg().verify();
        QVERIFY(m_form->Changed);
    }

    // A value the list format cannot hold, however it came in: Save and
    // Save as write nothing, name the first such cell, make it current and
    // keep the changed flag.
    void valueTheListCannotHoldIsNotSaved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("column");
        QTest::newRow("typed ';'") << "typed" << 2 << 4 << "Thema";
        QTest::newRow("file path with ';'") << "file" << 1 << 5 << "Textdatei";
        QTest::newRow("spreadsheet CSV, quoted ';'") << "import ;" << 1 << 1 << "Name";
        QTest::newRow("spreadsheet CSV, quoted line break") << "import LF" << 1 << 2 << "Vorname";
    }
    void valueTheListCannotHoldIsNotSaved()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, column);
        const QString path = folder() + QStringLiteral("list.csv");
        showList({"a;;a@x", "b;;b@x"});
        const QByteArray before = testing::readBytes(path);
        if (how == "typed") {
            m_form->Model->setData(m_form->Model->index(1, 4), QStringLiteral("Angebot; Teil 2"));
        } else if (how == "file") {
            select(5, 1);
            dlg().expectOpenFile(QStringLiteral("/home/büro/Brief; Entwurf.txt"));
            m_form->ToolButton12->click();
        } else {
            const QString csv = folder() + QStringLiteral("export.csv");
            testing::writeBytes(csv, how == "import ;" ? QByteArray("\"Smith; Jr\";John;j@x\r\nBerg;Bea;b@x\r\n")
                                                       : QByteArray("Smith;\"John\r\nJr\";j@x\r\n"));
            whenModal([this, csv] {
                auto* import = m_form->FormImport;
                dlg().expectOpenFile(csv);
                import->ToolButton19->click();
                dlg().expectMessageContaining(MsgKind::Warning, QStringLiteral("Ein Wert enthält ein Semikolon"));
                import->ToolButton11->click();
                import->close();
            });
            m_form->ToolButton17->click();
            QCOMPARE(cell(1, 1), how == "import ;" ? QStringLiteral("Smith; Jr") : QStringLiteral("Smith"));
        }
        dlg().verify();
        QVERIFY(m_form->Changed);
        for (QToolButton* save : {m_form->ToolButton9, m_form->ToolButton4}) {
            select(1, 2);
            dlg().expectMessageContaining(MsgKind::Warning, unfitAt(row, column));
            save->click();
            dlg().verify();
            QCOMPARE(m_form->CurrentRow(), row);
            QCOMPARE(m_form->CurrentCol(), col);
            QCOMPARE(testing::readBytes(path), before);
            QVERIFY(m_form->Changed);
        }
        closeExpecting(MsgResult::No);
    }

    // A cell longer than a line editor holds by default, walked through:
    // nothing is cut and nothing counts as an edit.
    void longCellSurvivesTheCellEditor()
    {
        const QString longName(40000, QLatin1Char('n'));
        showList({longName + ";v;l@x", "b;;b@x"});
        select(2, 1);
        select(1, 1); // the cell editor opens on the long value
        select(1, 2);
        select(3, 1);
        QCOMPARE(cell(1, 1), longName);
        QVERIFY(!m_form->Changed);
        closeExpecting(std::nullopt);
    }

    // Yes to the question at closing and a save that does not go through:
    // the window stays open with the table as it is; No then closes it.
    void failedSaveAtClosingKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("write error") << "write";
        QTest::newRow("Save as cancelled") << "cancel";
        QTest::newRow("no row with an address") << "address";
        QTest::newRow("a value the list cannot hold") << "unfit";
    }
    void failedSaveAtClosingKeepsTheWindow()
    {
        QFETCH(QString, failure);
        showList({"a;;a@x"}, failure == "cancel" ? QStringLiteral("untitled.csv") : QStringLiteral("list.csv"));
        const QString edit = failure == "unfit" ? QStringLiteral("x;y") : QStringLiteral("geändert");
        m_form->Model->setData(m_form->Model->index(0, failure == "address" ? 3 : 1),
                               failure == "address" ? QString() : edit);
        dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult::Yes);
        if (failure == "write") {
            QFile::remove(folder() + QStringLiteral("list.csv"));
            QDir().mkpath(folder() + QStringLiteral("list.csv"));
            dlg().expectMessageContaining(MsgKind::Error, QStringLiteral("list.csv"));
        } else if (failure == "cancel") {
            dlg().expectSaveFile(std::nullopt);
        } else if (failure == "address") {
            dlg().expectMessage(MsgKind::Information, kM1);
        } else {
            dlg().expectMessageContaining(MsgKind::Warning, unfitAt(1, QStringLiteral("Name")));
        }
        m_form->ToolButton15->click();
        dlg().verify();
        QVERIFY(m_form->isVisible());
        QVERIFY(m_form->Changed);
        QCOMPARE(cell(1, 1), failure == "address" ? QStringLiteral("a") : edit);
        // The close box asks again.
        dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult::No);
        m_form->close();
        dlg().verify();
        QVERIFY(!m_form->isVisible());
    }

    // The deletion dialog's close box and Esc cancel: no row goes.
    void deletionDialogClosedRemovesNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }
    void deletionDialogClosedRemovesNothing()
    {
        QFETCH(bool, esc);
        showList({"a;;a@x", "b;;b@x", "c;;c@x"});
        select(1, 2);
        whenModal([this, esc] {
            if (esc)
                QTest::keyClick(m_form->FormLoeschen, Qt::Key_Escape);
            else
                m_form->FormLoeschen->close();
        });
        m_form->ToolButton10->click();
        QCOMPARE((QStringList{cell(1, 1), cell(1, 2), cell(1, 3)}), (QStringList{"a", "b", "c"}));
        QCOMPARE(m_form->Table.rowCount(), 19);
        QVERIFY(!m_form->Changed);
    }

    // No list given: the editor opens sendlist.csv, the file the builder
    // writes and a run sends, not a file that differs only in letter case.
    void defaultListIsTheBuildersList()
    {
        writeList(folder() + QStringLiteral("sendlist.csv"), {"built;;b@x"});
        writeList(folder() + QStringLiteral("Sendlist.csv"), {"other;;o@x"});
        m_form->DataPath = folder();
        m_form->FItems.clear();
        m_form->show();
        QCOMPARE(m_form->FItems, folder() + QStringLiteral("sendlist.csv"));
        QCOMPARE(cell(1, 1), QStringLiteral("built"));
    }

    // No to the question before Load, then the file dialog cancelled: the
    // table and its changed flag stay, and closing still asks.
    void noThenCancelledLoadKeepsTheEdit()
    {
        showList({"a;;a@x"});
        m_form->Model->setData(m_form->Model->index(0, 1), QStringLiteral("edited"));
        dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult::No);
        dlg().expectOpenFile(std::nullopt);
        m_form->ToolButton3->click();
        dlg().verify();
        QCOMPARE(cell(1, 1), QStringLiteral("edited"));
        QVERIFY(m_form->Changed);
        closeExpecting(MsgResult::No);
    }

    // An import replaces the table: a changed one is first offered for
    // saving, as New and Load do. A first line of column names is no
    // recipient, and the import window says how many rows it took.
    void importAsksBeforeReplacingAChangedTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("Yes saves, then imports") << int(MsgResult::Yes) << false;
        QTest::newRow("No imports") << int(MsgResult::No) << false;
        QTest::newRow("Yes and the save fails: nothing imported") << int(MsgResult::Yes) << true;
    }
    void importAsksBeforeReplacingAChangedTable()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        const QString list = saveFails ? QStringLiteral("untitled.csv") : QStringLiteral("list.csv");
        showList({"a;;a@x"}, list);
        m_form->Model->setData(m_form->Model->index(0, 1), QStringLiteral("edited"));
        const QString csv = folder() + QStringLiteral("export.csv");
        testing::writeBytes(csv, "Name;Vorname;E-Mail\r\nBerg;Bea;b@x\r\nKuhn;Kai;k@x\r\n");
        QString status;
        whenModal([&] {
            auto* import = m_form->FormImport;
            dlg().expectOpenFile(csv);
            import->ToolButton19->click();
            dlg().expectMessage(MsgKind::Confirmation, kM5, MsgResult(answer));
            if (saveFails)
                dlg().expectSaveFile(std::nullopt);
            import->ToolButton11->click();
            status = import->StatusBar1->panelText(0);
            import->close();
        });
        m_form->ToolButton17->click();
        dlg().verify();
        const QByteArray saved = testing::readBytes(folder() + list);
        QCOMPARE(saved.startsWith("edited;"), answer == int(MsgResult::Yes) && !saveFails);
        if (saveFails) {
            QCOMPARE(cell(1, 1), QStringLiteral("edited"));
            QVERIFY(status.isEmpty());
        } else {
            QCOMPARE((QStringList{cell(1, 1), cell(1, 2), cell(1, 3)}), (QStringList{"Berg", "Kuhn", ""}));
            QCOMPARE(status, QStringLiteral("2 Zeilen übernommen (erste Zeile: Spaltennamen, nicht übernommen)"));
        }
        QVERIFY(m_form->Changed);
        closeExpecting(MsgResult::No);
    }
};

KTX_GUI_TEST_MAIN(TestFormGrid)
} // namespace tst_form_grid

#include "tst_form_grid.moc"
