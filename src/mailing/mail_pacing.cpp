// The waits of a run: the pauses that keep its sends apart, the pauses
// before a retry, and the expected end they lead to.
#include "mailing/mail_dispatcher.h"

#include "mailing/mail_texts.h"
#include "platform/date_format.h"
#include "platform/shutdown.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cmath>

namespace mailing {

// Returns false as soon as a stop or shutdown is requested and true once the pause has run out. It
// checks the stop flags before the deadline, so a zero pause still returns false when a stop is
// pending.
bool MailDispatcher::waitFor(std::chrono::milliseconds pause)
{
    const QDeadlineTimer deadline(pause);
    for (;;) {
        // Pending input is handled on every round, so the window stays responsive during long
        // pauses and a click on stop can set the flag checked next.
        if (m_observer)
            m_observer->processPendingInput();
        if (StopRequested || platform::shutdownRequested())
            return false;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return true;
        // Short steps, so that the stop button ends the wait at once.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 20)));
    }
}

// Keeps at least one interval between the starts of two sends. The first send of a run never
// waits, because m_lastSend still holds the default time point. Example: an interval of 3000 ms
// and a last send 1200 ms ago give a wait of 1800 ms.
bool MailDispatcher::paceSend()
{
    using namespace std::chrono;
    if (!m_running || m_pacing.interval.count() == 0)
        return true;
    if (m_lastSend != steady_clock::time_point{}) {
        const auto due = m_lastSend + m_pacing.interval;
        const auto now = steady_clock::now();
        // Rounding up makes sure the wait never ends before the due time.
        if (due > now && !waitFor(ceil<milliseconds>(due - now)))
            return false;
    }
    // The stamp is taken after the wait, so the next interval is counted from when this send was
    // let through.
    m_lastSend = steady_clock::now();
    return true;
}

bool MailDispatcher::waitBeforeRetry(int attempt)
{
    const QList<double>& pauses = m_pacing.retryPauses;
    // Attempts are counted from 1, and any attempt beyond the list reuses its last pause. With
    // pauses {5, 30, 120}, attempt 1 waits 5 s and attempt 4 waits 120 s; an empty list means no
    // wait.
    const double seconds = pauses.isEmpty() ? 0 : pauses[std::min<qsizetype>(attempt, pauses.size()) - 1];
    const auto pause = std::chrono::milliseconds(std::llround(seconds * 1000));
    const QDateTime next = QDateTime::currentDateTime().addMSecs(pause.count());
    const MailTexts& t = mailTexts(Language);
    setStatus(t.retryWaiting.arg(platform::datefmt::formatLongTime(next.time()), QString::number(attempt),
                                 QString::number(m_pacing.retryLimit)),
              m_fields.PanelMessage.colour);
    const bool waited = waitFor(pause);
    // The run status goes back in place whether the wait finished or was stopped.
    setStatus(m_runStatus, m_fields.PanelMessage.colour);
    return waited;
}

void MailDispatcher::showExpectedEnd(int rowsLeft)
{
    if (m_pacing.interval.count() == 0)
        return;
    const MailTexts& t = mailTexts(Language);
    // The estimate is rows left times the interval, counted from now, with a negative count taken
    // as zero. For example, 120 rows at 30000 ms end one hour from now.
    const QDateTime end = QDateTime::currentDateTime().addMSecs(qint64(std::max(rowsLeft, 0))
                                                                * m_pacing.interval.count());
    const QLocale locale = platform::datefmt::localeForLanguage(Language);
    const QString when = end.date() == QDate::currentDate()
        ? end.time().toString(platform::datefmt::longTimeFormat(locale))
        : platform::datefmt::formatDateTime(end, locale);
    m_fields.ProgressBar1.text = t.expectedEnd.arg(when);
    notify(MailField::ProgressBar1);
    // Kept so that waitBeforeRetry can put this text back after its retry message.
    m_runStatus = t.mailingStarted + QLatin1Char(' ') + m_fields.ProgressBar1.text;
    setStatus(m_runStatus, m_fields.PanelMessage.colour);
}

} // namespace mailing
