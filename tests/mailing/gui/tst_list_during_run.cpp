// The windows that write a recipient list, while ktxclient --send-mailing
// works on it in a process of its own or after it was killed: the builder
// and the editor's Save wait for a run (a box says who holds the list) and
// leave its markers alone; the editor shows a killed run's markers and saves
// them, so that the resumed run sends only the rest.
#include "client_process.h"
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "mailing/gui/select_window.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/recipient_table_model.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

namespace tst_list_during_run {

using mailing::TFormSelect;
using platform::MsgKind;
using platform::MsgResult;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

// A marker counts as a send time only if it parses as a date and time in the locale of the given
// language (0 German, 1 English, as the data rows use them); a blank or other text yields false.
bool isTimestamp(const QString& marker, int language = 0)
{
    return platform::datefmt::parseDateTime(marker, platform::datefmt::localeForLanguage(language)).has_value();
}

} // namespace

// Each test starts the client as a separate process against a local SMTP test server, while the
// GUI windows in this process open and try to write the same recipient list file.
class ListDuringRunTest : public testing::KundeWindowTest {
    Q_OBJECT

    std::unique_ptr<customers::TFormKunde> m_main;
    // Registered in m_main->FormSelect by start(); cleanup resets it before m_main, so the select
    // window is gone before the main window that points at it.
    std::unique_ptr<TFormSelect> m_select;
    // Path of the message file that start() writes and rows() puts into the fifth cell of every
    // row.
    QString m_letter;

    // The list the client is started on without naming a list; the tests write it before a run and
    // read its markers afterwards.
    QString list() const { return mailing::defaultListPath(); }

    // Loads the stored settings, changes only the account and the language, and writes them back,
    // so every other stored setting survives; the port is the test server's, which is seldom 25.
    void storeAccount(const SmtpTestServer& server, int language)
    {
        mailing::MailSettings s = mailing::LoadMailSettings(f().settingsFile());
        s.host = QStringLiteral("127.0.0.1");
        s.port = QString::number(server.port());
        s.user = QStringLiteral("buero@example.com");
        s.password = QStringLiteral("secret");
        s.language = language;
        mailing::SaveMailSettings(s, f().settingsFile());
    }

    // Rows to r1@x.org ..., their cells padded with blanks as a hand-made list has them.
    QByteArray rows(int count) const
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += QStringLiteral(" N%1 ; V%1 ;r%1@x.org; Hallo ;%2; ; \r\n").arg(i).arg(m_letter).toUtf8();
        return bytes;
    }

    void startClient(QProcess& p, const QStringList& options, const QByteArray& config = {})
    {
        // The client reads this file through KTXCLIENT_CONFIG; config adds keys such as
        // MaxPerMinute under the [Mail] section, and each call overwrites the file.
        const QString conf = f().root() + QStringLiteral("/ktxclient.conf");
        testing::writeBytes(conf, "[Mail]\n" + config);
        // Built from an empty environment, so KTXCLIENT_CONFIG is the only variable this test sets
        // for the child.
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTXCLIENT_CONFIG"), conf);
        // Kept apart so finish() can read both channels and join them into one text for failure
        // messages.
        p.setProcessChannelMode(QProcess::SeparateChannels);
        testing::startClientWithoutDisplay(p,
                                           QStringList{QStringLiteral("--user-dir"), f().userDir(),
                                                       QStringLiteral("--common-dir"), f().commonDir(),
                                                       QStringLiteral("--send-mailing")}
                                               + options,
                                           env);
        // A failed QVERIFY here returns only from this helper; the test is marked failed but its
        // body carries on.
        QVERIFY(p.waitForStarted());
    }

    // Waits up to two minutes and kills a client that is still running, so a hung run cannot block
    // the test for ever; the output text is meant for QVERIFY2 messages.
    static QString finish(QProcess& p, int& exitCode)
    {
        if (!p.waitForFinished(120000))
            p.kill();
        // A crash or a kill gives -1, so a killed client is never read as a clean exit code 0.
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    }

    void start()
    {
        // Two customers with mail addresses give the main window something to list; they are not
        // the rows of the list the client sends.
        f().writeCustomers({"1;01.01.2020;Herr;Alpha;Anna;;a@x.de", "2;01.01.2020;Frau;Beta;Berta;;b@x.de"});
        m_main = testing::startKunde();
        // FormSelect must be set before Button11 is clicked, since the builder is reached through
        // the main window.
        m_select = std::make_unique<TFormSelect>(m_main.get());
        m_main->FormSelect = m_select.get();
        // userDir() is joined without a separator, as elsewhere in these tests.
        m_letter = f().userDir() + QStringLiteral("brief.txt");
        // $Prename and $Name are placeholders that each mail fills from its row.
        testing::writeBytes(m_letter, "Hallo $Prename $Name\r\n");
    }

