// The start and the end of a run around its rows: what to do about an
// interrupted run, the questions asked once before the first mail, and the
// list written back only over the file the run read.
#include "mailing/mail_dispatcher.h"

#include "common/trimmed.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QSet>

namespace mailing {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

bool MailDispatcher::chooseResume(const InterruptedRun& run, const QString& listPath)
{
    const MailTexts& t = mailTexts(Language);
    const QString journalName = QFileInfo(journalPath(listPath)).fileName();
    ResumeChoice choice = Resume;
    if (choice == ResumeChoice::Ask && UnattendedMode)
        choice = ResumeChoice::Whole; // a scheduled run sends the list as any run does
    const QLocale locale = platform::datefmt::localeForLanguage(Language);
    const QString started = platform::datefmt::formatDateTime(run.header.started.toLocalTime(), locale);

    if (choice == ResumeChoice::Resume) {
        // Resuming needs a journal that fits the list; what does not fit is
        // the operator's to look at, not the run's to guess.
        if (run.unreadable || run.sentUnmatched > 0) {
            m_summary.notResumed = true;
            const QString text = run.unreadable
                ? t.notResumedUnreadable.arg(journalName)
                : t.notResumedUnmatched.arg(QString::number(run.sentUnmatched), started,
                                            QFileInfo(listPath).fileName());
            setStatus(text, PanelColour::Maroon);
            dialogs().error(text);
            return false;
        }
    } else if (choice == ResumeChoice::Ask && run.unreadable) {
        if (!dialogs().confirm(t.journalUnreadableQuestion.arg(journalName)))
            return false;
        choice = ResumeChoice::Whole;
    } else if (choice == ResumeChoice::Ask) {
        QString notes;
        if (!run.uncertain.isEmpty() || run.uncertainUnmatched > 0)
            notes += t.resumeUncertainNote.arg(run.uncertain.size() + run.uncertainUnmatched);
        if (run.sentUnmatched > 0)
            notes += t.resumeUnmatchedNote.arg(run.sentUnmatched);
        if (run.listChanged)
            notes += t.resumeListChangedNote;
        if (run.filesChanged)
            notes += t.resumeFilesChangedNote;
        const int sentBefore = int(run.sent.size()) + run.sentUnmatched;
        const MsgResult answer = dialogs().message(
            MsgKind::Confirmation, QString(),
            t.resumeQuestion.arg(QFileInfo(listPath).fileName(), started, QString::number(sentBefore), notes),
            MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel)
            return false;
        choice = answer == MsgResult::Yes ? ResumeChoice::Resume : ResumeChoice::Whole;
        // Whether the mails that may have arrived go out once more is the
        // operator's word alone.
        if (choice == ResumeChoice::Resume && !run.uncertain.isEmpty())
            ResendUncertain = dialogs().message(MsgKind::Confirmation, QString(),
                                                t.resendUncertainQuestion.arg(run.uncertain.size()),
                                                MsgButtons::YesNo)
                == MsgResult::Yes;
    }
    m_summary.resumed = choice == ResumeChoice::Resume && !run.unreadable;
    return true;
}

bool MailDispatcher::askOnce(const RecipientList& list, const QSet<int>& skip)
{
    const MailTexts& t = mailTexts(Language);
    // The port first: a port that is not a number ends the run here (the
    // caller shows why), before anything is sent.
    const bool ask = ConfirmUnusualPort && !UnattendedMode;
    const std::optional<int> port = checkPortBeforeSend(m_fields.EditPort, Language, ask);
    if (!port) {
        setStatus(t.mailingAborted, m_fields.PanelMessage.colour);
        m_summary.cancelled = true;
        return false;
    }
    m_runPort = *port;
    if (UnattendedMode)
        return true; // and uses the default text where a row names none
    QHash<QString, bool> usesDefault; // by the text-file column, each looked at once
    bool anyDefault = false;
    const OptOutList& optOuts = m_optOuts.current(); // once, not a look at the file per row
    for (qsizetype i = 0; i < list.lines.size() && !anyDefault; ++i) {
        if (skip.contains(int(i)) || common::isBlank(list.lines[i]))
            continue;
        // A row on the opt-out list gets no mail, so its text asks nothing.
        const RecipientRow row = parseRecipientRow(list.lines[i]);
        if (optOuts.contains(row.email))
            continue;
        const QString column = row.textFile;
        auto it = usesDefault.find(column);
        if (it == usesDefault.end())
            it = usesDefault.insert(column, chooseMessageFile(column, DefaultMessageFile) == DefaultMessageFile);
        anyDefault = *it;
    }
    if (anyDefault
        && dialogs().message(MsgKind::Confirmation, t.defaultTextCaption, t.defaultTextQuestion, MsgButtons::OkCancel)
            != MsgResult::Ok) {
        setStatus(t.mailingAborted, m_fields.PanelMessage.colour);
        setProgress(0, m_fields.ProgressBar1.maximum);
        m_summary.cancelled = true;
        return false;
    }
    return true;
}

bool MailDispatcher::writeBack(const QString& listPath, RecipientList& list)
{
    if (listStillAsRead(listPath, list)) {
        writeRecipientList(listPath, list);
        return true;
    }
    // Another program wrote the list meanwhile (none of ours: they wait
    // for the lock). Its file stays; the journal keeps what this run did.
    if (m_summary.listReplaced)
        return false;
    m_summary.listReplaced = true;
    const MailTexts& t = mailTexts(Language);
    const QString text =
        t.listReplaced.arg(QFileInfo(listPath).fileName(), QFileInfo(journalPath(listPath)).fileName());
    setStatus(text, PanelColour::Maroon);
    dialogs().error(text);
    return false;
}

} // namespace mailing
