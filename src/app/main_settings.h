#pragma once
// The customer window's lines of the mail settings file: the UI language
// (line 9), the number-suggestion switch (line 12), and lines 6 to 8, which
// it keeps as read and writes back. All other lines belong to the mail window.
#include "mailing/settings_file.h"

#include <QString>

#include <array>

namespace app {

struct MainSettings {
    int uiLanguage = -1;    // -1 not known yet, 0 German, any other value English
    int suggestNumbers = 0; // 0 off, otherwise on
    std::array<QString, 3> keptLines; // lines 6 to 8 as read, trimmed
};

// Leaves `settings` unchanged when the file does not exist; a missing or
// blank line leaves its value unchanged. FileError when it cannot be read.
void ReadMainSettings(MainSettings& settings, const QString& path = mailing::settingsFilePath());

// Rewrites lines 6 to 9 and 12 (a new file gets 13 lines). FileError when
// the write fails even after the installer's removal.
void WriteMainSettings(const MainSettings& settings,
                       const QString& path = mailing::settingsFilePath());

// "0" for German, "1" for English: what the installer gets as language digit.
QString languageDigit(int uiLanguage);

} // namespace app
