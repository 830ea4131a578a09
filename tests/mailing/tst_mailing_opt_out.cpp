// A mailing run and the opt-out list, as the mail window hosts the run:
// the marker in both languages, no question for a row that gets no mail, an
// address added during the run, and a list that cannot be read.
#include "scripted_dialogs.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/mail_dispatcher.h"
#include "mailing/opt_out_list.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"
#include "platform/errors.h"

#include <QDir>

#include <functional>

namespace tst_mailing_opt_out {

using namespace mailing;
using platform::MsgKind;
using platform::MsgResult;

namespace {

struct Host final : MailDispatcherObserver {
    void rowFinished(const RowOutcome& outcome) override { rows.append(outcome); }
    void processPendingInput() override
    {
        if (onPending)
            onPending();
    }
    QList<RowOutcome> rows;
    std::function<void()> onPending;
};

} // namespace

class MailingOptOutTest : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_text;

    void setUp(MailDispatcher& d, const testing::SmtpTestServer& server, const QString& list)
    {
        d.ListFile = list;
        d.ConfirmUnusualPort = false;
        MailWindowFields& f = d.fields();
        f.EditHost = "127.0.0.1";
        f.EditPort = QString::number(server.port());
        f.EditUser = "buero@example.com";
        f.MaskEdit = "secret";
    }
    QString writeList(const QStringList& addresses, const QString& textFile)
    {
        QByteArray rows;
        for (const QString& a : addresses)
            rows += ("N;V;" + a + ";S;" + textFile + "; ; \r\n").toUtf8();
        const QString list = m_folder + "list.csv";
        testing::writeBytes(list, rows);
        return list;
    }
    static QString markerOf(const QString& list, int row)
    {
        return parseRecipientRow(readRecipientList(list).lines[row - 1]).sent;
    }

private slots:
    void initTestCase() { platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany)); }

    void init()
    {
        m_folder = testing::isolatedHome().root() + "/" + QTest::currentTestFunction() + "/";
        QDir(m_folder).removeRecursively();
        QFile::remove(optOutListPath());
        m_text = m_folder + "t.txt";
        testing::writeBytes(m_text, "Hallo\r\n");
    }

    void markerAndStatus_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("status");
        QTest::newRow("German") << 0 << "abgemeldet" << "2 Mail(s) versendet. 1 Empfänger abgemeldet.";
        QTest::newRow("English") << 1 << "opted out" << "2 Mail(s) send. 1 recipient(s) opted out.";
    }

    // The window's run: the opted-out row, whose text would be the default
    // one, gets no question about it, no mail, and its marker.
    void markerAndStatus()
    {
        QFETCH(int, language);
        QFETCH(QString, marker);
        QFETCH(QString, status);
        testing::SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        testing::writeBytes(optOutListPath(), " BERTA@example.org \r\n");
        const QString list = m_folder + "list.csv";
        testing::writeBytes(list, ("A;Anna;anna@example.org;S;" + m_text + "; ; \r\n"
                                   "B;Berta;berta@Example.org;S; ; ; \r\n"
                                   "C;Carl;carl@example.org;S;" + m_text + "; ; \r\n").toUtf8());
        testing::ScriptedDialogs dialogs;
        MailDispatcher d;
        setUp(d, server, list);
        d.Language = language;
        Host host;
        d.setObserver(&host);
        dialogs.expectMessageContaining(MsgKind::Confirmation, "list.csv", MsgResult::Yes);
        d.startMailing();
        dialogs.verify();

        QCOMPARE(server.messages().size(), 2);
        QCOMPARE(server.mailsPerRecipient().value("berta@Example.org"), 0);
        QCOMPARE(markerOf(list, 2), marker);
        QVERIFY(platform::datefmt::parseDateTime(markerOf(list, 3), platform::datefmt::localeForLanguage(language))
                    .has_value());
        QCOMPARE(d.fields().PanelMessage.text, status);
        QCOMPARE(d.lastRun().sent, 2);
        QCOMPARE(d.lastRun().failed, 0);
        QCOMPARE(d.lastRun().optedOut, 1);
        QCOMPARE(host.rows.size(), 3);
        QCOMPARE(host.rows[1].result, RowResult::OptedOut);
        QCOMPARE(host.rows[1].marker, marker);
    }

    // An address put on the list while the run goes on (from the main
    // window, say) gets no mail from the next row on.
    void addressAddedDuringTheRun()
    {
        testing::SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString list = writeList({"a@example.org", "b@example.org", "c@example.org"}, m_text);
        MailDispatcher d;
        setUp(d, server, list);
        d.UnattendedMode = true;
        Host host;
        int pending = 0;
        host.onPending = [&] {
            if (++pending == 2) // before the second row
                addOptOut("C@example.org", QDate(2024, 3, 14));
        };
        d.setObserver(&host);
        d.startMailing();
        QCOMPARE(server.messages().size(), 2);
        QCOMPARE(markerOf(list, 3), QString("abgemeldet"));
        QCOMPARE(d.lastRun().optedOut, 1);
    }

    // A list that exists but cannot be read stops the run before any mail:
    // nobody on it may get one by mistake.
    void unreadableListStopsTheRun()
    {
        testing::SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString list = writeList({"a@example.org"}, m_text);
        const QByteArray before = testing::readBytes(list);
        QDir().mkpath(optOutListPath()); // a folder where the file should be
        MailDispatcher d;
        setUp(d, server, list);
        d.UnattendedMode = true;
        QVERIFY_THROWS_EXCEPTION(platform::FileError, d.startMailing());
        QDir(optOutListPath()).removeRecursively();
        QVERIFY(!d.isRunning());
        QCOMPARE(server.connectionCount(), 0);
        QCOMPARE(testing::readBytes(list), before);
    }
};

KTX_TEST_MAIN(MailingOptOutTest)
} // namespace tst_mailing_opt_out

#include "tst_mailing_opt_out.moc"
