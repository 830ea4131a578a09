// Where a recipient unsubscribes: the setting Mail/ListUnsubscribe, the
// headers of a mail as a mail program reads them, and "$Unsubscribe".
#include "parsed_mail.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/list_unsubscribe.h"
#include "mailing/mail_dispatcher.h"

#include <QJsonObject>

namespace tst_list_unsubscribe {

using namespace mailing;

namespace {

// The sender whose mailto: target is the default.
const QString kSender = "buero@example.com";
// The '+' and '@' show the percent-encoding: wherever $Email is filled in they become %2B and %40.
const QString kRecipient = "anna.berg+news@example.org";
// The target used when the setting is empty or leaves nothing usable, built from the sender
// address.
const QString kDefault = "mailto:buero@example.com?subject=unsubscribe";

} // namespace

class ListUnsubscribeTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("KTXCLIENT_CONFIG"); }

    // Each row gives the setting, the header targets expected for the sender and recipient above,
    // and the target $Unsubscribe turns into.
    void setting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QString>("placeholder");
        const QString https = "https://example.com/abmelden?u=anna.berg%2Bnews%40example.org";
        QTest::newRow("not set: mailto: of the sender") << "" << QStringList{kDefault} << kDefault;
        // "off" and " None ", in any case and with blanks around, drop the header, yet the text
        // placeholder still falls back to the default target.
        QTest::newRow("off") << "off" << QStringList{} << kDefault;
        QTest::newRow("off, other case and blanks") << " None " << QStringList{} << kDefault;
        // Lower-case $email is filled in too, percent-encoded.
        QTest::newRow("mailto: with the recipient")
            << "mailto:abmelden@example.com?subject=Abmelden%20$email"
            << QStringList{"mailto:abmelden@example.com?subject=Abmelden%20anna.berg%2Bnews%40example.org"}
            << "mailto:abmelden@example.com?subject=Abmelden%20anna.berg%2Bnews%40example.org";
        QTest::newRow("https: alone") << "https://example.com/abmelden?u=$Email" << QStringList{https} << https;
        // With both targets the header lists them in the setting's order and the text gets the
        // https: one.
        QTest::newRow("both, https: for the text")
            << "mailto:abmelden@example.com, https://example.com/abmelden?u=$EMAIL"
            << QStringList{"mailto:abmelden@example.com", https} << https;
        // A bare address gains the mailto: prefix.
        QTest::newRow("a plain address is mailto:") << "abmelden@example.com"
                                                    << QStringList{"mailto:abmelden@example.com"}
                                                    << "mailto:abmelden@example.com";
        // Neither http: nor ftp: is accepted, so the result is the default, as if nothing were
        // set.
        QTest::newRow("nothing usable: the default") << "http://example.com/u ftp://example.com"
                                                     << QStringList{kDefault} << kDefault;
        // Non-ASCII characters and quotes are percent-encoded from their UTF-8 bytes: 'ü' becomes
        // %C3%BC and '"' becomes %22.
        QTest::newRow("non-ASCII percent-encoded")
            << QString::fromUtf8("https://example.com/abmelden/Jürgen?n=\"x\"")
            << QStringList{"https://example.com/abmelden/J%C3%BCrgen?n=%22x%22"}
            << "https://example.com/abmelden/J%C3%BCrgen?n=%22x%22";
    }

    void setting()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, header);
        QFETCH(QString, placeholder);
        const ListUnsubscribe s = ListUnsubscribe::fromSetting(setting);
        QCOMPARE(s.headerFor(kSender, kRecipient), header);
        QCOMPARE(s.placeholderFor(kSender, kRecipient), placeholder);
        // The placeholder is matched ignoring case, so $UNSUBSCRIBE is replaced as well.
        QCOMPARE(replaceUnsubscribePlaceholder({"Abmelden: $UNSUBSCRIBE."}, placeholder),
                 QStringList{"Abmelden: " + placeholder + "."});
    }

    // The test mail, as the mail window sends it, read back by Python's
    // email parser: the operator sees what every mail of a run carries.
    void headersOfATestMail_data()
    {
        QTest::addColumn<QByteArray>("setting"); // the line in the program settings
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("oneClick");
        QTest::addColumn<QString>("text");
        // The default gives the header in angle brackets but no one-click header, since there is
        // no https: target.
        QTest::newRow("default") << QByteArray() << "<" + kDefault + ">" << false << kDefault;
        // With an https: target the mail carries List-Unsubscribe-Post, and the text gets that
        // target filled with the test mail's recipient.
        QTest::newRow("mailto: and https:")
            << QByteArray("ListUnsubscribe=\"mailto:abmelden@example.com?subject=Abmelden, "
                          "https://example.com/abmelden?u=$Email\"")
            << "<mailto:abmelden@example.com?subject=Abmelden>, "
               "<https://example.com/abmelden?u=anna%40example.org>"
            << true << "https://example.com/abmelden?u=anna%40example.org";
        // The value may stand unquoted in the settings file.
        QTest::newRow("https: alone, unquoted") << QByteArray("ListUnsubscribe=https://example.com/u/$Email")
                                                << "<https://example.com/u/anna%40example.org>" << true
                                                << "https://example.com/u/anna%40example.org";
        // No header at all, while the text still names the default target.
        QTest::newRow("off") << QByteArray("ListUnsubscribe=off") << QString() << false << kDefault;
    }

    void headersOfATestMail()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, header);
        QFETCH(bool, oneClick);
        QFETCH(QString, text);
        // The settings file for this row, found through the environment variable; cleanup unsets
        // it again.
        const QString config = testing::isolatedHome().root() + "/ktxclient.conf";
        testing::writeBytes(config, "[Mail]\n" + setting + "\n");
        qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));

        testing::SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        testing::ScriptedDialogs dialogs;
        MailDispatcher d;
        // The test server's port is not a usual mail port, so the question about it is turned off.
        d.ConfirmUnusualPort = false;
        MailWindowFields& f = d.fields();
        f.EditHost = "127.0.0.1";
        f.EditPort = QString::number(server.port());
        f.EditUser = kSender;
        f.EditMail = "anna@example.org";
        f.EditSubject = "Testmail";
        // Three message lines, the placeholder on the last.
        f.Memo2 = {"Hallo,", "", "abmelden: $Unsubscribe"};
        d.SendCurrentMail();
        QVERIFY(!d.MailFailed);

        QCOMPARE(server.messages().size(), 1);
        const testing::ParsedMail mail(server.messages()[0].file);
        QCOMPARE(mail.defects(), QStringList());
        // At most one List-Unsubscribe header, holding exactly the expected value.
        QCOMPARE(mail.headers("List-Unsubscribe"), header.isEmpty() ? QStringList() : QStringList{header});
        QCOMPARE(mail.headers("List-Unsubscribe-Post"),
                 oneClick ? QStringList{"List-Unsubscribe=One-Click"} : QStringList());
        // The three lines come back joined with "\n" and ending in one.
        QCOMPARE(mail.leaves()[0]["text"].toString(), "Hallo,\n\nabmelden: " + text + "\n");
    }
};

KTX_TEST_MAIN(ListUnsubscribeTest)
} // namespace tst_list_unsubscribe

#include "tst_list_unsubscribe.moc"
