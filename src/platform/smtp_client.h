#pragma once
// SMTP client on libcurl. One client keeps one connection for a whole run:
// connect() (or the first send) opens it, later sends reuse it, a failed
// connect or send closes it and the next send opens a new one.
//
// Security: implicit TLS on port 465 (or implicitTls); otherwise STARTTLS
// whenever the server offers it, and required when a password goes to a host
// other than loopback. Certificates are checked against the system store and
// caFile. The password appears in no error text.
//
// Errors are thrown as SmtpError; the connection is closed by then. Where
// the server refused a command, its error names the server's reply, code and
// text ("RCPT failed: 550 5.1.1 Mailbox unavailable"), and failure() says
// whether a retry may help. A refused login is an SmtpLoginError: it fails
// every mail of the account alike.
#include "platform/errors.h"

#include <QString>

#include <memory>

namespace platform {

class MailMessage;

// Whether trying the same mail again later may succeed.
enum class SmtpFailure {
    Permanent,  // a 5xx answer, no connection at all, or a fault on our side
                // (address, certificate, file)
    Temporary,  // a 4xx answer: greylisting, a rate limit, a busy mailbox
    Connection, // the connection dropped or the server stopped answering
};

class SmtpError : public AppError {
public:
    explicit SmtpError(const QString& message, SmtpFailure failure = SmtpFailure::Permanent)
        : AppError(message), m_failure(failure)
    {
    }
    SmtpFailure failure() const { return m_failure; }

private:
    SmtpFailure m_failure;
};

// The server refused the login (535 and the other replies to AUTH that are
// not a success), or wants one it did not get (530).
class SmtpLoginError : public SmtpError {
public:
    using SmtpError::SmtpError;
};

enum class SmtpAuth {
    Default, // log in with username and password when a password is set
    None,    // send without logging in
};

class SmtpClient {
public:
    SmtpClient();
    ~SmtpClient(); // disconnects
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // True while a connection is open and the server has not closed it.
    bool connected() const;
    // Opens the connection: greeting, EHLO, STARTTLS, login. Throws SmtpError.
    void connect();
    // Sends one message, connecting first when needed. Throws SmtpError, also
    // for an address that cannot be used or an attachment that cannot be read.
    void send(const MailMessage& message);
    // Says QUIT and closes; nothing happens when not connected. Never throws.
    void disconnect() noexcept;

    QString host;
    int port = 25;
    QString username;
    QString password;
    SmtpAuth authType = SmtpAuth::Default;
    QString caFile;           // extra trusted certificates (PEM) besides the system store
    bool implicitTls = false; // TLS from the first byte on a port other than 465
    int timeoutSeconds = 60;  // for connecting and for each server reply

private:
    struct Session;
    Session& session();
    void configure();
    void transfer(const QString& action, const MailMessage* message);
    void perform(const QString& action, const MailMessage* message);

    std::unique_ptr<Session> m_session;
};

} // namespace platform
