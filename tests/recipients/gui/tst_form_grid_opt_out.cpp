// The recipient list editor shows the rows whose address is on the opt-out
// list: tinted, with a mark at the address and a tooltip that says why.
#include "gui/gui_test_main.h"
#include "gui/screenshots.h"
#include "mailing/opt_out_list.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/recipient_table_model.h"
#include "scripted_dialogs.h"

#include <QColor>
#include <QDir>
#include <QIcon>

namespace tst_form_grid_opt_out {

class FormGridOptOutTest : public QObject {
    Q_OBJECT

private slots:
    // Row 0 runs the form in German and row 1 in English, and each row gives the tooltip expected
    // in that language; the tooltip is compared as whole text, so any change to its wording fails
    // the test.
    void optedOutRowsAreMarked_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("German") << 0 << "Abgemeldet: diese Adresse steht auf der Abmeldeliste und bekommt keine Mail.";
        QTest::newRow("English") << 1 << "Opted out: this address is on the opt-out list and gets no mail.";
    }

    void optedOutRowsAreMarked()
    {
        QFETCH(int, language);
        QFETCH(QString, tooltip);
        // The folder is removed first, so each data row starts from an empty list folder.
        const QString folder = testing::isolatedHome().root() + "/lists/";
        QDir(folder).removeRecursively();
        // Olaf's address differs from his opt-out entry in letter case and has spaces around it,
        // so his row being marked shows that the lookup trims and ignores case; Anna is not on the
        // list.
        testing::writeBytes(folder + "list.csv", "Berg;Anna;anna@example.org;S;;;\r\n"
                                                 "Ost;Olaf; OLAF@Example.org ;S;;;\r\n"
                                                 "Wald;Zoe;zoe@example.org;S;;;\r\n");
        // Olaf's entry has a trailing # comment and Zoe's has none, and both must still match.
        testing::writeBytes(mailing::optOutListPath(), "olaf@example.org # 2024-03-14\r\nzoe@example.org\r\n");
        testing::ScriptedDialogs dialogs;
        recipients::TFormGrid form;
        form.DataPath = folder;
        form.FItems = folder + "list.csv";
        form.Language = language;
        form.show();
        // The window must be exposed before the screenshot below can capture anything.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const recipients::RecipientTableModel& m = *form.Model;
        // Checks three roles on three columns: the background of column 1, an icon on the address
        // column 3, and the tooltip on column 5. When they disagree it logs which parts are
        // present, so a partly marked row is easy to find, and it returns true only when all three
        // hold.
        auto marked = [&](int row) {
            const bool tinted = m.index(row, 1).data(Qt::BackgroundRole).value<QColor>() != QColor(Qt::white);
            const bool mark = !m.index(row, 3).data(Qt::DecorationRole).value<QIcon>().isNull();
            const bool tip = m.index(row, 5).data(Qt::ToolTipRole).toString() == tooltip;
            if (tinted != mark || mark != tip)
                qWarning() << "row" << row << tinted << mark << tip;
            return tinted && mark && tip;
        };
        // The screenshot is taken before the assertions, so it is saved even when one of them
        // fails.
        testing::saveShot(&form, language == 0 ? "grid_opted_out_de" : "grid_opted_out_en");
        QVERIFY(!marked(0));
        QVERIFY(marked(1));
        QVERIFY(marked(2));
        // Row 3 lies past the three list rows, and its tooltip has no value at all, not even an
        // empty string.
        QVERIFY(!m.index(3, 1).data(Qt::ToolTipRole).isValid()); // an empty row
        // The row number keeps its colour.
        QCOMPARE(m.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(233, 236, 232));

        // An address typed into a row is looked up at once.
        QVERIFY(form.Model->setData(m.index(0, 3), "ZOE@example.org"));
        // Typing Zoe's address in other letter case into row 0 marks that row.
        QVERIFY(marked(0));
        // Changing only the domain clears the mark, so the match is made on the whole address.
        QVERIFY(form.Model->setData(m.index(2, 3), "zoe@example.net"));
        QVERIFY(!marked(2));
        // The edits above leave the form changed; clearing the flag keeps close() from hanging on
        // unsaved edits.
        form.Changed = false;
        form.close();
    }
};

KTX_GUI_TEST_MAIN(FormGridOptOutTest)
} // namespace tst_form_grid_opt_out

#include "tst_form_grid_opt_out.moc"
