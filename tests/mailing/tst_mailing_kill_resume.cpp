#include "client_process.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

namespace tst_mailing_kill_resume {

using namespace mailing;
using testing::SmtpTestServer;

// ktxclient --send-mailing --resume, killed with SIGKILL again and again in
// the middle of a mailing and started again each time: every recipient gets
// the mail exactly once, except at most one extra mail per kill (the mail in
// flight), and the list ends with a send time in every row.
class TestMailingKillResume : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void killedAndResumedRunsSendEveryMailOnce()
    {
        constexpr int kRows = 300;
        constexpr int kKills = 20;
        const QString user = m_dir.path() + QStringLiteral("/user/");
        const QString common = m_dir.path() + QStringLiteral("/common/");
        QDir().mkpath(user + QStringLiteral("amdata"));
        QDir().mkpath(common + QStringLiteral("amdata"));

        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        MailSettings account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = QString::number(server.port());
        account.user = QStringLiteral("buero@example.com");
        account.password = QStringLiteral("secret");
        SaveMailSettings(account, common + QStringLiteral("amdata/duvoruza.ini"));

        // A Windows-1252 list in the builder's shape, with a blank line in it.
        const QString letter = user + QStringLiteral("brief.txt");
        testing::writeBytes(letter, "Sehr geehrte(r) $Prename $Name,\r\nvielen Dank.\r\n");
        QByteArray rows;
        for (int i = 0; i < kRows; ++i) {
            if (i == 150)
                rows += "\r\n";
            rows += "M\xfcller" + QByteArray::number(i) + ";J\xfcrgen;k" + QByteArray::number(i)
                + "@example.org;Ihre Unterlagen;" + letter.toUtf8() + "; ; \r\n";
        }
        const QString list = user + QStringLiteral("liste.csv");
        testing::writeBytes(list, rows);
        // The sends spaced 5 ms apart, so that the kills can be spread over
        // the whole mailing; a kill still lands in a send at random.
        const QString config = m_dir.path() + QStringLiteral("/ktxclient.conf");
        testing::writeBytes(config, "[Mail]\nMaxPerMinute=12000\n");
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTXCLIENT_CONFIG"), config);
        const QStringList arguments{QStringLiteral("--user-dir"), user, QStringLiteral("--common-dir"), common,
                                    QStringLiteral("--send-mailing"), QStringLiteral("--resume"), list};

        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int kills = 0;
        bool finished = false;
        QElapsedTimer clock;
        clock.start();
        while (kills < kKills && !finished) {
            QProcess client;
            testing::startClientWithoutDisplay(client, arguments, env);
            QVERIFY(client.waitForStarted());
            if (rng.bounded(4) == 0) {
                // Early: while the program starts, merges the journal or sends its first mails.
                client.waitForFinished(int(rng.bounded(60)));
            } else {
                // Later: after some more mails, at a random point of the next one.
                const int target = server.messageCount() + 1 + int(rng.bounded(12));
                while (client.state() == QProcess::Running && server.messageCount() < target)
                    client.waitForFinished(1);
                QThread::usleep(rng.bounded(5000));
            }
            if (client.state() == QProcess::Running) {
                client.kill(); // SIGKILL
                ++kills;
            } else {
                finished = true;
                qInfo("the run ended by itself after %d kills: exit %d\n%s%s", kills, client.exitCode(),
                      client.readAllStandardOutput().right(300).constData(),
                      client.readAllStandardError().constData());
            }
            client.waitForFinished(10000);
        }
        QCOMPARE(kills, kKills);
        const testing::ClientRun last = testing::runClientWithoutDisplay(arguments, env);
        QVERIFY2(last.exitCode == 0, qPrintable(last.out + last.err));

        const QHash<QString, int> counts = server.mailsPerRecipient();
        int extra = 0;
        for (int i = 0; i < kRows; ++i) {
            const int n = counts.value(QStringLiteral("k%1@example.org").arg(i));
            QVERIFY2(n >= 1, qPrintable(QStringLiteral("row %1 got no mail").arg(i)));
            extra += n - 1;
        }
        QCOMPARE(counts.size(), kRows);
        qInfo("%d kills, %d extra mails, %lld ms in all", kills, extra, qint64(clock.elapsed()));
        QVERIFY2(extra <= kills, qPrintable(QStringLiteral("%1 extra mails for %2 kills").arg(extra).arg(kills)));

        // Every row marked, columns and encoding as they were, no journal left.
        const RecipientList after = readRecipientList(list);
        QCOMPARE(after.lines.size(), kRows + 1);
        QCOMPARE(after.format.encoding, platform::TextEncoding::Ansi);
        for (int i = 0, row = 0; i < after.lines.size(); ++i) {
            if (i == 150) {
                QCOMPARE(after.lines[i], QString());
                continue;
            }
            const RecipientRow r = parseRecipientRow(after.lines[i]);
            QCOMPARE(r.email, QStringLiteral("k%1@example.org").arg(row));
            QCOMPARE(r.name, QStringLiteral("Müller%1").arg(row));
            QVERIFY2(platform::datefmt::parseDateTime(r.sent, platform::datefmt::localeForLanguage(account.language))
                         .has_value(),
                     qPrintable(after.lines[i]));
            ++row;
        }
        QVERIFY(!QFile::exists(journalPath(list)));
    }
};

KTX_TEST_MAIN(TestMailingKillResume)
} // namespace tst_mailing_kill_resume

#include "tst_mailing_kill_resume.moc"
