/*
 * Checks the SMTP client end to end against a local test server that records every message it
 * accepts: the envelope, the connection number, whether TLS was used and the logged-in user. Most
 * slots start their own SmtpTestServer, point an SmtpClient at it with pointAt, send MailMessages
 * built by textMail, and then inspect the stored file through ParsedMail: its header set, MIME
 * leaves and parser defects. Failing sends are caught as SmtpError or SmtpLoginError, and the test
 * checks the failure kind, the stage, the server reply and the message text. The remaining slots
 * test pure helpers directly: quotedPrintable, the smtpsecurity functions and MailAddressList
 * parsing. Each data-driven slot reads its row from the matching _data table with QFETCH.
 */
#include "parsed_mail.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "platform/mail_message.h"
#include "platform/mail_mime.h"
#include "platform/smtp_client.h"
#include "platform/smtp_security.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tst_smtp_client {

using namespace platform;
using testing::ParsedMail;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

// Aims the client at the test server on the loopback address. For a loopback host, tlsDecision
// expects TLS to be used only if offered, so plain test servers can take mail without
// certificates.
void pointAt(SmtpClient& client, const SmtpTestServer& server)
{
    client.host = QStringLiteral("127.0.0.1");
    client.port = server.port();
    // Without a login unless a test later calls logInAs. Tests that need authentication override
    // this.
    client.authType = SmtpAuth::None;
}

// Builds a minimal deliverable message. The sender's display name holds a non-ASCII character, so
// even the simplest test sends an encoded From header. `to` is parsed as an address list, so
// callers may pass several comma-separated recipients.
MailMessage textMail(const QString& subject = QStringLiteral("Hello"),
                     const QString& to = QStringLiteral("kunde@example.org"))
{
    MailMessage m;
    m.from.setText(QStringLiteral("Büro Schmidt <buero@example.com>"));
    // Sender is kept equal to From. Tests that replace From repeat this assignment so both stay in
    // step.
    m.sender = m.from;
    m.recipients.setEmailAddresses(to);
    m.subject = subject;
    m.body = {QStringLiteral("Hello,"), QStringLiteral("the body.")};
    return m;
}

void logInAs(SmtpClient& client, const QString& user, const QString& password)
{
    // Default auth type turns login on, which is what the TLS and refused-login tests need.
    client.authType = SmtpAuth::Default;
    client.username = user;
    client.password = password;
}

// The text of the SmtpError the action throws; a null string when it throws none.
template <class Action>
QString smtpErrorOf(Action&& action)
{
    try {
        action();
    } catch (const SmtpError& e) {
        // An error with a null message is turned into an empty but non-null string. That way
        // callers can still tell "threw with no text" apart from the null result that means "threw
        // nothing".
        return e.message().isNull() ? QStringLiteral("") : e.message();
    }
    return {};
}

QString sha256(const QByteArray& bytes)
{
    // Hex digest of the raw bytes, for comparison with the sha256 that ParsedMail reports for a
    // decoded attachment.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Header names are compared without regard to case or order, so "MIME-Version" and "Mime-Version"
// count as equal.
QStringList lowered(QStringList names)
{
    for (QString& n : names)
        n = n.toLower();
    names.sort();
    return names;
}

} // namespace

