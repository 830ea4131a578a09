#pragma once
// Message texts as the mail window's editor opens and saves them: whole text
// files, lines joined by "\n". A save over an existing file keeps its
// encoding and line ends.
#include "platform/text_file.h"

#include <QString>

namespace mailing {

// Throws FileError when the file cannot be read, and NotMessageTextError
// (message_text.h) for a folder, a file too large or a binary file.
QString loadEditorText(const QString& path);

// Writes the editor's text as lines: over an existing text file in its
// format, as a new file in Windows-1252 with CR LF (UTF-8 with a mark when a
// character needs it). Throws FileError.
void saveEditorText(const QString& path, const QString& text);

} // namespace mailing
