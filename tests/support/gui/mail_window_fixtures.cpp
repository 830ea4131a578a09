/*
 * Prepares the files the mail window reads, namely stored settings and recipient lists with their
 * letter, and counts the rows that a run marked as sent.
 */
#include "gui/mail_window_fixtures.h"

#include "mailing/recipient_list.h"
#include "mailing/settings_file.h"
#include "platform/date_format.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>

namespace testing {

void storeMailSettings(mailing::MailSettings settings)
{
    // The mail data folder is made first so the saved settings have a folder to go into.
    QDir().mkpath(mailing::mailDataFolder());
    mailing::SaveMailSettings(settings);
}

void storeMailSettingsLines(const QStringList& lines)
{
    QDir().mkpath(mailing::mailDataFolder());
    mailing::writeSettingsLines(lines, {QStringLiteral("zodizuz"), QStringLiteral("0"), 0});
}

void writeRecipientList(const QString& path, int rows)
{
    const QString letter = QFileInfo(path).absolutePath() + QStringLiteral("/letter.txt");
    writeBytes(letter, "Hallo $Prename $Name,\r\nText.\r\n");
    QByteArray bytes;
    for (int i = 1; i <= rows; ++i)
        bytes += QStringLiteral("Name%1;Vorname%1;r%1@example.com;Betreff %1;%2; ; \r\n")
                     .arg(i)
                     .arg(letter)
                     .toUtf8();
    writeBytes(path, bytes);
}

int countSentRows(const QString& path)
{
    using namespace platform::datefmt;
    int sent = 0;
    for (const QString& line : mailing::readRecipientList(path).lines) {
        // In the format of the window's language, German or English.
        const QString marker = mailing::parseRecipientRow(line).sent;
        // The bool adds 1 when either locale parses the marker. A row therefore counts once, and
        // an empty or unparsable marker adds 0.
        sent += parseDateTime(marker, localeForLanguage(0)) || parseDateTime(marker, localeForLanguage(1));
    }
    return sent;
}

} // namespace testing
