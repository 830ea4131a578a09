#include "mailing/editor_text_file.h"

#include "mailing/message_text.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"

namespace mailing {

QString loadEditorText(const QString& path)
{
    return readMessageText(path).join(QLatin1Char('\n'));
}

void saveEditorText(const QString& path, const QString& text)
{
    platform::TextFormat format;
    if (platform::fileExists(path)) {
        try {
            format = platform::parseText(readMessageTextBytes(path)).format;
        } catch (const platform::AppError&) {
            // Not a text file we could read: it is replaced by a new one.
        }
    }
    platform::writeTextFile(path, text.split(QLatin1Char('\n')), format);
}

} // namespace mailing