class TestSmtpClient : public QObject {
    Q_OBJECT

private slots:
    void plainTextMail()
    {
        SmtpTestServer server;
        // Each test owns a fresh server. If it could not start, the test stops here with the
        // server's own error text.
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        MailMessage m = textMail(QStringLiteral("Plain"));
        // Each line is chosen to survive transport intact or be caught: an empty line, a lone dot,
        // trailing blanks, a line starting with "From", and 120 ASCII characters followed by one
        // umlaut. The check at the end demands that every one comes back byte for byte.
        m.body = {QStringLiteral("Sehr geehrte Frau Müller,"), QString(),
                  QStringLiteral("Grüße aus Köln – 5 € Rabatt."), QStringLiteral("."),
                  QStringLiteral("trailing blanks   "), QStringLiteral("From the start"),
                  QString(120, QLatin1Char('x')) + QStringLiteral("ä")};
        client.send(m);

        // The envelope MAIL FROM is the bare address from From, without the display name.
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].mailFrom, QStringLiteral("buero@example.com"));
        QCOMPARE(stored[0].rcptTos, QStringList{QStringLiteral("kunde@example.org")});

        const ParsedMail mail(stored[0].file);
        // Exactly these seven headers are allowed, and no others, so the client adds nothing
        // unexpected.
        QCOMPARE(lowered(mail.headerNames()),
                 lowered({"Date", "From", "To", "Subject", "Message-ID", "Mime-Version", "Content-Type"}));
        QCOMPARE(mail.header("From"), QStringLiteral("Büro Schmidt <buero@example.com>"));
        QCOMPARE(mail.header("To"), QStringLiteral("kunde@example.org"));
        // The Date header must either parse as an RFC 2822 date in Qt or match the fixed pattern
        // of weekday, two-digit day, month, four-digit year, time and numeric zone.
        QVERIFY(QDateTime::fromString(mail.header("Date"), Qt::RFC2822Date).isValid()
                || mail.header("Date").contains(QRegularExpression(
                    QStringLiteral("^[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"))));
        // Thirty-two lowercase hex characters, then the domain of the sender address set in
        // textMail.
        QVERIFY(mail.header("Message-ID").contains(QRegularExpression(QStringLiteral("^<[0-9a-f]{32}@example\\.com>$"))));
        QCOMPARE(mail.defects(), QStringList());

        // Even a text-only message is wrapped in multipart/mixed, holding a single text/plain
        // leaf.
        QCOMPARE(mail.tree()["content_type"].toString(), QStringLiteral("multipart/mixed"));
        const auto parts = mail.leaves();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0]["content_type"].toString(), QStringLiteral("text/plain"));
        QCOMPARE(parts[0]["charset"].toString(), QStringLiteral("utf-8"));
        // The decoded text is the body lines joined with newlines, plus one final newline.
        QCOMPARE(parts[0]["text"].toString(), m.body.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void htmlMailHasTwoTextParts()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        MailMessage m = textMail();
        m.body = {QStringLiteral("<html><body><p>Grüße, $Name</p>"), QStringLiteral("</body></html>")};
        // The HTML part reuses the body lines, and an empty plain-text part follows it. The test
        // expects exactly two leaves, so the body is not sent as a third part beside these text
        // parts.
        m.messageParts.append(MailTextPart{m.body, QStringLiteral("text/html")});
        m.messageParts.append(MailTextPart{{}, QStringLiteral("text/plain")});
        client.send(m);

        QCOMPARE(server.messages().size(), 1);
        const ParsedMail mail(server.messages()[0].file);
        const auto parts = mail.leaves();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0]["content_type"].toString(), QStringLiteral("text/html"));
        QCOMPARE(parts[0]["charset"].toString(), QStringLiteral("utf-8"));
        QCOMPARE(parts[0]["text"].toString(), m.body.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(parts[1]["content_type"].toString(), QStringLiteral("text/plain"));
        // An empty text part must still arrive as its own leaf, with empty text.
        QCOMPARE(parts[1]["text"].toString(), QString());
        QCOMPARE(mail.defects(), QStringList());
    }

    void attachment_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        // All 256 byte values, so base64 must carry every value, including NUL and CR/LF,
        // unchanged.
        QByteArray everyByte;
        for (int i = 0; i < 256; ++i)
            everyByte += char(i);
        QByteArray random(70000, Qt::Uninitialized);
        // A fixed seed of 42 makes the 70000 bytes the same on every run, so a failure can be
        // repeated. The size spans many base64 lines.
        QRandomGenerator rng(42);
        for (char& c : random)
            c = char(rng.bounded(256));
        // Mixed CRLF and bare LF, with no final line end. As an attachment the bytes must not be
        // normalised, and the hash check proves that.
        QTest::newRow("text") << "notes.txt" << QByteArray("line 1\r\nline 2\nno end");
        QTest::newRow("every byte") << "bytes.bin" << everyByte;
        QTest::newRow("large binary") << "archive.zip" << random;
        QTest::newRow("empty") << "empty.dat" << QByteArray();
        // The explicit length of 11 keeps the embedded NUL: nine ASCII characters, 0xff, then
        // 0x00.
        QTest::newRow("umlaut name") << "Preisliste März 2024.pdf" << QByteArray("%PDF-1.4 \xff\x00", 11);
        // The name is 22 characters repeated 8 times plus "€.pdf", so 181 characters. That is far
        // longer than one header line, so the encoded name has to be split across lines.
        QTest::newRow("long non-ASCII name") << QStringLiteral("Übersicht für Ärzte – ").repeated(8) + "€.pdf"
                                             << QByteArray("x");
        // A double quote and a backslash inside an otherwise ASCII name exercise quoting in the
        // plain name= and filename= forms.
        QTest::newRow("quote in name") << "say \"hi\" \\ there.txt" << QByteArray("hi");
    }

    void attachment()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        const QString path = testing::isolatedHome().root() + QStringLiteral("/att/") + fileName;
        testing::writeBytes(path, bytes);
        MailMessage m = textMail();
        const MailAttachment file(path);
        // MailAttachment takes the file's name from the last component of the path.
        QCOMPARE(file.fileName, fileName);
        file.checkReadable();
        m.messageParts.append(file);
        client.send(m);

        QCOMPARE(server.messages().size(), 1);
        const ParsedMail mail(server.messages()[0].file);
        const auto parts = mail.leaves();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0]["text"].toString(), m.body.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // The second leaf is the attachment, after the body text.
        QCOMPARE(parts[1]["disposition"].toString(), QStringLiteral("attachment"));
        QCOMPARE(parts[1]["filename"].toString(), fileName);
        // Beside the disposition's RFC 2231 name, the type's name in a form
        // that every mail program reads: plain, or RFC 2047 words.
        QCOMPARE(parts[1]["name"].toString(), fileName);
        const QString type = testing::rawPartHeader(parts[1], QStringLiteral("Content-Type"));
        const QString disposition = testing::rawPartHeader(parts[1], QStringLiteral("Content-Disposition"));
        // Printable ASCII only, from space to tilde. This decides which header forms are expected:
        // plain quoted names, or RFC 2047 base64 words in Content-Type together with an RFC 2231
        // filename* in Content-Disposition.
        const bool ascii = QRegularExpression(QStringLiteral("^[ -~]*$")).match(fileName).hasMatch();
        QVERIFY2(type.contains(ascii ? QStringLiteral("; name=\"") : QStringLiteral("; name=\"=?UTF-8?B?")),
                 qPrintable(type));
        QVERIFY2(disposition.contains(ascii ? QStringLiteral("filename=\"") : QStringLiteral("filename*=UTF-8''")),
                 qPrintable(disposition));
        // Attachments always go out as base64, whatever their content. Size and hash are then
        // checked on the decoded bytes.
        QCOMPARE(parts[1]["transfer_encoding"].toString(), QStringLiteral("base64"));
        QCOMPARE(parts[1]["size"].toInt(), bytes.size());
        QCOMPARE(parts[1]["sha256"].toString(), sha256(bytes));
        QCOMPARE(mail.defects(), QStringList());
    }

    void unreadableAttachment_data()
    {
        QTest::addColumn<QString>("path");
        // One path that does not exist and one that is a folder. Both must be rejected as
        // unreadable.
        QTest::newRow("missing") << testing::isolatedHome().root() + QStringLiteral("/no/such.pdf");
        QTest::newRow("folder") << testing::isolatedHome().root();
    }

    void unreadableAttachment()
    {
        QFETCH(QString, path);
        // Checked on its own, the attachment throws FileError.
        QVERIFY_THROWS_EXCEPTION(FileError, MailAttachment(path).checkReadable());

        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);
        MailMessage m = textMail();
        m.messageParts.append(MailAttachment(path));
        // Inside send, the same unreadable attachment comes out as an SmtpError instead, and the
        // server stores nothing.
        QVERIFY_THROWS_EXCEPTION(SmtpError, client.send(m));
        QCOMPARE(server.messages().size(), 0);
    }

    void encodedHeaders_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expectedFrom");
        QTest::newRow("ascii") << "Your order 4711" << "Shop <shop@example.com>"
                               << "Shop <shop@example.com>";
        QTest::newRow("umlauts") << "Grüße aus Köln, Größe ß" << "Jürgen Müller <jm@example.com>"
                                 << "Jürgen Müller <jm@example.com>";
        QTest::newRow("long umlauts") << QStringLiteral("Überweisung für Rechnung ").repeated(12)
                                      << "jm@example.com" << "jm@example.com";
        // A 4-byte emoji, plus a display name containing a comma that must stay quoted so it is
        // not split into two addresses.
        QTest::newRow("emoji and euro") << "Angebot 😀 nur 5 €" << "\"Doe, John\" <jd@example.com>"
                                        << "\"Doe, John\" <jd@example.com>";
        // A subject that already looks like an encoded word must come back as the literal text
        // typed. The client has to encode it rather than pass it through, or the reader would
        // decode it.
        QTest::newRow("looks encoded") << "=?UTF-8?B?SGk=?= stays literal" << "a@example.com"
                                       << "a@example.com";
        QTest::newRow("empty") << "" << "a@example.com" << "a@example.com";
        // The non-ASCII domain goes out in its ACE (punycode) form. The display name stays as
        // written.
        QTest::newRow("idn domain") << "x" << "Info <info@müller.de>" << "Info <info@xn--mller-kva.de>";
    }

    void encodedHeaders()
    {
        QFETCH(QString, subject);
        QFETCH(QString, from);
        QFETCH(QString, expectedFrom);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        MailMessage m = textMail(subject);
        m.from.setText(from);
        m.sender = m.from;
        client.send(m);

        QCOMPARE(server.messages().size(), 1);
        const ParsedMail mail(server.messages()[0].file);
        // Subject and From are compared after the parser decodes them, so any encoding the client
        // picks is accepted as long as it reads back exactly.
        QCOMPARE(mail.header("Subject"), subject);
        QCOMPARE(mail.header("From"), expectedFrom);
        QCOMPARE(mail.defects(), QStringList());
    }

    void severalSendsShareOneConnection()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        QVERIFY(!client.connected());
        // An explicit connect keeps the session open, so the following sends reuse it instead of
        // each opening their own.
        client.connect();
        QVERIFY(client.connected());
        for (int i = 0; i < 3; ++i)
            client.send(textMail(QStringLiteral("Mail %1").arg(i)));
        QVERIFY(client.connected());
        client.disconnect();
        QVERIFY(!client.connected());

        // The server numbers connections from 1. All three messages arriving on connection 1
        // proves the session was reused.
        QCOMPARE(server.connectionCount(), 1);
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 3);
        for (const auto& s : stored)
            QCOMPARE(s.connection, 1);
    }

    void refusedRecipientClosesAndNextSendReconnects()
    {
        SmtpServerOptions options;
        // The server refuses only this address. The first send, to the default recipient, still
        // succeeds.
        options.reject = {QStringLiteral("gone@example.org")};
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        client.send(textMail());
        const QString error = smtpErrorOf([&] {
            // One accepted and one refused recipient. The whole send fails, and the check below of
            // two stored messages shows this mail was not stored for the accepted address either.
            client.send(textMail(QStringLiteral("x"), QStringLiteral("ok@example.org, gone@example.org")));
        });
        // The server's own words beside its code.
        QVERIFY2(error.contains(QLatin1String("RCPT failed: 550 5.1.1 Mailbox unavailable")), qPrintable(error));
        // The error names the server's port, so the text identifies which endpoint failed.
        QVERIFY2(error.contains(QString::number(server.port())), qPrintable(error));
        QVERIFY(!client.connected());
        // A send on a closed client opens a new connection by itself, which the server counts as
        // connection 2.
        client.send(textMail(QStringLiteral("again")));

        QCOMPARE(server.connectionCount(), 2);
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].connection, 1);
        QCOMPARE(stored[1].connection, 2);
        QCOMPARE(ParsedMail(stored[1].file).header("Subject"), QStringLiteral("again"));
    }

    void connectedTurnsFalseWhenServerCloses()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);
        client.connect();
        QVERIFY(client.connected());
        server.stop();
        // QTRY_VERIFY keeps the event loop running until the condition holds or the wait runs out.
        // connected() must notice the server's close without any send being tried.
        QTRY_VERIFY(!client.connected());
        QVERIFY_THROWS_EXCEPTION(SmtpError, client.send(textMail()));
    }

    // Whether a failed send may be tried again depends on where it failed:
    // before the message's final dot nothing was taken; after it without a
    // reply the server may have taken the mail (uncertain); a refusal after
    // it is the server's word as anywhere else.
    void failureKinds_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("failure"); // SmtpFailure
        QTest::addColumn<int>("stage");   // SmtpStage
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kept");    // messages the server kept
        // Fields per row: the server trouble, the expected SmtpFailure, the expected SmtpStage,
        // the server reply carried by the error, and how many messages the server ends up holding.
        QTest::newRow("dropped after the dot") << "drop after dot" << int(SmtpFailure::Uncertain)
                                               << int(SmtpStage::AfterData) << "" << 1;
        // The server takes it after the client gave up.
        QTest::newRow("no reply after the dot in time") << "slow dot" << int(SmtpFailure::Uncertain)
                                                        << int(SmtpStage::AfterData) << "" << 1;
        QTest::newRow("dropped at RCPT") << "drop" << int(SmtpFailure::Connection) << int(SmtpStage::Recipient) << ""
                                         << 0;
        QTest::newRow("451 at RCPT") << "defer" << int(SmtpFailure::Temporary) << int(SmtpStage::Recipient)
                                     << "451 4.7.1 Greylisted, try again later" << 0;
        QTest::newRow("550 at RCPT") << "reject" << int(SmtpFailure::Permanent) << int(SmtpStage::Recipient)
                                     << "550 5.1.1 Mailbox unavailable" << 0;
        // A recipient containing a blank is refused by the client before anything is asked of the
        // server, so the reply is empty.
        QTest::newRow("unusable address") << "address" << int(SmtpFailure::Permanent) << int(SmtpStage::Recipient)
                                          << "" << 0;
    }

    void failureKinds()
    {
        QFETCH(QString, trouble);
        QFETCH(int, failure);
        QFETCH(int, stage);
        QFETCH(QString, reply);
        QFETCH(int, kept);
        // Each trouble is set up for this one recipient only. The "address" row replaces it with
        // an unusable address instead of configuring the server.
        QString to = QStringLiteral("kunde@example.org");
        SmtpServerOptions options;
        if (trouble == QLatin1String("drop after dot"))
            options.dropAfterDot[to] = 1;
        else if (trouble == QLatin1String("slow dot"))
            options.delayDot[to] = 3;
        else if (trouble == QLatin1String("drop"))
            options.drop[to] = 1;
        else if (trouble == QLatin1String("defer"))
            options.defer[to] = 1;
        else if (trouble == QLatin1String("reject"))
            options.reject = {to};
        else
            to = QStringLiteral("kunde @example.org");
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);
        // The wait after the dot is cut to 1 s so the slow-dot row fails within the test's time.
        // The message check below quotes this same value.
        client.timeouts.dataEnd = std::chrono::milliseconds(1000);
        try {
            client.send(textMail(QStringLiteral("x"), to));
            QFAIL("the send did not fail");
        } catch (const SmtpError& e) {
            QCOMPARE(int(e.failure()), failure);
            QCOMPARE(int(e.stage()), stage);
            QCOMPARE(e.reply(), reply);
            // Only the timeout row checks the wording, which must name the wait that ran out.
            if (trouble == QLatin1String("slow dot"))
                QVERIFY2(e.message().contains(QLatin1String("No reply after the end of the message within 1 s")),
                         qPrintable(e.message()));
        }
        // Every kind of failure leaves the client closed.
        QVERIFY(!client.connected());
        // Polled rather than checked once, because in the slow-dot row the server stores the mail
        // only after the client has already given up.
        QTRY_COMPARE(server.messageCount(), kept);
    }

    // After the final dot the client waits for the reply as long as RFC
    // 5321 says (10 minutes), however short the other waits are.
    void replyAfterTheDotIsWaitedFor()
    {
        SmtpServerOptions options;
        // The delay applies to every recipient. At 2.5 s it is longer than each of the 1 s waits
        // set below.
        options.delayDot[QStringLiteral("*")] = 2.5;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);
        const std::chrono::milliseconds second(1000);
        // SmtpTimeouts is filled in declaration order. dataEnd is last and keeps its default,
        // while the other five are 1 s.
        client.timeouts = {second, second, second, second, second, SmtpTimeouts().dataEnd};
        // The default is 600000 ms, which is 10 minutes. The 2.5 s delay therefore falls well
        // inside it, and the send succeeds.
        QCOMPARE(client.timeouts.dataEnd, std::chrono::milliseconds(600000));
        client.send(textMail());
        QCOMPARE(server.messageCount(), 1);
        // A send that succeeds keeps the connection open for further sends.
        QVERIFY(client.connected());
    }

    // The message goes out in pieces, and only its last piece ends it:
    // quoted-printable lines of at most 76 characters that read back as the
    // text, attachments in base64 lines of 76.
    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("Hallo\r\n");
        QTest::newRow("long line") << QByteArray(300, 'x') + "\r\n";
        QTest::newRow("long umlauts") << QString(100, QChar(0xfc)).toUtf8() + "\r\n";
        QTest::newRow("blank at the end") << QByteArray("a  \r\nb\t\r\n");
        // Lone dots and literal equals signs. Every '=' in the text must be written as =3D,
        // because the decoder below reads each '=' as the start of a hex escape.
        QTest::newRow("equals and dots") << QByteArray(".\r\n=3D=\r\n.. x\r\n");
        // 76 characters fit on one line. In the z line, the literal '=' grows into =3D: 75 plus 3
        // is 78, which exceeds 76 and forces a soft break.
        QTest::newRow("76 exactly") << QByteArray(76, 'y') + "\r\n" + QByteArray(75, 'z') + "=\r\n";
        // Text without a final line end must not gain one.
        QTest::newRow("no line end") << QByteArray("last");
    }

    void quotedPrintable()
    {
        QFETCH(QByteArray, text);
        const QByteArray encoded = platform::quotedPrintable(text);
        QByteArray decoded;
        for (const QByteArray& line : encoded.split('\n')) {
            // Splitting on LF leaves each line ending in CR, except the last. So 77 bytes is 76
            // characters plus that CR.
            QVERIFY2(line.size() <= 77, line.constData()); // 76 and the CR
            // A space or tab right before a line break could be stripped in transit, so the
            // encoder must escape it.
            QVERIFY2(!line.endsWith(" \r") && !line.endsWith("\t\r"), line.constData());
        }
        QByteArray rest = encoded;
        // Soft line breaks are removed first. Hard CRLFs stay, so they must match the CRLFs in the
        // input.
        rest.replace("=\r\n", "");
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == '=') {
                // A minimal decoder: '=' plus two hex digits gives one byte. Anything else is
                // copied as it is.
                decoded += char(rest.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                decoded += rest[i];
            }
        }
        QCOMPARE(decoded, text);
    }

    void tlsAndLogin_data()
    {
        QTest::addColumn<QString>("mechanisms");
        QTest::addColumn<bool>("starttls");
        QTest::addColumn<bool>("implicitTls");
        QTest::addColumn<bool>("trustCertificate");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("overTls");
        // Columns: the mechanisms the server offers, whether it offers STARTTLS or runs TLS from
        // the start, whether the client trusts the test certificate, whether delivery should
        // succeed, and whether the stored message should show TLS.
        QTest::newRow("STARTTLS, PLAIN") << "PLAIN" << true << false << true << true << true;
        QTest::newRow("STARTTLS, LOGIN") << "LOGIN" << true << false << true << true << true;
        QTest::newRow("implicit TLS") << "LOGIN,PLAIN" << false << true << true << true << true;
        // To a loopback host, the login may go out without TLS when the server offers none.
        QTest::newRow("loopback without TLS") << "LOGIN,PLAIN" << false << false << false << true << false;
        // Without the test CA, both STARTTLS and implicit TLS must fail on the certificate, even
        // on loopback.
        QTest::newRow("STARTTLS, untrusted certificate") << "PLAIN" << true << false << false << false << false;
        QTest::newRow("implicit TLS, untrusted certificate") << "PLAIN" << false << true << false << false << false;
    }

    void tlsAndLogin()
    {
        QFETCH(QString, mechanisms);
        QFETCH(bool, starttls);
        QFETCH(bool, implicitTls);
        QFETCH(bool, trustCertificate);
        QFETCH(bool, delivered);
        QFETCH(bool, overTls);
        SmtpServerOptions options;
        options.user = QStringLiteral("mailer@example.com");
        // A password holding non-ASCII, '$', a blank, ':', '@' and '/', so the PLAIN and LOGIN
        // encodings of it are put to the test.
        options.password = QStringLiteral("pä$$ wörd:@/");
        options.mechanisms = mechanisms;
        options.starttls = starttls;
        options.implicitTls = implicitTls;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));

        SmtpClient client;
        pointAt(client, server);
        logInAs(client, options.user, options.password);
        client.implicitTls = implicitTls;
        if (trustCertificate)
            client.caFile = testing::testCertificate().certFile;

        if (!delivered) {
            const QString error = smtpErrorOf([&] { client.send(textMail()); });
            QVERIFY2(error.contains(QLatin1String("certificate")), qPrintable(error));
            // The password must not appear in the error text.
            QVERIFY2(!error.contains(options.password), qPrintable(error));
            QCOMPARE(server.messages().size(), 0);
            return;
        }
        client.send(textMail());
        QVERIFY(client.connected());
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 1);
        // The server records whether the message arrived over TLS and which user logged in.
        QCOMPARE(stored[0].tls, overTls);
        QCOMPARE(stored[0].authUser, options.user);
    }

    // A refused login is an error of its own kind, which a run ends on:
    // 535 to the login, or 530 to a mail sent without one.
    void refusedLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reply");
        QTest::newRow("wrong password") << "Wr0ng-Secret" << "535 5.7.8 Authentication credentials invalid";
        QTest::newRow("no login") << "" << "530 5.7.0 Authentication required";
    }

    void refusedLogin()
    {
        QFETCH(QString, password);
        QFETCH(QString, reply);
        SmtpServerOptions options;
        options.user = QStringLiteral("mailer");
        options.password = QStringLiteral("right");
        options.starttls = true;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));

        SmtpClient client;
        pointAt(client, server);
        // The same client is used for both passes of the loop below, so the second pass starts
        // from the closed state the first one left.
        logInAs(client, options.user, password);
        client.caFile = testing::testCertificate().certFile;
        // The refusal must be reported as SmtpLoginError both from an explicit connect and from a
        // send that connects by itself.
        for (const bool connectFirst : {true, false}) {
            if (connectFirst && password.isEmpty())
                continue; // connecting alone asks for nothing that needs a login
            QString error;
            try {
                // Either call must throw. Reaching the next line means no error came.
                connectFirst ? client.connect() : client.send(textMail());
                QFAIL("no error");
            } catch (const SmtpLoginError& e) {
                error = e.message();
            }
            QVERIFY2(error.contains(reply), qPrintable(error));
            if (!password.isEmpty())
                QVERIFY2(!error.contains(password), qPrintable(error));
            // A refused login leaves the client closed.
            QVERIFY(!client.connected());
        }
        QCOMPARE(server.messages().size(), 0);
    }

    void closedPortFailsQuickly()
    {
        // A server is started and destroyed in an inner scope, leaving a port that was just free
        // and now has nothing listening.
        quint16 closedPort = 0;
        {
            SmtpTestServer server;
            QVERIFY2(server.isReady(), qPrintable(server.error()));
            closedPort = server.port();
        }
        SmtpClient client;
        client.host = QStringLiteral("127.0.0.1");
        client.port = closedPort;
        QElapsedTimer timer;
        timer.start();
        // No timeouts are changed. The refused connection alone must end the send within the 5000
        // ms limit below.
        const QString error = smtpErrorOf([&] { client.send(textMail()); });
        // The error names host and port as "host:port".
        QVERIFY2(error.contains(QStringLiteral("127.0.0.1:%1").arg(closedPort)), qPrintable(error));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!client.connected());
    }

    void headerInjection_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("delivered");
        // CRLF followed by a made-up header and a Bcc line. Unless it is neutralised, this would
        // add headers or recipients.
        const QString evil = QStringLiteral("\r\nX-Injected: yes\r\nBcc: spy@example.net");
        QTest::newRow("subject") << "subject" << "Hi" + evil << true;
        // A bare LF must be treated as a line break too.
        QTest::newRow("subject, bare LF") << "subject" << "Hi\nX-Injected: yes" << true;
        QTest::newRow("subject, umlauts") << "subject" << "Grüße" + evil << true;
        QTest::newRow("recipient name") << "to" << "Name" + evil + " <kunde@example.org>" << true;
        // A line break inside an address cannot be folded away, so the send must be refused.
        // Display names, subjects and file names are delivered with the breaks removed.
        QTest::newRow("recipient address") << "to" << "kunde@example.org" + evil << false;
        // An attempt to smuggle an extra RCPT command through the envelope address.
        QTest::newRow("recipient, SMTP command") << "to" << "a@example.org>\r\nRCPT TO:<spy@example.net" << false;
        QTest::newRow("sender name") << "from" << "Büro" + evil + " <buero@example.com>" << true;
        QTest::newRow("sender address") << "from" << "buero@example.com" + evil << false;
        QTest::newRow("attachment name") << "attachment" << "a.txt" + evil << true;
        QTest::newRow("attachment name, umlauts") << "attachment" << "März.txt" + evil << true;
    }

    void headerInjection()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, delivered);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SmtpClient client;
        pointAt(client, server);

        MailMessage m = textMail();
        if (field == QLatin1String("subject")) {
            m.subject = value;
        } else if (field == QLatin1String("to")) {
            m.recipients.setEmailAddresses(value);
        } else if (field == QLatin1String("from")) {
            m.from.setText(value);
            m.sender = m.from;
        } else {
            const QString path = testing::isolatedHome().root() + QStringLiteral("/inject.txt");
            testing::writeBytes(path, "x");
            MailAttachment file(path);
            // The file name is overwritten after construction, so the hostile text reaches only
            // the MIME headers and not the file system.
            file.fileName = value;
            m.messageParts.append(file);
        }

        if (!delivered) {
            // Connecting first means the assertion after the failed send shows that it closes an
            // already open connection.
            client.connect();
            QVERIFY_THROWS_EXCEPTION(SmtpError, client.send(m));
            QVERIFY(!client.connected()); // a failed send always closes
            QCOMPARE(server.messages().size(), 0);
            return;
        }
        client.send(m);
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 1);
        // Only the real recipient is in the envelope, so the injected Bcc did not become a
        // recipient.
        QCOMPARE(stored[0].rcptTos, QStringList{QStringLiteral("kunde@example.org")});
        const ParsedMail mail(stored[0].file);
        // The header set is still exactly the seven expected, so neither X-Injected nor Bcc was
        // added as a header.
        QCOMPARE(lowered(mail.headerNames()),
                 lowered({"Date", "From", "To", "Subject", "Message-ID", "Mime-Version", "Content-Type"}));
        QCOMPARE(mail.defects(), QStringList());
        const QStringList hostile = {mail.header("Subject"), mail.header("From"), mail.header("To"),
                                     mail.leaves().last()["filename"].toString()};
        for (const QString& h : hostile)
            QVERIFY2(!h.contains(QLatin1Char('\r')) && !h.contains(QLatin1Char('\n')), qPrintable(h));
    }

    void tlsDecision_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("implicitTls");
        QTest::addColumn<bool>("sendsPassword");
        QTest::addColumn<int>("expected");
        using enum smtpsecurity::TlsUse;
        // A password sent to a non-loopback host requires TLS, whatever the port.
        QTest::newRow("remote, password") << "mail.example.com" << 25 << false << true << int(Required);
        QTest::newRow("remote, port 587, password") << "192.0.2.7" << 587 << false << true << int(Required);
        // With no password to protect, TLS is used only if the server offers it.
        QTest::newRow("remote, no password") << "mail.example.com" << 25 << false << false << int(IfOffered);
        // Port 465 means TLS from the start even without the flag. The flag forces it on any port,
        // such as 2465.
        QTest::newRow("remote, port 465") << "mail.example.com" << 465 << false << true << int(Implicit);
        QTest::newRow("remote, implicit asked") << "mail.example.com" << 2465 << true << true << int(Implicit);
        QTest::newRow("127.0.0.1") << "127.0.0.1" << 25 << false << true << int(IfOffered);
        QTest::newRow("127.8.9.10") << "127.8.9.10" << 25 << false << true << int(IfOffered);
        QTest::newRow("localhost") << "LocalHost" << 25 << false << true << int(IfOffered);
        QTest::newRow("::1") << "::1" << 25 << false << true << int(IfOffered);
        QTest::newRow("[::1]") << "[::1]" << 25 << false << true << int(IfOffered);
        QTest::newRow("mapped 127.0.0.1") << "::ffff:127.0.0.1" << 25 << false << true << int(IfOffered);
        // Names that only begin like a loopback address are ordinary remote hosts and need TLS for
        // a password.
        QTest::newRow("name that starts like loopback") << "127.0.0.1.example.com" << 25 << false << true << int(Required);
        QTest::newRow("localhost subdomain lookalike") << "localhost.example.com" << 25 << false << true << int(Required);
        QTest::newRow("128.0.0.1") << "128.0.0.1" << 25 << false << true << int(Required);
    }

    void tlsDecision()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, implicitTls);
        QFETCH(bool, sendsPassword);
        QFETCH(int, expected);
        QCOMPARE(int(smtpsecurity::tlsUse(host, port, implicitTls, sendsPassword)), expected);
    }

    void urlHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("name") << "smtp.example.com" << QByteArray("smtp.example.com");
        // A non-ASCII host name becomes its ACE form.
        QTest::newRow("idn") << "mail.müller.de" << QByteArray("mail.xn--mller-kva.de");
        QTest::newRow("ipv4") << "192.0.2.1" << QByteArray("192.0.2.1");
        // A bare IPv6 address is wrapped in brackets, and one already bracketed is kept as it is.
        QTest::newRow("ipv6") << "2001:db8::1" << QByteArray("[2001:db8::1]");
        QTest::newRow("ipv6 bracketed") << "[::1]" << QByteArray("[::1]");
        // An empty result means the text is not a plain host: empty, or holding a port, user part,
        // path, blank or line break.
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("with port") << "smtp.example.com:2525" << QByteArray();
        QTest::newRow("with user") << "evil@smtp.example.com" << QByteArray();
        QTest::newRow("with path") << "smtp.example.com/x" << QByteArray();
        QTest::newRow("with blank") << "smtp example.com" << QByteArray();
        QTest::newRow("with CRLF") << "smtp.example.com\r\nx" << QByteArray();
    }

    void urlHost()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, expected);
        QCOMPARE(smtpsecurity::urlHost(host), expected);
    }

    void passwordIsRedacted()
    {
        // Both the raw password and its percent-encoded form, with ':' written as %3A, are
        // replaced by ***.
        QCOMPARE(smtpsecurity::redacted(QStringLiteral("user s3cr:t / s3cr%3At failed"), QStringLiteral("s3cr:t")),
                 QStringLiteral("user *** / *** failed"));
        // An empty password leaves the text untouched.
        QCOMPARE(smtpsecurity::redacted(QStringLiteral("text"), QString()), QStringLiteral("text"));
    }

    void addressLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("addresses");
        // Surrounding blanks are trimmed. An address without a name yields an empty name.
        QTest::newRow("bare") << " a@b.de " << QStringList{""} << QStringList{"a@b.de"};
        QTest::newRow("angle") << "<a@b.de>" << QStringList{""} << QStringList{"a@b.de"};
        QTest::newRow("named") << "Anna Berg <a@b.de>" << QStringList{"Anna Berg"} << QStringList{"a@b.de"};
        QTest::newRow("two") << "a@b.de, Carl <c@d.de>" << QStringList{"", "Carl"} << QStringList{"a@b.de", "c@d.de"};
        // A comma inside a quoted name does not split the list, and the quotes are not part of the
        // parsed name.
        QTest::newRow("quoted comma") << "\"Berg, Anna\" <a@b.de>,c@d.de" << QStringList{"Berg, Anna", ""}
                                      << QStringList{"a@b.de", "c@d.de"};
        // Empty entries between commas are dropped.
        QTest::newRow("empty items") << " , a@b.de,," << QStringList{""} << QStringList{"a@b.de"};
    }

    void addressLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, addresses);
        MailAddressList list;
        list.setEmailAddresses(text);
        QStringList gotNames, gotAddresses;
        for (const MailAddress& a : list.items()) {
            gotNames.append(a.name);
            gotAddresses.append(a.address);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotAddresses, addresses);
        MailAddressList again;
        // Writing the list out and parsing it again must give the same text, so emailAddresses()
        // and setEmailAddresses() round-trip.
        again.setEmailAddresses(list.emailAddresses());
        QCOMPARE(again.emailAddresses(), list.emailAddresses());
    }
};

KTX_TEST_MAIN(TestSmtpClient)
} // namespace tst_smtp_client

#include "tst_smtp_client.moc"
