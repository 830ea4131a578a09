#include "platform/smtp_client.h"

#include "platform/mail_header_encoding.h"
#include "platform/mail_message.h"
#include "platform/mail_mime.h"
#include "platform/shutdown.h"
#include "platform/smtp_conversation.h"
#include "platform/smtp_security.h"

#include <QFile>
#include <QSysInfo>

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <poll.h>

namespace platform {

namespace {

size_t discardReply(char*, size_t size, size_t count, void*)
{
    return size * count; // the reply to NOOP
}

// The name we greet the server with; curl takes it from the URL path.
QByteArray greetingName()
{
    const QByteArray name = smtpsecurity::urlHost(QSysInfo::machineHostName());
    return name.isEmpty() || name.startsWith('[') ? QByteArray("localhost") : name;
}

// What curl tells of the conversation: the commands we send (the login's
// lines among them, so only their verb is looked at), the server's replies
// and the message's bytes going out.
int followConversation(CURL*, curl_infotype type, char* data, size_t size, void* conversation)
{
    auto* c = static_cast<SmtpConversation*>(conversation);
    const auto now = SmtpConversation::Clock::now();
    const QByteArrayView bytes(data, qsizetype(size));
    switch (type) {
    case CURLINFO_HEADER_IN: c->replyRead(bytes, now); break;
    case CURLINFO_HEADER_OUT: c->commandSent(bytes, now); break;
    case CURLINFO_DATA_OUT: c->messageBytesSent(now); break;
    default: break;
    }
    return 0;
}

// curl's "RCPT failed: 550" with the text the server gave with its code.
QString withServerText(const QString& detail, const QByteArray& reply)
{
    if (reply.size() < 3)
        return detail;
    constexpr qsizetype kMaxShown = 300;
    const QString code = QString::fromLatin1(reply.left(3));
    const QString text = mailheader::singleLine(QString::fromUtf8(reply.mid(4))).trimmed().left(kMaxShown);
    if (text.isEmpty() || detail.contains(text))
        return detail;
    if (detail.endsWith(code))
        return detail + QLatin1Char(' ') + text;
    return detail + QStringLiteral(" (%1 %2)").arg(code, text);
}

// What the server's refusal, or without one curl's code, says about a retry.
SmtpFailure failureKind(CURLcode code, const QByteArray& refusal)
{
    if (refusal.startsWith('4'))
        return SmtpFailure::Temporary;
    if (refusal.startsWith('5'))
        return SmtpFailure::Permanent;
    // A server that takes no connection at all is down or misnamed, which
    // waiting minutes per row does not mend; one that dropped it may be back.
    switch (code) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_WEIRD_SERVER_REPLY: // the connection ended in the middle of a reply
        return SmtpFailure::Connection;
    default:
        return SmtpFailure::Permanent;
    }
}

// How long a transfer may still take once the program is told to end, as
// long as the message has not been handed over whole: a server that answers
// finishes the mail in hand, one that hangs does not keep the program alive
// for the whole reply time-out. After the message's final dot the reply is
// waited for: giving up then would leave it unknown whether the mail went.
constexpr std::chrono::seconds kEndingGrace{3};

// Backstops for curl's own clocks; the conversation keeps the real ones.
constexpr std::chrono::seconds kBackstop{30};

} // namespace

