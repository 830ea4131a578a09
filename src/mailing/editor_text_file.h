#pragma once
// Message texts as the mail window's editor opens and saves them: whole text
// files, lines joined by "\n", written back in the encoding they came in.
#include "platform/text_file.h"

#include <QString>

namespace mailing {

// Larger files are no message text; the editor would stall on them.
inline constexpr qsizetype kMaxEditorTextBytes = 10 * 1024 * 1024;

struct EditorText {
    QString text;
    platform::TextFormat format; // how the file was stored
};

// Throws FileError when the file cannot be read, and AppError for a folder,
// a file over kMaxEditorTextBytes or one with zero bytes outside UTF-16 (a
// binary file, or UTF-16 without its mark, whose encoding cannot be known).
EditorText LoadEditorText(const QString& path);

// Writes the editor's text as lines in `format` (a new file: the default
// format, Windows-1252 with CR LF); `format` becomes what was written (UTF-8
// when a character needs it). Throws FileError.
void SaveEditorText(const QString& path, const QString& text, platform::TextFormat& format);

} // namespace mailing
