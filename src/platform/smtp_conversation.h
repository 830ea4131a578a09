#pragma once
// One transfer's conversation with the mail server as libcurl reports it:
// the commands the client sends (only their verb is looked at: the login's
// lines carry the password), the server's replies, the message going out.
// From them it knows where the conversation stands, whether the whole
// message has been handed over and answered, the server's last refusal, and
// whether the wait for the server has passed its time (SmtpTimeouts).
#include "platform/smtp_client.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <chrono>

namespace platform {

class SmtpConversation {
public:
    using Clock = std::chrono::steady_clock;

    // A new transfer begins (on a new connection or one kept from before).
    void start(const SmtpTimeouts& timeouts, Clock::time_point now);

    void connected(Clock::time_point now); // the TCP connection is open
    void commandSent(QByteArrayView line, Clock::time_point now);
    void replyRead(QByteArrayView bytes, Clock::time_point now); // lines as they come, in any pieces
    void messageBytesSent(Clock::time_point now);
    void messageHandedOver(Clock::time_point now); // the last byte of the message was taken

    bool isConnecting() const { return m_wait == Wait::Connection; }
    SmtpStage stage() const { return m_stage; }
    bool handedOver() const { return m_handedOver; }
    // A complete reply came after the whole message was handed over.
    bool answeredAfterMessage() const { return m_repliesAfterMessage > 0; }
    // The server's last refusal, a complete 4xx or 5xx reply ("550 5.1.1
    // Mailbox unavailable"; the lines of a multi-line reply joined by blanks).
    // Not simply the last reply: after a refusal curl says QUIT, and "221 Bye"
    // explains nothing.
    QByteArray refusal() const { return m_refusal; }

    // Whether the server has had longer than its time for what we wait for.
    bool overdue(Clock::time_point now) const;
    // What was waited for and how long, for the message of an overdue wait.
    QString overdueText() const;

private:
    enum class Wait { Connection, Greeting, Reply, DataStart, DataBlock, DataEnd };
    void waitFor(Wait wait, Clock::time_point now);
    std::chrono::milliseconds limit() const;
    void takeLine(const QByteArray& line);

    static constexpr qsizetype kMaxBytes = 4096;

    SmtpTimeouts m_timeouts;
    Wait m_wait = Wait::Connection;
    Clock::time_point m_since{};
    SmtpStage m_stage = SmtpStage::Connect;
    bool m_dataOpened = false; // the server answered DATA with 354
    bool m_handedOver = false;
    int m_repliesAfterMessage = 0;
    QByteArray m_pending; // a reply line not complete yet
    QByteArray m_text;    // the lines of the reply being read
    QByteArray m_refusal;
};

} // namespace platform