private slots:
    // The system stays German for the whole run; the English row switches only the program's
    // language.
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup()
    {
        m_select.reset();
        m_main.reset();
        tearDownTest();
    }

    void builderAndEditorWaitForARun_data();
    void builderAndEditorWaitForARun();
    void killedRunEditedThenResumed();
};

// Each row holds the language code and the start of the box text the builder and the editor show;
// the holder of the list follows that start.
void ListDuringRunTest::builderAndEditorWaitForARun_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("notBuilt");
    QTest::addColumn<QString>("notSaved");
    QTest::newRow("German") << 0 << "Die Liste wurde nicht erstellt: sendlist.csv wird gerade von "
                            << "Die Liste wurde nicht gespeichert: sendlist.csv wird gerade von ";
    QTest::newRow("English") << 1 << "The list was not created: sendlist.csv is in use by "
                             << "The list was not saved: sendlist.csv is in use by ";
}

void ListDuringRunTest::builderAndEditorWaitForARun()
{
    QFETCH(int, language);
    QFETCH(QString, notBuilt);
    QFETCH(QString, notSaved);
    start();
    // Switched before any window opens, so the builder and editor boxes and the run's markers use
    // English.
    if (language == 1)
        m_main->Englisch1Click();
    SmtpServerOptions options;
    // Delays the server's answer to the end of every message, so the four mails keep the run busy
    // and the list held while both windows act.
    options.delayDot[QStringLiteral("*")] = 0.7;
    SmtpTestServer server(options);
    QVERIFY2(server.isReady(), qPrintable(server.error()));
    storeAccount(server, language);
    testing::writeBytes(list(), rows(4));

    QProcess run;
    startClient(run, {});
    // Waits until the server has seen the first message end, so the run surely holds the list
    // before the builder tries to write it.
    QVERIFY(testing::waitUntil([&] { return server.dotCount() >= 1; }));

    // The builder: a box, and the list stays the run's.
    dlg().expectMessageContaining(MsgKind::Warning, notBuilt);
    // Button11 shows the select window modally, and BitBtn1 inside it asks for the list to be
    // built; the warning must come while the run holds the list.
    testing::whileShownModally(m_select.get(), [&] { m_main->Button11->click(); },
                               [&] { m_select->BitBtn1->click(); });
    dlg().verify();
    const QString builderBox = dlg().asked().constLast().text;
    // The box must name the holder by the client's process id.
    QVERIFY2(builderBox.contains(QString::number(run.processId())), qPrintable(builderBox));

    // The editor: the run's list loads, but Save writes nothing.
    recipients::TFormGrid grid;
    grid.DataPath = mailing::mailListFolder();
    grid.FItems = list();
    grid.Language = language;
    // Two boxes in this order: Save is refused with an error, and on closing the grid the question
    // about unsaved changes is answered No, so nothing is written then either.
    dlg().expectMessageContaining(MsgKind::Error, notSaved);
    dlg().expectMessage(MsgKind::Confirmation, language == 0 ? QStringLiteral("Änderungen speichern?")
                                                             : QStringLiteral("Save changes?"),
                        MsgResult::No);
    testing::whileShownModally(&grid, [&] { grid.ShowModal(); }, [&] {
        // Any edited cell marks the grid as changed; the refused Save below must leave that flag
        // set.
        grid.Model->setData(grid.Model->index(0, 4), QStringLiteral("Neues Thema"));
        QVERIFY(grid.Changed);
        grid.ToolButton9Click();
        QVERIFY(grid.Changed); // not saved
    });
    dlg().verify();

    int exitCode = -1;
    const QString output = finish(run, exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
    // After a clean exit every one of the four rows carries a send time in the run's language and
    // keeps its padded subject " Hallo ", which shows that neither window rewrote the file, and
    // each recipient got exactly one mail.
    const QStringList lines = mailing::readRecipientList(list()).lines;
    QCOMPARE(lines.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const mailing::RecipientRow row = mailing::parseRecipientRow(lines[i]);
        QVERIFY2(isTimestamp(row.sent, language), qPrintable(lines[i]));
        QCOMPARE(row.subject, QStringLiteral(" Hallo "));
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("r%1@x.org").arg(i + 1)), 1);
    }
}

