// The mail window opens the recipient list editor on its list; a list edited
// and saved there is what the next run sends, and while a run is under way
// the editor cannot be opened.
#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/recipient_list.h"
#include "parsed_mail.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/recipient_table_model.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace tst_mail_window_handoff {

using platform::MsgKind;
using platform::MsgResult;

class TestMailWindowHandoff : public QObject {
    Q_OBJECT

private slots:
    // Edits a two-row list in the editor that the mail window opens, then sends a run to the local
    // SMTP server and checks that the edits reached the mails.
    void editedListIsSentByTheNextRun()
    {
        testing::SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        testing::ScriptedDialogs dialogs;
        mailing::MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.user = QStringLiteral("buero@example.com");
        s.password = QStringLiteral("geheim");
        s.port = QString::number(server.port());
        // The stored settings point the form at the local test server and its port.
        testing::storeMailSettings(s);
        const QString list = testing::isolatedHome().root() + QStringLiteral("/lists/list.csv");
        testing::writeRecipientList(list, 2);

        mailing::TFormNewMail form;
        form.show();
        form.ListFile = list;
        form.EditMail->setText(QStringLiteral("old@example.com"));
        QVERIFY(form.ToolButton1->isEnabled());
        // A zero-delay timer fires only once an event loop runs, which is while the editor opened
        // by the click below is showing, so this is how the test reaches that editor.
        QTimer::singleShot(0, [&] {
            recipients::TFormGrid* grid = form.FormGrid;
            QCOMPARE(grid->FItems, list);
            QCOMPARE(grid->DataPath, form.mailListFolder);
            // Column 3 of row 2 holds r2's address, which shows that the editor loaded the
            // handed-over list.
            QCOMPARE(grid->Table.cell(3, 2), QStringLiteral("r2@example.com"));
            // Model row 0 maps to table row 1, so the name of the first recipient and the address
            // of the second change. The run below shows that both edits were saved.
            grid->Model->setData(grid->Model->index(0, 1), QStringLiteral("Geändert"));
            grid->Model->setData(grid->Model->index(1, 3), QStringLiteral("neu@example.com"));
            grid->ToolButton9->click();
            grid->ToolButton15->click();
        });
        form.ToolButton1->click();
        dialogs.verify();
        QCOMPARE(form.ListFile, list);
        QVERIFY(form.EditMail->text().isEmpty()); // the message fields were emptied first

        bool lockedDuringRun = false;
        // At progress value 1, the run has started, and the test records whether the editor button
        // is disabled at that moment.
        connect(form.ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
            if (value == 1)
                lockedDuringRun = !form.ToolButton1->isEnabled();
        });
        // With this turned off, the send confirmation below is the only question the run asks.
        form.Dispatcher.ConfirmUnusualPort = false;
        // The count taken first leaves only this run's mails in the list checked below.
        const qsizetype before = server.messages().size();
        // The question names 2 recipients and the list's file name, and it is answered Yes.
        dialogs.expectMessage(MsgKind::Confirmation,
                              QStringLiteral("Mailing an 2 Empfänger aus list.csv versenden?"), MsgResult::Yes);
        form.ToolButton3->click();
        dialogs.verify();
        QVERIFY(lockedDuringRun);
        QVERIFY(form.ToolButton1->isEnabled());
        const QList<testing::StoredMail> mails = server.messages().mid(before);
        QCOMPARE(mails.size(), 2);
        // The second mail goes only to the address typed in the editor.
        QCOMPARE(mails[1].rcptTos, QStringList{QStringLiteral("neu@example.com")});
        const testing::ParsedMail first(mails[0].file);
        // The changed name appears in the first mail's text.
        QVERIFY(first.leaves().first().value(QStringLiteral("text")).toString().contains(
            QStringLiteral("Vorname1 Geändert")));
        QCOMPARE(testing::countSentRows(list), 2);
        form.close();
    }

    // Without a list chosen, the editor opens the default list: the one the
    // builder writes and a run sends (letter case counts on Linux).
    void editorBuilderAndRunShareTheDefaultList()
    {
        testing::ScriptedDialogs dialogs;
        testing::writeRecipientList(mailing::defaultListPath(), 2);
        testing::writeBytes(mailing::mailListFolder() + QStringLiteral("Sendlist.csv"), "Other;;o@x\r\n");
        // The default name is all lower case. On Linux, Sendlist.csv is a different file, with
        // another address, and opening it instead would fail the address check below.
        QVERIFY(mailing::defaultListPath().endsWith(QStringLiteral("/sendlist.csv")));
        mailing::TFormNewMail form;
        form.show();
        QVERIFY(form.ListFile.isEmpty());
        QString opened;
        QString firstAddress;
        QTimer::singleShot(0, [&] {
            recipients::TFormGrid* grid = form.FormGrid;
            opened = grid->FItems;
            firstAddress = grid->Table.cell(3, 1);
            grid->ToolButton15->click();
        });
        form.ToolButton1->click();
        dialogs.verify();
        QCOMPARE(opened, mailing::defaultListPath());
        QCOMPARE(firstAddress, QStringLiteral("r1@example.com"));
        // The mail window keeps the default list as its list after the editor closes.
        QCOMPARE(form.ListFile, mailing::defaultListPath());
        form.close();
    }
};

KTX_GUI_TEST_MAIN(TestMailWindowHandoff)
} // namespace tst_mail_window_handoff

#include "tst_mail_window_handoff.moc"
