// The recipient list editor and a mailing of its list that did not finish:
// the journal's markers shown in their rows, so that a save keeps them.
#include "recipients/gui/form_grid.h"

#include "mailing/list_lock.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_texts.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "recipients/gui/recipient_table_model.h"

#include <QFileInfo>

namespace recipients {

void TFormGrid::showInterruptedRun(const QStringList& lines)
{
    const QString journalPath = mailing::journalPath(FItems);
    if (!platform::fileExists(journalPath))
        return;
    mailing::JournalContent journal;
    try {
        // A run under way holds the list: its journal is no interrupted run's.
        const mailing::ListLock probe(FItems);
        if (!probe.held())
            return;
        journal = mailing::readJournal(journalPath);
    } catch (const platform::AppError&) {
        return; // the run will say what is wrong with it
    }
    if (!journal.readable || journal.finished)
        return;
    const QList<int> at = mailing::matchJournal(journal.entries, lines);
    int sent = 0;
    Model->change([&](RecipientTable& table) {
        for (qsizetype k = 0; k < journal.entries.size(); ++k) {
            const mailing::JournalEntry& e = journal.entries[k];
            sent += e.result == mailing::RowResult::Sent;
            if (at[k] >= 0 && at[k] + 1 < table.rowCount())
                table.setCell(6, at[k] + 1, e.marker);
        }
    });
    if (sent == 0)
        return;
    const QString started = platform::datefmt::formatDateTime(journal.header.started.toLocalTime(),
                                                              platform::datefmt::localeForLanguage(Language));
    platform::dialogs().information(
        mailing::mailTexts(Language).interruptedRunNote.arg(QFileInfo(FItems).fileName(), started,
                                                            QString::number(sent)));
}

} // namespace recipients