struct SmtpClient::Session {
    Session()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl = curl_easy_init();
        if (!curl)
            throw SmtpError(QStringLiteral("Cannot start the mail transfer."));
        curl_easy_getinfo(curl, CURLINFO_CAINFO, &defaultCaFile);
        curl_easy_getinfo(curl, CURLINFO_CAPATH, &defaultCaPath);
    }
    ~Session() { curl_easy_cleanup(curl); } // QUIT, then close

    // A new transfer.
    void begin(const SmtpTimeouts& timeouts)
    {
        error[0] = '\0';
        conversation.start(timeouts, SmtpConversation::Clock::now());
        endingSeen = {};
        cancelled = false;
        timedOut = false;
        bodyError.clear();
    }

    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    const char* defaultCaFile = nullptr; // the system store curl was built with
    const char* defaultCaPath = nullptr;
    bool used = false; // a transfer ran, so a connection may be cached
    SmtpConversation conversation; // of the transfer under way
    MailBody* body = nullptr;      // the message of the transfer under way
    QString bodyError;             // why reading it failed
    std::chrono::steady_clock::time_point endingSeen{}; // when a transfer first saw the end coming
    bool cancelled = false; // given up because the program is being ended
    bool timedOut = false;  // the server did not answer in time

    // curl's progress callback, called at least once a second during a transfer.
    static int watch(void* session, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto* s = static_cast<Session*>(session);
        const auto now = std::chrono::steady_clock::now();
        if (s->conversation.isConnecting()) {
            curl_off_t connectedAfter = 0;
            if (curl_easy_getinfo(s->curl, CURLINFO_CONNECT_TIME_T, &connectedAfter) == CURLE_OK
                && connectedAfter > 0)
                s->conversation.connected(now);
        }
        if (shutdownRequested() && !s->conversation.handedOver()) {
            if (s->endingSeen == std::chrono::steady_clock::time_point{})
                s->endingSeen = now;
            if (now - s->endingSeen > kEndingGrace) {
                s->cancelled = true;
                return 1;
            }
        }
        if (s->conversation.overdue(now)) {
            s->timedOut = true;
            return 1;
        }
        return 0;
    }

    // curl's read callback: the message, piece by piece; 0 once it is all out.
    static size_t readBody(char* buffer, size_t size, size_t count, void* session)
    {
        auto* s = static_cast<Session*>(session);
        try {
            const size_t n = s->body ? s->body->read(buffer, size * count) : 0;
            if (n == 0)
                s->conversation.messageHandedOver(SmtpConversation::Clock::now());
            return n;
        } catch (const AppError& e) {
            s->bodyError = e.message();
            return CURL_READFUNC_ABORT;
        }
    }
};

SmtpClient::SmtpClient() = default;

SmtpClient::~SmtpClient()
{
    disconnect();
}

SmtpClient::Session& SmtpClient::session()
{
    if (!m_session)
        m_session = std::make_unique<Session>();
    return *m_session;
}

