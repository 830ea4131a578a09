#include "mailing/mail_dispatcher.h"

#include "common/app_config.h"
#include "common/trimmed.h"
#include "mailing/list_unsubscribe.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "mailing/recipient_list.h"
#include "mailing/row_markers.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/shutdown.h"
#include "platform/smtp_security.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace mailing {

using common::isBlank;
using common::trimmed;
using platform::dialogs;

MailDispatcherObserver::~MailDispatcherObserver() = default;
void MailDispatcherObserver::fieldChanged(MailField) {}
void MailDispatcherObserver::rowFinished(const RowOutcome&) {}
void MailDispatcherObserver::processPendingInput() {}

// Marks a run as active for its whole length, however it ends.
struct MailDispatcher::RunGuard {
    explicit RunGuard(bool& flag) : running(flag) { running = true; }
    ~RunGuard() { running = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    bool& running;
};

MailDispatcher::MailDispatcher()
    : DefaultMessageFile(defaultMessageFilePath(0))
{
}

MailDispatcher::~MailDispatcher() = default;

void MailDispatcher::setObserver(MailDispatcherObserver* observer)
{
    m_observer = observer;
}

void MailDispatcher::notify(MailField field)
{
    if (m_observer)
        m_observer->fieldChanged(field);
}

void MailDispatcher::setText(MailField field, QString& member, const QString& value)
{
    member = value;
    notify(field);
}

void MailDispatcher::setMessage(const QStringList& lines)
{
    m_fields.Memo2 = lines;
    notify(MailField::Memo2);
}

void MailDispatcher::setFormat(MessageFormat format)
{
    m_fields.SelHtml = format;
    notify(MailField::SelHtml);
}

void MailDispatcher::setProgress(int position, int maximum)
{
    m_fields.ProgressBar1.position = position;
    m_fields.ProgressBar1.maximum = maximum;
    notify(MailField::ProgressBar1);
}

void MailDispatcher::setStatus(const QString& text, PanelColour colour)
{
    m_fields.PanelMessage = {text, colour};
    notify(MailField::PanelMessage);
}

void MailDispatcher::setConnectedPicture(bool connected)
{
    m_fields.ImageConnect = connected;
    notify(MailField::ImageConnect);
}

void MailDispatcher::rowFinished(int row, RowResult result, const QString& recipient,
                                 const QString& marker)
{
    Q_ASSERT(row >= 1); // rows as the operator counts them
    if (m_observer)
        m_observer->rowFinished({row, m_summary.rows, result, recipient, marker});
}

void MailDispatcher::clearMessageFields()
{
    setMessage({});
    setText(MailField::EditMail, m_fields.EditMail, {});
    setText(MailField::EditSubject, m_fields.EditSubject, {});
    setText(MailField::EditPatch, m_fields.EditPatch, {});
    setText(MailField::Edit1, m_fields.Edit1, {});
    CurrentMessageFile.clear();
    m_fields.ProgressBar1.text.clear();
    setProgress(0, m_fields.ProgressBar1.maximum);
    setStatus({}, m_fields.PanelMessage.colour);
}

void MailDispatcher::Disconnect()
{
    IdSMTP.disconnect();
}

void MailDispatcher::startMailing()
{
    // A program being ended starts nothing new.
    if (m_running || platform::shutdownRequested())
        return;
    m_summary = {};
    clearMessageFields();
    if (!hasAccountData()) {
        if (!UnattendedMode)
            dialogs().error(mailTexts(Language).accountIncomplete);
        return;
    }
    StopRequested = false;
    setProgress(0, m_fields.ProgressBar1.maximum);
    setStatus(m_fields.PanelMessage.text, PanelColour::Navy);
    RunMailing();
}

bool MailDispatcher::hasAccountData() const
{
    const MailWindowFields& f = m_fields;
    return !isBlank(f.EditHost) && !isBlank(f.EditUser) && !isBlank(f.MaskEdit) && !isBlank(f.EditPort);
}

void MailDispatcher::RunMailing()
{
    if (m_running)
        return;
    const RunGuard guard(m_running);
    // Ends by itself once the program is told to end; its closing waits for it.
    const platform::LongTask longTask;
    const MailTexts& t = mailTexts(Language);
    m_summary = {};
    RunErrorText.clear();
    if (isBlank(ListFile))
        ListFile = defaultListPath();

    if (!platform::fileExists(ListFile) && !UnattendedMode) {
        if (!dialogs().confirm(t.listNotFoundQuestion))
            return;
        const QFileInfo current(ListFile);
        const platform::FileDialogRequest request{QString(), current.absolutePath(), current.fileName(),
                                                  QStringLiteral("Alle|*.*")};
        if (const std::optional<QString> chosen = dialogs().openFile(request))
            ListFile = *chosen;
    }
    if (!platform::fileExists(ListFile)) {
        RunErrorText += t.listNotFound;
        setStatus(RunErrorText, m_fields.PanelMessage.colour);
        return;
    }

    // The run writes back to the file it read, whatever ListFile becomes meanwhile.
    const QString listPath = ListFile;
    m_summary.listFile = listPath;
    // The list is this run's until its journal is gone: no other run, and
    // no builder or editor, of this process or another.
    const ListLock lock(listPath);
    if (!lock.held()) {
        m_summary.listInUse = true;
        m_summary.holder = lock.holder();
        const QString text = listInUseText(ListUse::Mailing, listPath, lock.holder(), Language);
        setStatus(text, PanelColour::Maroon);
        dialogs().error(text);
        return;
    }
    RecipientList list = readRecipientList(listPath);
    const QString filesPrint = filesFingerprint(list.lines, DefaultMessageFile);
    // What a killed run left in its journal reaches the list first.
    const InterruptedRun interrupted = recoverJournal(listPath, list, filesPrint);
    const int n = int(list.lines.size());
    m_summary.rows = n;
    m_summary.interruptedFound = interrupted.found;
    if (interrupted.found && !chooseResume(interrupted, listPath)) {
        if (!m_summary.notResumed)
            setStatus({}, m_fields.PanelMessage.colour);
        return;
    }
    if (!UnattendedMode
        && !dialogs().confirm(t.sendQuestion.arg(QString::number(n), QFileInfo(listPath).fileName()))) {
        setStatus({}, m_fields.PanelMessage.colour);
        return;
    }
    QSet<int> skip;
    QList<JournalEntry> carried;
    if (m_summary.resumed) {
        skip = interrupted.sentLines();
        carried = interrupted.sent;
        if (!ResendUncertain) {
            skip.unite(interrupted.uncertainLines());
            carried += interrupted.uncertain;
        }
    }
    // An opt-out list that cannot be read ends the run before the first
    // question and the first mail.
    m_optOuts.current();
    if (!askOnce(list, skip))
        return;

    m_summary.started = true;
    IdSMTP.caFile = common::config::mailCaFile();
    m_pacing = {};
    if (const int perMinute = common::config::mailMaxPerMinute(); perMinute > 0)
        m_pacing.interval = std::chrono::milliseconds(60000 / perMinute);
    m_pacing.retryLimit = common::config::mailRetryLimit();
    m_pacing.retryPauses = common::config::mailRetryPauses();
    m_lastSend = {};

    const JournalHeader header{QDateTime::currentDateTime(), listFingerprint(list.lines), filesPrint};
    MailJournal journal(listPath, header, carried, n);
    m_journal = &journal;
    // However the run ends: no journal for later sends, no expected end shown.
    const auto endOfRun = qScopeGuard([this] {
        m_journal = nullptr;
        if (!m_fields.ProgressBar1.text.isEmpty()) {
            m_fields.ProgressBar1.text.clear();
            notify(MailField::ProgressBar1);
        }
    });
    int rowsLeft = 0;
    for (int i = 0; i < n; ++i)
        rowsLeft += !isBlank(list.lines[i]) && !skip.contains(i);

    m_runStatus = t.mailingStarted;
    setStatus(m_runStatus, m_fields.PanelMessage.colour);
    setProgress(m_fields.ProgressBar1.position, n);
    showExpectedEnd(rowsLeft);
    // A run that ends early keeps the markers of the rows done so far, so
    // that the list still tells what went out and what failed.
    auto keepMarkers = [&] {
        if (m_summary.sent + m_summary.failed + m_summary.uncertain + m_summary.optedOut > 0)
            writeBack(listPath, list);
    };
    try {
        for (int i = 1; i <= n; ++i) {
            setProgress(i, n);
            if (m_observer)
                m_observer->processPendingInput();
            // The program being ended stops the run as the stop button does:
            // the markers so far are written back.
            if (StopRequested || platform::shutdownRequested()) {
                StopRequested = true;
                break;
            }
            if (skip.contains(i - 1)) {
                ++m_summary.skipped;
                continue;
            }
            const RowEnd end = processRow(i, list.lines[i - 1]);
            if (!isBlank(list.lines[i - 1]))
                showExpectedEnd(--rowsLeft);
            if (end == RowEnd::LoginRefused) {
                // Every further row would log in again with the same account,
                // and failed logins by the hundred get an account locked.
                m_summary.loginRefused = true;
                keepMarkers();
                setStatus(t.mailingAborted, PanelColour::Maroon);
                return;
            }
        }
    } catch (...) {
        try {
            keepMarkers();
        } catch (...) {
            // The error that ended the run is the one to report.
        }
        throw;
    }

    if (IdSMTP.connected())
        IdSMTP.disconnect();
    // A run that walked the whole list and knows how every mail ended leaves
    // no journal; a stopped one, or one with uncertain rows, leaves it, so
    // that the next run can send the rest and asks about those rows.
    // A list that another program rewrote meanwhile is not written: the
    // journal then stays open, so that the next run still knows what went.
    const bool complete = !StopRequested && m_summary.uncertain == 0 && listStillAsRead(listPath, list);
    if (complete)
        journal.finish();
    const bool written = writeBack(listPath, list);
    if (complete && written)
        journal.remove();
    m_summary.completed = true;
    m_summary.stopped = StopRequested;
    if (!written)
        return;
    if (StopRequested) {
        setStatus(t.mailingAborted, PanelColour::Maroon);
        return;
    }
    setStatus(sentStatus(), PanelColour::Navy);
}

QString MailDispatcher::sentStatus() const
{
    const MailTexts& t = mailTexts(Language);
    QString text = QString::number(m_summary.sent) + t.mailsSent;
    if (m_summary.uncertain > 0)
        text += t.uncertainNote.arg(m_summary.uncertain);
    if (m_summary.optedOut > 0)
        text += t.optedOutCount.arg(m_summary.optedOut);
    return text;
}

bool MailDispatcher::skipOptedOut(int i, RecipientRow& row, QString& line)
{
    if (!m_optOuts.current().contains(row.email))
        return false;
    ++m_summary.optedOut;
    row.sent = mailTexts(Language).optedOut;
    line = dispatchedRowLine(row);
    setText(MailField::Edit1, m_fields.Edit1, QString::number(i));
    rowFinished(i, RowResult::OptedOut, row.email, row.sent);
    return true;
}

MailDispatcher::RowEnd MailDispatcher::processRow(int i, QString& line)
{
    if (isBlank(line))
        return RowEnd::Next;
    const MailTexts& t = mailTexts(Language);
    RecipientRow row = parseRecipientRow(line);
    showRow(row);
    // No mail, and no question about its text either.
    if (skipOptedOut(i, row, line))
        return RowEnd::Next;

    CurrentMessageFile = chooseMessageFile(row.textFile, DefaultMessageFile);
    // A PDF named by mistake, a file of gigabytes: this row fails, the others go out.
    if (const std::optional<QString> notText = loadRowMessage(i, row)) {
        markRow(i, row, line, RowResult::Failed, *notText);
        return RowEnd::Next;
    }

    if (isBlank(m_fields.Memo2.join(QLatin1Char('\n')))) {
        RunErrorText += t.emptyMail;
        ++m_summary.emptyMessages;
        rowFinished(i, RowResult::EmptyMessage, row.email, {});
        return RowEnd::Next;
    }

    if (isBlank(m_fields.EditMail)) {
        markRow(i, row, line, RowResult::Failed, t.invalidAddress);
        return RowEnd::Next;
    }
    // Stopped while waiting: nothing went out, the row stays as it was.
    if (!paceSend())
        return RowEnd::Next;
    SendCurrentMail();
    // Not the address's fault: the row stays as it was, for the next run.
    if (m_loginRefused)
        return RowEnd::LoginRefused;
    if (m_stoppedWhileWaiting)
        return RowEnd::Next;
    if (!MailFailed)
        markRow(i, row, line, RowResult::Sent);
    else
        markRow(i, row, line, m_uncertain ? RowResult::Uncertain : RowResult::Failed, m_failureMarker);
    return RowEnd::Next;
}

void MailDispatcher::showRow(const RecipientRow& row)
{
    setText(MailField::EditMail, m_fields.EditMail, row.email);
    setText(MailField::EditSubject, m_fields.EditSubject, row.subject);
    setText(MailField::EditPatch, m_fields.EditPatch, trimmed(row.attachment));
}

std::optional<QString> MailDispatcher::loadRowMessage(int i, const RecipientRow& row)
{
    setFormat(formatForFile(CurrentMessageFile));
    QStringList text;
    try {
        text = readMessageText(CurrentMessageFile);
    } catch (const NotMessageTextError& e) {
        setMessage({});
        setText(MailField::Edit1, m_fields.Edit1, QString::number(i));
        const MailTexts& t = mailTexts(Language);
        return e.reason() == NotMessageTextError::Reason::TooLarge
            ? t.messageTooLarge.arg(kMaxMessageTextBytes / (1024 * 1024))
            : t.messageNotText;
    }
    setMessage(replacePlaceholders(text, row.firstName, row.name));
    setText(MailField::Edit1, m_fields.Edit1, QString::number(i));
    return std::nullopt;
}

void MailDispatcher::markRow(int i, RecipientRow& row, QString& line, RowResult result, const QString& failure)
{
    switch (result) {
    case RowResult::Sent:
        ++m_summary.sent;
        // The list gets the date format of the program's language, whatever
        // the locale of whoever started the run (a cron job has none).
        row.sent = platform::datefmt::formatDateTime(QDateTime::currentDateTime(),
                                                     platform::datefmt::localeForLanguage(Language));
        break;
    case RowResult::Uncertain:
        ++m_summary.uncertain;
        row.sent = failure;
        break;
    default:
        ++m_summary.failed;
        RunErrorText += failure;
        // The row's own cause, not what earlier rows met.
        row.sent = failure;
        break;
    }
    line = dispatchedRowLine(row);
    // On disk before the next mail goes out.
    if (m_journal) {
        try {
            m_journal->record(i - 1, row, result);
        } catch (const platform::FileError& e) {
            const MailTexts& t = mailTexts(Language);
            const QString outcome = result == RowResult::Sent ? t.outcomeSent
                : result == RowResult::Uncertain              ? t.outcomeUncertain
                                                              : t.outcomeFailed;
            throw platform::AppError(t.journalWriteFailed.arg(trimmed(row.email), outcome, e.message()));
        }
    }
    rowFinished(i, result, row.email, row.sent);
}

void MailDispatcher::SendCurrentMail()
{
    MailFailed = false;
    const QString to = trimmed(m_fields.EditMail);
    const QString subject = trimmed(m_fields.EditSubject);
    if (to.isEmpty()) {
        MailFailed = true;
        return;
    }
    const QStringList body = m_fields.Memo2;
    if (SendMailMessage(to, QString(), body, subject))
        setConnectedPicture(true);
    else
        MailFailed = true;
}

bool MailDispatcher::SendMailMessage(const QString& to, const QString& cc, const QStringList& body,
                                     const QString& subject)
{
    m_loginRefused = false;
    m_stoppedWhileWaiting = false;
    m_uncertain = false;
    m_failureMarker.clear();
    // A run asked about the port at its start. A port that is not a number
    // ends the command here, before anything is sent; No sends nothing.
    std::optional<int> port = m_runPort;
    if (!m_running)
        port = checkPortBeforeSend(m_fields.EditPort, Language, ConfirmUnusualPort);
    if (!port)
        return false;
    IdSMTP.host = trimmed(m_fields.EditHost);
    IdSMTP.username = trimmed(m_fields.EditUser);
    IdSMTP.password = trimmed(m_fields.MaskEdit);
    IdSMTP.port = *port;
    // A run reads the program setting once, at its start.
    if (!m_running)
        IdSMTP.caFile = common::config::mailCaFile();

    fillMessage(to, cc, body, subject);
    IdSMTP.authType = IdSMTP.password.isEmpty() ? platform::SmtpAuth::None : platform::SmtpAuth::Default;

    for (int attempt = 1;; ++attempt) {
        try {
            if (!IdSMTP.connected())
                IdSMTP.connect();
            IdSMTP.send(IdMessage);
            IdMessage.clear();
            return true;
        } catch (const platform::SmtpError& e) {
            IdSMTP.disconnect();
            using platform::SmtpFailure;
            // The program is being ended and nothing went out: the row stays
            // as it was, for the next run.
            if (e.failure() == SmtpFailure::Cancelled) {
                m_stoppedWhileWaiting = true;
                return false;
            }
            // A run tries a temporary failure again later; the test mail,
            // with the operator waiting, does not. A mail that may have been
            // taken is never sent again unasked.
            const bool temporary = !dynamic_cast<const platform::SmtpLoginError*>(&e)
                && (e.failure() == SmtpFailure::Temporary || e.failure() == SmtpFailure::Connection);
            if (!(m_running && temporary && attempt <= m_pacing.retryLimit))
                return mailFailed(e);
            if (!waitBeforeRetry(attempt)) {
                m_stoppedWhileWaiting = true;
                return false;
            }
        } catch (const std::exception& e) {
            IdSMTP.disconnect();
            return mailFailed(e);
        }
    }
}

void MailDispatcher::fillMessage(const QString& to, const QString& cc, const QStringList& body,
                                 const QString& subject)
{
    IdMessage.clear(); // multipart/mixed
    IdMessage.from.setText(trimmed(m_fields.EditUser));
    IdMessage.sender.setText(trimmed(IdMessage.from.text()));
    IdMessage.recipients.setEmailAddresses(trimmed(to));
    IdMessage.ccList.setEmailAddresses(cc);
    IdMessage.subject = subject;
    IdMessage.body = body;
    if (m_fields.SelHtml == MessageFormat::Html) {
        IdMessage.messageParts.append(platform::MailTextPart{body, QStringLiteral("text/html")});
        IdMessage.messageParts.append(platform::MailTextPart{{}, QStringLiteral("text/plain")});
    }
    // Where the recipient unsubscribes: a header, and "$Unsubscribe" in the text.
    applyListUnsubscribe(IdMessage, ListUnsubscribe::fromProgramSettings());

    // An attachment that cannot be read ends the command before anything is sent.
    const QString attachment = trimmed(m_fields.EditPatch);
    if (!attachment.isEmpty() && platform::fileExists(attachment)) {
        const platform::MailAttachment file(attachment);
        file.checkReadable();
        IdMessage.messageParts.append(file);
    }
}

bool MailDispatcher::mailFailed(const std::exception& e)
{
    const auto* smtp = dynamic_cast<const platform::SmtpError*>(&e);
    const QString detail = smtp || dynamic_cast<const platform::AppError*>(&e)
        ? static_cast<const platform::AppError&>(e).message()
        : QString::fromLocal8Bit(e.what());
    const MailTexts& t = mailTexts(Language);
    m_uncertain = smtp && smtp->failure() == platform::SmtpFailure::Uncertain;
    m_failureMarker = smtp ? failureMarker(*smtp, IdSMTP.host, QDateTime::currentDateTime(), Language)
                           : cellText(t.sendFailed.arg(detail));
    // A refused login fails every mail of the account alike: it gets a
    // box that says so, and a run ends there.
    m_loginRefused = dynamic_cast<const platform::SmtpLoginError*>(&e) != nullptr;
    QString text = m_loginRefused ? t.loginRefused : t.mailError;
    if (m_loginRefused && m_running)
        text += QLatin1Char(' ') + t.loginRefusedRunEnds;
    dialogs().error(text + QLatin1Char('\n') + platform::smtpsecurity::redacted(detail, IdSMTP.password));
    return false;
}

void MailDispatcher::OpenDefaultMessageText()
{
    if (platform::fileExists(DefaultMessageFile)) {
        setMessage(readMessageText(DefaultMessageFile));
        CurrentMessageFile = DefaultMessageFile;
        return;
    }
    const MailTexts& t = mailTexts(Language);
    if (!dialogs().confirm(t.defaultFileMissingQuestion))
        return;
    setMessage(t.defaultMessage);
    QDir().mkpath(QFileInfo(DefaultMessageFile).absolutePath());
    platform::writeTextFile(DefaultMessageFile, t.defaultMessage);
    CurrentMessageFile = DefaultMessageFile;
}

} // namespace mailing
