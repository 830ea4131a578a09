/*
 * Follows the events of one SMTP transfer to know what it is waiting for, since when, and so which
 * of the configured time-outs applies. start() resets everything; each later event names the next
 * wait and restarts its clock, and overdue() compares the time passed with that wait's limit.
 * Server lines are split into replies, keeping the last refusal and whether DATA was answered with
 * 354; once the final dot is out the stage stays AfterData and replies are counted.
 */
#include "platform/smtp_conversation.h"

namespace platform {

void SmtpConversation::start(const SmtpTimeouts& timeouts, Clock::time_point now)
{
    *this = SmtpConversation();
    m_timeouts = timeouts;
    waitFor(Wait::Connection, now);
}

void SmtpConversation::waitFor(Wait wait, Clock::time_point now)
{
    m_wait = wait;
    m_since = now;
}

void SmtpConversation::connected(Clock::time_point now)
{
    // Only the first connect event moves on; later ones leave the wait and its clock alone.
    if (m_wait == Wait::Connection)
        waitFor(Wait::Greeting, now);
}

void SmtpConversation::commandSent(QByteArrayView line, Clock::time_point now)
{
    // Only the verb: the lines of a login carry the user name and password.
    const QByteArray verb = line.first(std::min<qsizetype>(line.size(), 8)).toByteArray().toUpper();
    // Eight bytes cover each verb tested; other commands such as EHLO or NOOP keep the stage as it
    // was.
    if (verb.startsWith("AUTH"))
        m_stage = SmtpStage::Login;
    else if (verb.startsWith("MAIL"))
        m_stage = SmtpStage::Sender;
    else if (verb.startsWith("RCPT"))
        m_stage = SmtpStage::Recipient;
    else if (verb.startsWith("DATA"))
        m_stage = SmtpStage::Data;
    waitFor(m_stage == SmtpStage::Data && verb.startsWith("DATA") ? Wait::DataStart : Wait::Reply, now);
}

void SmtpConversation::replyRead(QByteArrayView bytes, Clock::time_point now)
{
    m_pending += bytes;
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        takeLine(line);
    }
    if (m_pending.size() > kMaxBytes) // no line end from this server
        m_pending.clear();
    // The server is there; a 354 opens the message.
    waitFor(m_wait == Wait::DataStart && m_dataOpened ? Wait::DataBlock : m_wait, now);
}

void SmtpConversation::takeLine(const QByteArray& line)
{
    if (line.size() < 3)
        return;
    // "250-..." continues the reply, "250 ..." or "250" ends it.
    const QByteArray text = line.mid(4).trimmed();
    // The joined text is capped near kMaxBytes, so a long multi-line reply cannot grow it without
    // bound.
    if (m_text.size() < kMaxBytes && !text.isEmpty())
        m_text += (m_text.isEmpty() ? QByteArray() : QByteArray(" ")) + text;
    if (line.size() > 3 && line[3] == '-')
        return;
    if (line.startsWith("354"))
        m_dataOpened = true;
    // Lines "550-5.1.1 Mailbox" and "550 unavailable" give the refusal "550 5.1.1 Mailbox
    // unavailable".
    if (line[0] == '4' || line[0] == '5')
        m_refusal = line.left(3) + (m_text.isEmpty() ? QByteArray() : ' ' + m_text);
    m_text.clear();
    // Counts each completed reply after the dot, not only refusals.
    if (m_handedOver)
        ++m_repliesAfterMessage;
}

void SmtpConversation::messageBytesSent(Clock::time_point now)
{
    // After the dot the wait stays DataEnd; only its clock restarts.
    if (m_handedOver)
        m_since = now; // the last bytes still going out
    else
        waitFor(Wait::DataBlock, now);
}

void SmtpConversation::messageHandedOver(Clock::time_point now)
{
    m_handedOver = true;
    m_stage = SmtpStage::AfterData;
    waitFor(Wait::DataEnd, now);
}

std::chrono::milliseconds SmtpConversation::limit() const
{
    switch (m_wait) {
    case Wait::Connection: return m_timeouts.connect;
    case Wait::Greeting: return m_timeouts.greeting;
    case Wait::Reply: return m_timeouts.command;
    case Wait::DataStart: return m_timeouts.dataStart;
    case Wait::DataBlock: return m_timeouts.dataBlock;
    case Wait::DataEnd: return m_timeouts.dataEnd;
    }
    // Reached only with a value outside the enumerators.
    return m_timeouts.command;
}

bool SmtpConversation::overdue(Clock::time_point now) const
{
    // The limit must be exceeded: exactly at the limit the wait is not yet overdue.
    return now - m_since > limit();
}

QString SmtpConversation::overdueText() const
{
    QString what;
    switch (m_wait) {
    case Wait::Connection: what = QStringLiteral("No connection"); break;
    case Wait::Greeting: what = QStringLiteral("No greeting from the server"); break;
    case Wait::Reply: what = QStringLiteral("No reply from the server"); break;
    case Wait::DataStart: what = QStringLiteral("No reply to DATA"); break;
    case Wait::DataBlock: what = QStringLiteral("The message did not go out"); break;
    case Wait::DataEnd: what = QStringLiteral("No reply after the end of the message"); break;
    }
    const auto ms = limit().count();
    // Whole seconds print as seconds: 120000 ms gives "No reply to DATA within 120 s", while 1500
    // ms stays "1500 ms".
    return ms % 1000 == 0 ? QStringLiteral("%1 within %2 s").arg(what).arg(ms / 1000)
                          : QStringLiteral("%1 within %2 ms").arg(what).arg(ms);
}

} // namespace platform
