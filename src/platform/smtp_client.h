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
//
// Once the message's final dot has gone out, the mail may have been taken:
// a connection lost or a reply that does not come after it is an Uncertain
// failure, and the end of the program no longer cuts the wait for the reply
// short (up to the timeout after the dot). Before that point the end of the
// program gives the transfer a few seconds and then a Cancelled failure.
#include "platform/errors.h"

#include <QString>

#include <chrono>
#include <memory>

namespace platform {

class MailMessage;

// Whether trying the same mail again later may succeed.
enum class SmtpFailure {
    Permanent,  // a 5xx answer, no connection at all, or a fault on our side
                // (address, certificate, file)
    Temporary,  // a 4xx answer: greylisting, a rate limit, a busy mailbox
    Connection, // the connection dropped or the server stopped answering
                // before the message was handed over
    Uncertain,  // the whole message (its final dot) went out and no reply
                // came: the server may have taken the mail
    Cancelled,  // given up because the program is being ended, before the
                // message was handed over: nothing went out
};

// Where in the conversation a send failed.
enum class SmtpStage {
    Connect,   // connecting, greeting, EHLO, STARTTLS
    Login,     // AUTH
    Sender,    // MAIL FROM
    Recipient, // RCPT TO, or an address that cannot be used at all
    Data,      // DATA and the message going out
    AfterData, // waiting for the reply to the message's final dot
};

// How long the client waits, as RFC 5321 (4.5.3.2) asks of it: for the
// greeting 5 minutes, for the reply to MAIL, RCPT and the other commands 5,
// to DATA 2, for each block of the message to go out 3, and for the reply
// after the final dot 10, since the server may be checking the mail
// meanwhile. Opening the TCP connection (which the RFC leaves open) takes at
// most `connect`.
struct SmtpTimeouts {
    std::chrono::milliseconds connect{std::chrono::seconds(60)};
    std::chrono::milliseconds greeting{std::chrono::minutes(5)};
    std::chrono::milliseconds command{std::chrono::minutes(5)};
    std::chrono::milliseconds dataStart{std::chrono::minutes(2)};
    std::chrono::milliseconds dataBlock{std::chrono::minutes(3)};
    std::chrono::milliseconds dataEnd{std::chrono::minutes(10)};
};

class SmtpError : public AppError {
public:
    explicit SmtpError(const QString& message, SmtpFailure failure = SmtpFailure::Permanent,
                       SmtpStage stage = SmtpStage::Connect, const QString& reply = {},
                       const QString& cause = {})
        : AppError(message), m_failure(failure), m_stage(stage), m_reply(reply), m_cause(cause)
    {
    }
    SmtpFailure failure() const { return m_failure; }
    SmtpStage stage() const { return m_stage; }
    // The server's refusal, code and text ("550 5.1.1 Mailbox unavailable");
    // empty when the server refused nothing.
    QString reply() const { return m_reply; }
    // Without a refusal: what went wrong, in short (the connection's error).
    QString cause() const { return m_cause.isEmpty() ? message() : m_cause; }

private:
    SmtpFailure m_failure;
    SmtpStage m_stage;
    QString m_reply;
    QString m_cause;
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
    SmtpTimeouts timeouts;

private:
    struct Session;
    Session& session();
    void configure();
    void transfer(const QString& action, const MailMessage* message);
    void perform(const QString& action, const MailMessage* message);
    [[noreturn]] void throwFailure(const QString& action, int curlCode);

    std::unique_ptr<Session> m_session;
};

} // namespace platform
