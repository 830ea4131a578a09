#include "app/main_settings.h"

#include "common/trimmed.h"
#include "platform/errors.h"

namespace app {

namespace {

constexpr int kFirstKeptLine = 6;
constexpr int kLanguageLine = 9;
constexpr int kSuggestLine = 12;
constexpr qsizetype kLinesIfExists = 12;
constexpr qsizetype kLinesIfNew = 13;

QString lineTrimmed(const QStringList& lines, int number)
{
    return number <= lines.size() ? common::trimmed(lines[number - 1]) : QString();
}

std::optional<int> integerValue(const QString& text)
{
    try {
        return platform::toInt(text);
    } catch (const platform::ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

QString languageDigit(int uiLanguage)
{
    return uiLanguage == 0 ? QStringLiteral("0") : QStringLiteral("1");
}

void ReadMainSettings(MainSettings& settings, const QString& path)
{
    const std::optional<QStringList> lines = mailing::readSettingsLines(path);
    if (!lines)
        return;
    for (int i = 0; i < int(settings.keptLines.size()); ++i)
        settings.keptLines[i] = lineTrimmed(*lines, kFirstKeptLine + i);

    // A language line that is not a number counts as missing: the language
    // stays unknown, start-up derives it from the system and writes it back.
    const QString language = lineTrimmed(*lines, kLanguageLine);
    if (!language.isEmpty())
        if (const std::optional<int> value = integerValue(language))
            settings.uiLanguage = *value;

    const QString suggest = lineTrimmed(*lines, kSuggestLine);
    if (!suggest.isEmpty())
        settings.suggestNumbers = integerValue(suggest).value_or(0);
}

void WriteMainSettings(const MainSettings& settings, const QString& path)
{
    mailing::OwnedLines owned;
    for (int i = 0; i < int(settings.keptLines.size()); ++i)
        owned[kFirstKeptLine + i] = settings.keptLines[i];
    owned[kLanguageLine] = QString::number(settings.uiLanguage);
    owned[kSuggestLine] = QString::number(settings.suggestNumbers);
    // languageDigit turns every non-zero language, the unknown -1 included, into "1".
    const mailing::SettingsWriter writer{QStringLiteral("ktxupdsw"), languageDigit(settings.uiLanguage),
                                         settings.uiLanguage};
    mailing::updateSettingsLines(owned, kLinesIfExists, kLinesIfNew, writer, path);
}

} // namespace app
