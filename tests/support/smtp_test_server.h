#pragma once
// A real SMTP server for the tests: tests/support/smtp_server.py under
// Debian's /usr/bin/python3 (aiosmtpd), on a free port of 127.0.0.1. Started
// by the constructor, stopped by the destructor. Every accepted message is
// kept as a raw .eml file; ParsedMail (parsed_mail.h) reads it back.
#include <QHash>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing {

struct SmtpServerOptions {
    QString user;     // when set, AUTH with user and password is required
    QString password;
    QString mechanisms = QStringLiteral("LOGIN,PLAIN");
    bool starttls = false;    // offers STARTTLS with testCertificate(); AUTH only after it
    bool implicitTls = false; // TLS from the first byte with testCertificate()
    QStringList reject;       // recipients refused with 550
    QMap<QString, int> defer; // recipient -> how many of its first RCPTs get 451
    QMap<QString, int> drop;  // recipient -> at how many of its first RCPTs the connection drops
    // recipient -> how many of its first messages are kept but answered by
    // a dropped connection after their final dot
    QMap<QString, int> dropAfterDot;
    // recipient ("*" every one) -> seconds before the reply to the final dot
    QMap<QString, double> delayDot;
    int loginsAccepted = -1;  // every login after this many good ones is refused; -1 no limit
    quint16 port = 0;         // 0: a free port the system picks
};

struct StoredMail {
    QString file; // path of the raw message
    QString mailFrom;
    QStringList rcptTos;
    int connection = 0; // 1 for the server's first connection
    bool tls = false;
    QString authUser;
    bool dropped = false; // the connection was dropped after its dot
};

// A self-made certificate for "localhost" and 127.0.0.1, made once per test
// program with the openssl command; certFile is also the CA file to trust.
struct TestCertificate {
    QString certFile;
    QString keyFile;
};
const TestCertificate& testCertificate();

class SmtpTestServer {
public:
    explicit SmtpTestServer(const SmtpServerOptions& options = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // False (with the reason in error()) when the server did not come up.
    bool isReady() const { return m_port != 0; }
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }

    int connectionCount() const;
    int loginAttempts() const; // good and refused
    QList<StoredMail> messages() const;
    int messageCount() const; // cheaper than messages().size(), for polling
    // Messages whose final dot arrived (also those still waiting for a delayed reply).
    int dotCount() const;
    // Accepted mails per recipient address (as the envelope gave it).
    QHash<QString, int> mailsPerRecipient() const;
    void stop(); // waits until the server has exited

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace testing
