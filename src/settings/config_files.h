#pragma once
// The two small files the settings dialog keeps: backup.inf in the data
// folder (the backup folder's path as one line) and the product catalogue
// (config.dat) as the text the operator edits.
#include "platform/text_file.h"

#include <QString>

#include <optional>

namespace settings {

inline constexpr char kBackupInfName[] = "backup.inf";
inline constexpr char kCustomerFileName[] = "clients.csv";

// The text of backup.inf, lines joined by '\n'; nullopt when there is none.
// Throws FileError when it exists and cannot be read.
std::optional<QString> readBackupPath(const QString& backupInfPath);
// Writes the path unless it is blank (then the file stays as it was).
// Returns whether it wrote. Throws FileError.
bool writeBackupPath(const QString& backupInfPath, const QString& path);

// The catalogue as edited: its lines joined by '\n' and the format to write
// it back in. An absent file gives an empty text and a new file's format.
struct CatalogueText {
    QString text;
    platform::TextFormat format;
};
CatalogueText readCatalogueText(const QString& path);

// The catalogue's text as the text field shows it and back. The field would
// take a carriage return inside a line for a line break; it shows as "␍"
// (U+240D) instead. Back from the field's raw text, paragraph separators
// become '\n'.
QString catalogueForEditing(const QString& text);
QString catalogueFromEditing(const QString& rawText);
// Writes the text's lines unless it is blank (then the file stays as it
// was). Returns whether it wrote. Throws FileError.
bool writeCatalogueText(const QString& path, const QString& text, platform::TextFormat format);

} // namespace settings
