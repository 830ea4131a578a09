/*
 * Reads and writes the mail window's own lines of the shared settings file by line number, and
 * leaves every other line to the settings-file helpers. LoadMailSettings falls back to defaults
 * when no file can be read. It reads a line past the end of the file, or a blank one, as empty.
 * SaveMailSettings writes back only the owned lines, through updateSettingsLines. Schedule values
 * travel as day counts in memory and as date-time text in the file. checkPortBeforeSend turns the
 * port field into a number just before sending and asks about unusual ports.
 */
#include "mailing/mail_settings.h"

#include "common/data_paths.h"
#include "common/record_fields.h"
#include "common/trimmed.h"
#include "mailing/mail_texts.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace mailing {

namespace {

// Line numbers are 1-based. Language is set to 9, so ScheduleDate and ScheduleTime become 10 and
// 11.
enum Line { Host = 1, User, Password, Port, UserAgain, Language = 9, ScheduleDate, ScheduleTime };

// Passed to updateSettingsLines as the extent of this window's lines, which ends at ScheduleTime.
constexpr qsizetype kMailWindowLines = 11;
const QString kStandardPort = QStringLiteral("25");

// A line as stored; a line of blanks (the customer window writes single
// blanks into the lines it does not own) reads as empty.
QString line(const QStringList& lines, int number)
{
    // A number past the end of a short file reads as empty, just like a blank line.
    if (number > lines.size() || common::isBlank(lines[number - 1]))
        return {};
    return lines[number - 1];
}

} // namespace

int systemDefaultLanguage()
{
    return common::languageFromSystemName(common::GetSystemLanguageName());
}

QString scheduleText(double dayCount)
{
    return platform::datefmt::formatDateTimeCompact(platform::datefmt::fromDayCount(dayCount));
}

double scheduleValue(const QString& text)
{
    if (common::isBlank(text))
        return 0;
    const std::optional<QDateTime> moment = platform::datefmt::parseDateTime(text);
    // Text that cannot be parsed gives 0, which hasSchedule treats as no schedule at all.
    return moment ? platform::datefmt::toDayCount(*moment) : 0;
}

MailSettings LoadMailSettings(const QString& path)
{
    platform::createFolder(mailDataFolder());
    MailSettings s;
    const std::optional<QStringList> lines = readSettingsLines(path);
    if (!lines) {
        s.language = systemDefaultLanguage();
        return s;
    }
    s.fileExisted = true;
    s.host = line(*lines, Host);
    s.user = line(*lines, User);
    s.password = line(*lines, Password);
    s.port = line(*lines, Port);
    // Only a file that exists gets "25" for a blank port; without a file the port stays empty.
    if (s.port.isEmpty())
        s.port = kStandardPort;
    const QString language = line(*lines, Language);
    // A language line that is not a number reaches platform::toInt unchecked.
    s.language = language.isEmpty() ? systemDefaultLanguage() : platform::toInt(language);
    s.scheduleDate = scheduleValue(line(*lines, ScheduleDate));
    s.scheduleTime = scheduleValue(line(*lines, ScheduleTime));
    return s;
}

void SaveMailSettings(const MailSettings& s, const QString& path)
{
    const OwnedLines owned{
        {Host, s.host},
        {User, s.user},
        {Password, s.password},
        {Port, s.port},
        {UserAgain, s.user},
        {Language, QString::number(s.language)},
        {ScheduleDate, scheduleText(s.scheduleDate)},
        {ScheduleTime, scheduleText(s.scheduleTime)},
    };
    // The mail window's installer request always carries the digit 0.
    const SettingsWriter writer{QStringLiteral("zodizuz"), QStringLiteral("0"), s.language};
    updateSettingsLines(owned, kMailWindowLines, kMailWindowLines, writer, path);
}

bool isUsualMailPort(int port)
{
    // SMTP, and submission with implicit TLS (RFC 8314) or STARTTLS (RFC 6409).
    return port == 25 || port == 465 || port == 587;
}

std::optional<int> checkPortBeforeSend(const QString& portField, int language, bool ask)
{
    const int port = platform::toInt(portField);
    // With ask off, any number is returned without a question. For example, 2525 with ask on
    // brings up the port question.
    if (isUsualMailPort(port) || !ask)
        return port;
    const MailTexts& t = mailTexts(language);
    const platform::MsgResult answer = platform::dialogs().message(
        platform::MsgKind::Confirmation, t.portCaption, t.portQuestion, platform::MsgButtons::YesNo);
    if (answer == platform::MsgResult::Yes)
        return port;
    return std::nullopt;
}

} // namespace mailing
