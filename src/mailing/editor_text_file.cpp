#include "mailing/editor_text_file.h"

#include "mailing/message_text.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"

namespace mailing {

QString LoadEditorText(const QString& path)
{
    return ReadMessageText(path).join(QLatin1Char('\n'));
}

void SaveEditorText(const QString& path, const QString& text)
{
    platform::TextFormat format;
    if (platform::fileExists(path)) {
        try {
            format = platform::parseText(ReadMessageTextBytes(path)).format;
        } catch (const platform::AppError&) {
            // Not a text file we could read: it is replaced by a new one.
        }
    }
    platform::writeTextFile(path, text.split(QLatin1Char('\n')), format);
}

} // namespace mailing