void ListDuringRunTest::killedRunEditedThenResumed()
{
    start();
    SmtpTestServer server;
    QVERIFY2(server.isReady(), qPrintable(server.error()));
    storeAccount(server, 0);
    testing::writeBytes(list(), rows(6));

    // Killed after its third mail (the fourth waits for its turn).
    QProcess first;
    // A limit of 30 mails per minute spaces the mails out, so the kill can land after the third
    // journal entry and before the fourth mail; --resume lets the later run continue from the
    // journal.
    startClient(first, {QStringLiteral("--resume")}, "MaxPerMinute=30\n");
    // The journal beside the list gets an entry per mail; three entries mean three rows done.
    QVERIFY(testing::waitUntil([&] { return mailing::readJournal(mailing::journalPath(list())).entries.size() >= 3; }));
    first.kill();
    first.waitForFinished();
    // The kill must have come before any fourth mail reached the server.
    QCOMPARE(server.messageCount(), 3);

    // The editor shows where the run got to; the operator deletes the fifth
    // row, reverses the order and saves (the editor trims every cell).
    recipients::TFormGrid grid;
    grid.DataPath = mailing::mailListFolder();
    grid.FItems = list();
    // Opening a list with a journal of an unfinished run brings up this box, whose text must also
    // report three sent mails.
    dlg().expectMessageContaining(MsgKind::Information,
                                  QStringLiteral("Das letzte Mailing aus sendlist.csv (gestartet "));
    testing::whileShownModally(&grid, [&] { grid.ShowModal(); }, [&] {
        // Sixth column, rows counted from 1: rows 1 to 3 must show the send times from the
        // journal, rows 4 to 6 none.
        for (int row = 1; row <= 6; ++row)
            QCOMPARE(isTimestamp(grid.Table.cell(6, row)), row <= 3);
        grid.Model->removeTableRows(5, 5);
        // Reverses the five rows left, so r6 comes first and the already sent rows move to the
        // end.
        grid.Model->change([](recipients::RecipientTable& t) { t.permuteTop({4, 3, 2, 1, 0}); });
        grid.ToolButton9Click();
    });
    dlg().verify();
    // The first box asked is the information box that opening the grid brought up.
    QVERIFY2(dlg().asked().constFirst().text.contains(QStringLiteral("3 Mail(s) versendet")),
             qPrintable(dlg().asked().constFirst().text));
    const QStringList saved = mailing::readRecipientList(list()).lines;
    QCOMPARE(saved.size(), 5);
    // The saved first line is r6 with every cell trimmed.
    QVERIFY2(saved[0].startsWith(QStringLiteral("N6;V6;r6@x.org;Hallo;")), qPrintable(saved[0]));
    // The journal must survive the editor's Save, so the resumed run still knows which rows went
    // out.
    QVERIFY(QFile::exists(mailing::journalPath(list())));

    QProcess rest;
    // No throttle this time; --resume makes the run skip the rows the journal lists as sent, even
    // though they moved.
    startClient(rest, {QStringLiteral("--resume")});
    int exitCode = -1;
    const QString output = finish(rest, exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
    const QHash<QString, int> counts = server.mailsPerRecipient();
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(counts.value(QStringLiteral("r%1@x.org").arg(i)), i == 5 ? 0 : 1);
    for (const QString& line : mailing::readRecipientList(list()).lines)
        QVERIFY2(isTimestamp(mailing::parseRecipientRow(line).sent), qPrintable(line));
    // A run that finishes removes its journal.
    QVERIFY(!QFile::exists(mailing::journalPath(list())));
}

KTX_GUI_TEST_MAIN(ListDuringRunTest)
} // namespace tst_list_during_run

#include "tst_list_during_run.moc"
