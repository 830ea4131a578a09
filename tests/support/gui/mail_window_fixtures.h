#pragma once
// What the mail window tests set up before the window shows: stored mail
// settings and recipient lists, and what they read back afterwards.
#include "mailing/mail_settings.h"

#include <QStringList>

namespace testing {

// German (language 0) unless told otherwise; creates the mail data folder.
void storeMailSettings(mailing::MailSettings settings = {});
// The settings file's plain lines as they stand, for lines no struct holds.
void storeMailSettingsLines(const QStringList& lines);

// A list at `path` of `rows` rows to r1@example.com, r2@... ("Name<i>",
// "Vorname<i>", subject "Betreff <i>"), all with the message file
// letter.txt beside the list, which greets "$Prename $Name".
void writeRecipientList(const QString& path, int rows);
// The rows of a list whose sent column holds a send time (German or English format).
int countSentRows(const QString& path);

} // namespace testing
