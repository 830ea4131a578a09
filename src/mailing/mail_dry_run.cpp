// The dry run: every mail of a list composed as a run composes it, and
// written into a file instead of being sent.
#include "mailing/mail_dispatcher.h"

#include "common/trimmed.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/mail_mime.h"
#include "platform/shutdown.h"

#include <QScopeGuard>

#include <cerrno>

namespace mailing {

using common::isBlank;
using common::trimmed;

namespace {

// "<row>-<address>.eml": the row with as many digits as the last row needs,
// so that the files sort as the rows do; of the address only letters,
// digits and "@._+-", so that no address leads out of the folder.
QString dryRunFileName(int row, int digits, const QString& address)
{
    constexpr qsizetype kLongest = 100;
    QString safe;
    for (const QChar c : QStringView(address).left(kLongest))
        safe += c.isLetterOrNumber() || QStringView(u"@._+-").contains(c) ? c : QLatin1Char('_');
    return QString::number(row).rightJustified(digits, QLatin1Char('0')) + QLatin1Char('-') + safe
        + QStringLiteral(".eml");
}

} // namespace

DryRunSummary MailDispatcher::dryRun(const QString& folder)
{
    DryRunSummary summary;
    if (m_running || platform::shutdownRequested())
        return summary;
    m_running = true;
    const auto ended = qScopeGuard([this] { m_running = false; });
    const platform::LongTask longTask;
    const MailTexts& t = mailTexts(Language);
    if (!hasAccountData()) {
        setStatus(t.accountIncomplete, m_fields.PanelMessage.colour);
        return summary;
    }
    if (isBlank(ListFile))
        ListFile = defaultListPath();
    if (!platform::fileExists(ListFile)) {
        setStatus(t.listNotFound, m_fields.PanelMessage.colour);
        return summary;
    }
    const QString listPath = ListFile;
    const RecipientList list = readRecipientList(listPath);
    m_optOuts.current();
    const QString target = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!platform::folderExists(target) && !platform::createFolder(target))
        throw platform::FileError::createFolderFailed(target, errno);

    const int n = int(list.lines.size());
    summary.started = true;
    summary.listFile = listPath;
    summary.rows = n;
    m_summary = {};
    m_summary.rows = n;
    const int digits = int(QString::number(n).size());
    for (int i = 1; i <= n; ++i) {
        setProgress(i, n);
        if (m_observer)
            m_observer->processPendingInput();
        if (StopRequested || platform::shutdownRequested()) {
            summary.stopped = true;
            break;
        }
        if (!isBlank(list.lines[i - 1]))
            dryRunRow(i, list.lines[i - 1], target, digits, summary);
    }
    // Each file replaced its old one in one step; one flush for all of them
    // instead of two per file.
    if (summary.written > 0)
        platform::flushFileSystem(target);
    return summary;
}

void MailDispatcher::dryRunRow(int i, const QString& line, const QString& folder, int digits,
                               DryRunSummary& summary)
{
    const MailTexts& t = mailTexts(Language);
    const RecipientRow row = parseRecipientRow(line);
    showRow(row);
    if (m_optOuts.current().contains(row.email)) {
        ++summary.optedOut;
        rowFinished(i, RowResult::OptedOut, row.email, t.optedOut);
        return;
    }
    auto problem = [&](const QString& why) {
        summary.problems.append(QStringLiteral("%1: %2").arg(i).arg(trimmed(why)));
        rowFinished(i, RowResult::Failed, row.email, why);
    };
    // What stops this row's mail in a run stops its file here; the list goes on.
    QByteArray mail;
    try {
        CurrentMessageFile = chooseMessageFile(row.textFile, DefaultMessageFile);
        if (const std::optional<QString> notText = loadRowMessage(i, row)) {
            problem(*notText);
            return;
        }
        if (isBlank(m_fields.Memo2.join(QLatin1Char('\n')))) {
            problem(t.emptyMail);
            return;
        }
        if (isBlank(m_fields.EditMail)) {
            problem(t.invalidAddress);
            return;
        }
        fillMessage(trimmed(m_fields.EditMail), QString(), m_fields.Memo2, trimmed(m_fields.EditSubject));
        mail = platform::composeMail(IdMessage).body.readAll();
    } catch (const platform::AppError& e) {
        problem(e.message());
        return;
    }
    const QString path = folder + dryRunFileName(i, digits, trimmed(m_fields.EditMail));
    platform::writeFileAtomically(path, mail, std::nullopt, platform::Flush::Later);
    ++summary.written;
    rowFinished(i, RowResult::Written, row.email, path);
}

} // namespace mailing
