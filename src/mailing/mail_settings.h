#pragma once
// The mail window's lines of the settings file duvoruza.ini (see
// settings_file.h for the file itself):
//   1 host, 2 user name (also the sender), 3 password, 4 port, 5 user again,
//   9 UI language (0 German, 1 English), 10 schedule date, 11 schedule time.
// Lines 6 to 8, 12 and later belong to the customer window and are kept.
// The schedule lines hold date-and-time text in the system format; the zero
// date-time (30.12.1899 00:00) means no schedule.
#include "mailing/settings_file.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mailing {

// Host, user, password and port as stored; a blank line reads as empty.
struct MailSettings {
    QString host;
    QString user;
    QString password;
    QString port;       // "25" when the stored line is blank; "" without a file
    int language = 0;   // 0 German, any other value English; without a file or
                        // a blank line 9: the system language (systemDefaultLanguage)
    double scheduleDate = 0; // days since 30.12.1899; 0 no schedule
    double scheduleTime = 0; // a full date-time value; its time of day counts
    bool fileExisted = false;

    bool hasSchedule() const { return scheduleDate > 0 && scheduleTime > 0; }
};

// 0 when the system language is German, else 1.
int systemDefaultLanguage();

// Creates the folder when missing. Throws ConvertError when the language
// line is not a whole number, FileError when the file cannot be read.
MailSettings LoadMailSettings(const QString& path = settingsFilePath());

// Rewrites lines 1 to 5 and 9 to 11 (a file that has fewer lines is padded
// with blank lines), with the rights of writeSettingsLines and the
// installer's help when the write fails once. Throws FileError when the
// second write fails too.
void SaveMailSettings(const MailSettings& settings, const QString& path = settingsFilePath());

// What a schedule line holds, and back (0 for blank or unreadable text).
QString scheduleText(double dayCount);
double scheduleValue(const QString& text);

// Ports of mail submission that draw no question: 25, 465 and 587.
bool isUsualMailPort(int port);

// Before a run or a test mail: the port field as a number (ConvertError when
// it is not one). An unusual port is confirmed with the operator when `ask`
// is set; No gives nullopt (nothing is sent, the field stays as it is).
std::optional<int> checkPortBeforeSend(const QString& portField, int language, bool ask = true);

} // namespace mailing
