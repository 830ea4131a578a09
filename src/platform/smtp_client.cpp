#include "platform/smtp_client.h"

#include "platform/mail_header_encoding.h"
#include "platform/mail_message.h"
#include "platform/mail_mime.h"
#include "platform/shutdown.h"
#include "platform/smtp_security.h"

#include <QFile>
#include <QSysInfo>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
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

// The server's last refusal, a complete reply with a 4xx or 5xx code ("550
// 5.1.1 Mailbox unavailable"; the lines of a multi-line reply joined by
// blanks), from the lines curl reads. Not simply the last reply: after a
// refusal curl says QUIT, and "221 Bye" explains nothing.
class ServerReply {
public:
    void clear()
    {
        m_pending.clear();
        m_text.clear();
        m_refusal.clear();
    }

    void read(QByteArrayView bytes)
    {
        m_pending += bytes;
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            take(line);
        }
        if (m_pending.size() > kMaxBytes) // no line end from this server
            m_pending.clear();
    }

    QByteArray refusal() const { return m_refusal; }

private:
    static constexpr qsizetype kMaxBytes = 4096;

    void take(const QByteArray& line)
    {
        if (line.size() < 3)
            return;
        // "250-..." continues the reply, "250 ..." or "250" ends it.
        const QByteArray text = line.mid(4).trimmed();
        if (m_text.size() < kMaxBytes && !text.isEmpty())
            m_text += (m_text.isEmpty() ? QByteArray() : QByteArray(" ")) + text;
        if (line.size() > 3 && line[3] == '-')
            return;
        if (line[0] == '4' || line[0] == '5')
            m_refusal = line.left(3) + (m_text.isEmpty() ? QByteArray() : ' ' + m_text);
        m_text.clear();
    }

    QByteArray m_pending;
    QByteArray m_text;
    QByteArray m_refusal;
};

int readServerReply(CURL*, curl_infotype type, char* data, size_t size, void* reply)
{
    // Only what the server says: what we send holds the login.
    if (type == CURLINFO_HEADER_IN)
        static_cast<ServerReply*>(reply)->read(QByteArrayView(data, qsizetype(size)));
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

struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

void append(CurlSlist& list, const QByteArray& item)
{
    curl_slist* grown = curl_slist_append(list.get(), item.constData());
    if (!grown)
        throw SmtpError(QStringLiteral("Out of memory while composing the mail."));
    (void)list.release();
    list.reset(grown);
}

// The message's bytes, handed to curl as it asks for them.
struct Upload {
    QByteArray data;
    qsizetype sent = 0;

    static size_t read(char* buffer, size_t size, size_t count, void* self)
    {
        auto* u = static_cast<Upload*>(self);
        const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data.size() - u->sent);
        std::memcpy(buffer, u->data.constData() + u->sent, size_t(n));
        u->sent += n;
        return size_t(n);
    }
};

// How long a transfer under way may still take once the program is told to
// end: a server that answers finishes the mail in hand, one that hangs does
// not keep the program alive for the whole reply time-out.
constexpr std::chrono::seconds kEndingGrace{3};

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

    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    const char* defaultCaFile = nullptr; // the system store curl was built with
    const char* defaultCaPath = nullptr;
    bool used = false; // a transfer ran, so a connection may be cached
    ServerReply reply; // of the transfer under way
    std::chrono::steady_clock::time_point endingSeen{}; // when a transfer first saw the end coming

    // curl's progress callback, called at least once a second during a transfer.
    static int giveUpWhenEnding(void* session, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        if (!shutdownRequested())
            return 0;
        auto& seen = static_cast<Session*>(session)->endingSeen;
        const auto now = std::chrono::steady_clock::now();
        if (seen == std::chrono::steady_clock::time_point{})
            seen = now;
        return now - seen > kEndingGrace ? 1 : 0;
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
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeoutSeconds));
    // A stalled upload of the message itself.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeoutSeconds));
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
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, readServerReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &m_session->reply);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Session::giveUpWhenEnding);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_session.get());
    m_session->error[0] = '\0';
    m_session->reply.clear();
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
        throw SmtpLoginError(smtpsecurity::redacted(e.message(), password));
    } catch (const SmtpError& e) {
        disconnect();
        throw SmtpError(smtpsecurity::redacted(e.message(), password), e.failure());
    }
}

void SmtpClient::perform(const QString& action, const MailMessage* message)
{
    configure();
    CURL* c = m_session->curl;
    ComposedMail mail;
    CurlSlist recipients;
    Upload upload;
    if (message) {
        mail = composeMail(*message);
        for (const QByteArray& address : mail.recipients)
            append(recipients, address);
        upload.data = mail.data;
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, mail.envelopeFrom.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
        // The composed bytes as they are; curl adds the dots SMTP needs.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Upload::read);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.data.size()));
    } else {
        // NOOP after greeting, EHLO, STARTTLS and login; the connection
        // then stays in the handle's cache for the sends.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    }
    const CURLcode code = curl_easy_perform(c);
    m_session->used = true;
    // The list and the bytes die with this call; the handle must not keep them.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, nullptr);
    if (code == CURLE_OK)
        return;
    QString detail = QString::fromUtf8(m_session->error).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    const QByteArray reply = m_session->reply.refusal();
    const QString text = QStringLiteral("%1 %2:%3 failed: %4")
                             .arg(action, host)
                             .arg(port)
                             .arg(withServerText(detail, reply));
    // 530: the server wants a login first, which every mail of the run lacks alike.
    if (code == CURLE_LOGIN_DENIED || reply.startsWith("530"))
        throw SmtpLoginError(text);
    throw SmtpError(text, failureKind(code, reply));
}

void SmtpClient::disconnect() noexcept
{
    m_session.reset();
}

} // namespace platform
