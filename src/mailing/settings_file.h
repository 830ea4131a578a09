#pragma once
// The mail settings file duvoruza.ini in the mail data folder, shared by the
// customer window and the mail window.
//
// Content: text lines, numbered from 1. Each writer owns some of them and
// keeps every other line as it read it (see applyOwnedLines).
//
// Stored form: the lines, each followed by CR LF, in Windows-1252, run
// through the settings cipher (unless the text is blank), then CR LF. The
// enciphered bytes are not split at line ends: a CR or LF the cipher makes
// is content. A readable file (not enciphered, with or without a UTF-8 or
// UTF-16 mark) is accepted and written back enciphered.
//
// The file stays Windows-1252 even when a character has no byte there (it
// comes out as '?'): other programs read it with that code page only.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace mailing {

QString mailDataFolder();   // all-users folder + "amdata/"
QString settingsFilePath(); // mailDataFolder() + "duvoruza.ini"

// common::config::cipherKey() as the bytes the cipher works on.
QByteArray settingsCipherKey();

// File bytes to lines and back, with an explicit key.
QStringList decodeSettingsBytes(QByteArrayView fileBytes, QByteArrayView key);
QByteArray encodeSettingsLines(const QStringList& lines, QByteArrayView key);

// Who writes: when a write fails, the installer is asked to remove the file
// on behalf of this edition and language (uiLanguage -1: the language of a
// possible error box follows languageDigit).
struct SettingsWriter {
    QString editionWord;
    QString languageDigit;
    int uiLanguage = -1;
};

// nullopt when the file does not exist; FileError when it cannot be read.
std::optional<QStringList> readSettingsLines(const QString& path = settingsFilePath());

// Who may read the file: it holds the mail password. In the per-user folder
// only its owner (0600). In the all-users folder the users of that folder's
// group share the account: the file gets the folder's group and 0660 (0600
// when this user cannot give it that group).
bool settingsFileIsShared(const QString& path);

// Writes the file atomically with the rights above. On failure the installer
// is asked to remove the file, and after 400 ms the write is tried once
// more; a second failure throws FileError.
void writeSettingsLines(const QStringList& lines, const SettingsWriter& writer,
                        const QString& path = settingsFilePath());

// Line number (from 1) -> the text its owner writes there.
using OwnedLines = std::map<int, QString>;

// Pads `lines` with single blanks up to `minimumCount` (and up to the
// highest owned line), then puts the owned texts in their lines.
QStringList applyOwnedLines(QStringList lines, qsizetype minimumCount, const OwnedLines& owned);

// Reads the file, applies the owned lines (padding an existing file to
// `countIfExists`, a new one to `countIfNew`) and writes it. Returns the
// lines written.
QStringList updateSettingsLines(const OwnedLines& owned, qsizetype countIfExists,
                                qsizetype countIfNew, const SettingsWriter& writer,
                                const QString& path = settingsFilePath());

} // namespace mailing