bool SmtpClient::connected() const
{
    if (!m_session || !m_session->used)
        return false;
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(m_session->curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK
        || socket == CURL_SOCKET_BAD)
        return false;
    // Anything but "nothing happened" or "data waiting" means the server went.
    pollfd p{socket, POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void SmtpClient::configure()
{
    using namespace smtpsecurity;
    const QByteArray urlHostName = urlHost(host);
    if (urlHostName.isEmpty())
        throw SmtpError(QStringLiteral("Invalid mail server name \"%1\".").arg(host));
    if (port < 1 || port > 65535)
        throw SmtpError(QStringLiteral("Invalid mail server port %1.").arg(port));

    const bool logIn = authType == SmtpAuth::Default && !password.isEmpty();
    const TlsUse tls = tlsUse(host, port, implicitTls, logIn);
    const QByteArray url = (tls == TlsUse::Implicit ? "smtps://" : "smtp://") + urlHostName + ':'
        + QByteArray::number(port) + '/' + greetingName();

    CURL* c = session().curl;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_session->error);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The conversation keeps the time of each wait (SmtpTimeouts); curl's
    // own clocks only stand behind it. Its connection phase takes in the
    // greeting and the login.
    const SmtpTimeouts& t = timeouts;
    const auto connectPhase = t.connect + t.greeting + 4 * t.command + kBackstop;
    const auto longestReply = std::max({t.greeting, t.command, t.dataStart, t.dataBlock, t.dataEnd}) + kBackstop;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(connectPhase.count()));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     long(std::chrono::ceil<std::chrono::seconds>(longestReply).count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 0L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(tls == TlsUse::IfOffered ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caFile.isEmpty()) {
        // Back to the system store; null would leave no trusted certificate at all.
        curl_easy_setopt(c, CURLOPT_CAINFO, m_session->defaultCaFile);
        curl_easy_setopt(c, CURLOPT_CAPATH, m_session->defaultCaPath);
    } else {
        // With OpenSSL both are searched, so the system store stays trusted.
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(c, CURLOPT_USERNAME, logIn ? username.toUtf8().constData() : nullptr);
    curl_easy_setopt(c, CURLOPT_PASSWORD, logIn ? password.toUtf8().constData() : nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discardReply);
    // The server's replies reach us only through the debug hook.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, followConversation);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &m_session->conversation);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Session::watch);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_session.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &Session::readBody);
    curl_easy_setopt(c, CURLOPT_READDATA, m_session.get());
    m_session->begin(timeouts);
}

void SmtpClient::connect()
{
    transfer(QStringLiteral("Connecting to"), nullptr);
}

void SmtpClient::send(const MailMessage& message)
{
    transfer(QStringLiteral("Sending mail through"), &message);
}

void SmtpClient::transfer(const QString& action, const MailMessage* message)
{
    try {
        perform(action, message);
    } catch (const SmtpLoginError& e) {
        disconnect();
        throw SmtpLoginError(smtpsecurity::redacted(e.message(), password), e.failure(), e.stage(),
                             smtpsecurity::redacted(e.reply(), password),
                             smtpsecurity::redacted(e.cause(), password));
    } catch (const SmtpError& e) {
        disconnect();
        throw SmtpError(smtpsecurity::redacted(e.message(), password), e.failure(), e.stage(),
                        smtpsecurity::redacted(e.reply(), password), smtpsecurity::redacted(e.cause(), password));
    }
}

void SmtpClient::perform(const QString& action, const MailMessage* message)
{
    configure();
    CURL* c = m_session->curl;
    ComposedMail mail;
    if (message) {
        mail = composeMail(*message);
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, mail.envelopeFrom.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, mail.recipients.get());
        // The message comes from our read callback, so that we know when
        // its last byte has been taken.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        m_session->body = &mail.body;
    } else {
        // NOOP after greeting, EHLO, STARTTLS and login; the connection
        // then stays in the handle's cache for the sends.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    }
    const CURLcode code = curl_easy_perform(c);
    m_session->used = true;
    // The lists and the message die with this call; the handle must not keep them.
    m_session->body = nullptr;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, nullptr);
    if (code == CURLE_OK)
        return;
    throwFailure(action, code);
}

void SmtpClient::throwFailure(const QString& action, int curlCode)
{
    const auto code = CURLcode(curlCode);
    const Session& s = *m_session;
    const SmtpConversation& talk = s.conversation;
    QString detail = QString::fromUtf8(s.error).trimmed();
    if (s.timedOut)
        detail = talk.overdueText();
    else if (!s.bodyError.isEmpty())
        detail = s.bodyError;
    else if (s.cancelled)
        detail = QStringLiteral("Given up because the program is ending");
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    const QByteArray reply = talk.refusal();
    const QString text = QStringLiteral("%1 %2:%3 failed: %4")
                             .arg(action, host)
                             .arg(port)
                             .arg(withServerText(detail, reply));
    const QString replyText = reply.isEmpty() ? QString() : mailheader::singleLine(QString::fromUtf8(reply));
    // 530: the server wants a login first, which every mail of the run lacks alike.
    if (code == CURLE_LOGIN_DENIED || reply.startsWith("530"))
        throw SmtpLoginError(text, SmtpFailure::Permanent, SmtpStage::Login, replyText, detail);
    SmtpFailure failure = failureKind(code, reply);
    if (talk.handedOver() && !talk.answeredAfterMessage())
        failure = SmtpFailure::Uncertain; // the mail may have been taken
    else if (s.cancelled)
        failure = SmtpFailure::Cancelled;
    else if (s.timedOut)
        failure = talk.stage() == SmtpStage::Connect && talk.isConnecting() ? SmtpFailure::Permanent
                                                                           : SmtpFailure::Connection;
    else if (!s.bodyError.isEmpty())
        failure = SmtpFailure::Permanent;
    throw SmtpError(text, failure, talk.stage(), replyText, detail);
}

void SmtpClient::disconnect() noexcept
{
    m_session.reset();
}

} // namespace platform
