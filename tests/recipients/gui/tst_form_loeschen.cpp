// The row deletion dialog: what OK, Cancel, Esc and the close box hand back,
// and the three messages.
#include "gui/gui_test_main.h"
#include "recipients/gui/form_loeschen.h"
#include "scripted_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tst_form_loeschen {

using platform::MsgKind;
using recipients::TFormLoeschen;

class TestFormLoeschen : public QObject {
    Q_OBJECT

private slots:
    void ok_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("messages");
        // A value of -2 tells the test body to check only that the dialog stays open and that the
        // messages appeared; bis is then unused.
        QTest::addColumn<int>("von"); // -2: the dialog stays open
        QTest::addColumn<int>("bis");
        // With the box ticked, both fields are left empty, and the dialog hands back 0 and 0.
        QTest::newRow("ticked") << true << "" << "" << QStringList{} << 0 << 0;
        // With both fields empty, two messages appear, and the VON message comes first.
        QTest::newRow("both empty") << false << "" << "" << QStringList{"Ungültige Zeilennummer VON!", "Ungültige Zeilennummer BIS!"} << -2 << 0;
        QTest::newRow("3 to 3") << false << "3" << "3" << QStringList{} << 3 << 3;
        QTest::newRow("0 to 5") << false << "0" << "5" << QStringList{"Zeilennummern müssen größer 0 und BIS darf nicht kleiner als VON sein!"} << -2 << 0;
        QTest::newRow("5 to 2") << false << "5" << "2" << QStringList{"Zeilennummern müssen größer 0 und BIS darf nicht kleiner als VON sein!"} << -2 << 0;
        // The spaces around 5 are accepted, and 1000 is taken without an upper limit.
        QTest::newRow("5 to 1000") << false << " 5 " << "1000" << QStringList{} << 5 << 1000;
        // Only VON gets a message, because the valid BIS raises none.
        QTest::newRow("letters") << false << "x" << "4" << QStringList{"Ungültige Zeilennummer VON!"} << -2 << 0;
    }
    void ok()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, messages);
        QFETCH(int, von);
        QFETCH(int, bis);
        testing::ScriptedDialogs dialogs;
        TFormLoeschen d;
        d.show();
        d.EditVon->setText(from);
        d.EditBis->setText(to);
        d.CheckBox1->setChecked(ticked);
        // The messages are scripted in their expected order before OK is clicked.
        for (const QString& m : messages)
            dialogs.expectMessage(MsgKind::Error, m);
        d.BitBtn1->click();
        dialogs.verify();
        if (von == -2) {
            QVERIFY(d.isVisible());
            // Only the range message, whose text begins with Zeilen, also empties both fields;
            // after an invalid-number message the fields are not checked.
            if (messages.size() == 1 && messages[0].startsWith(QStringLiteral("Zeilen"))) {
                QVERIFY(d.EditVon->text().isEmpty());
                QVERIFY(d.EditBis->text().isEmpty());
            }
            return;
        }
        QVERIFY(!d.isVisible());
        QCOMPARE(d.VonZeile, von);
        QCOMPARE(d.BisZeile, bis);
    }

    void typingAndTicking()
    {
        TFormLoeschen d;
        // Language is set before show(), and 1 gives the English texts checked below.
        d.Language = 1;
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Delete rows"));
        QCOMPARE(d.BitBtn2->text(), QStringLiteral("Cancel"));
        // Typing a number does not tick the box, but ticking it empties both fields.
        QTest::keyClicks(d.EditVon, QStringLiteral("4"));
        QVERIFY(!d.CheckBox1->isChecked());
        QTest::keyClicks(d.EditBis, QStringLiteral("6"));
        d.CheckBox1->click();
        QVERIFY(d.EditVon->text().isEmpty() && d.EditBis->text().isEmpty());
    }

    void cancelEscAndCloseBox()
    {
        TFormLoeschen d;
        d.show();
        d.BitBtn2->click();
        // Cancel hands back -1.
        QCOMPARE(d.VonZeile, -1);
        d.show();
        // Showing the dialog again resets VonZeile to 0, so a new showing does not carry over the
        // last answer.
        QCOMPARE(d.VonZeile, 0);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.VonZeile, -1);
        d.show();
        d.close(); // the close box cancels too
        QCOMPARE(d.VonZeile, -1);
    }
};

KTX_GUI_TEST_MAIN(TestFormLoeschen)
} // namespace tst_form_loeschen

#include "tst_form_loeschen.moc"
