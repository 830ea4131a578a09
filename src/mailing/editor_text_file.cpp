#include "mailing/editor_text_file.h"

#include "platform/atomic_file.h"
#include "platform/errors.h"

#include <QFileInfo>

namespace mailing {

namespace {

// The bytes of a file the editor may load; AppError when it may not.
QByteArray editorFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw platform::AppError(QStringLiteral("\"%1\" is a folder, not a text file.").arg(path));
    if (info.size() > kMaxEditorTextBytes)
        throw platform::AppError(QStringLiteral("\"%1\" is too large for a message text (at most %2 MB).")
                                     .arg(path)
                                     .arg(kMaxEditorTextBytes / (1024 * 1024)));
    QByteArray bytes = platform::readWholeFile(path);
    const platform::TextEncoding encoding = platform::codec::detect(bytes);
    const bool wide = encoding == platform::TextEncoding::Utf16LE
                      || encoding == platform::TextEncoding::Utf16BE;
    if (!wide && bytes.contains('\0'))
        throw platform::AppError(QStringLiteral("\"%1\" is not a text file.").arg(path));
    return bytes;
}

} // namespace

QString LoadEditorText(const QString& path)
{
    return platform::parseText(editorFileBytes(path)).lines.join(QLatin1Char('\n'));
}

void SaveEditorText(const QString& path, const QString& text)
{
    platform::TextFormat format;
    if (platform::fileExists(path)) {
        try {
            format = platform::parseText(editorFileBytes(path)).format;
        } catch (const platform::AppError&) {
            // Not a text file we could read: it is replaced by a new one.
        }
    }
    platform::writeTextFile(path, text.split(QLatin1Char('\n')), format);
}

} // namespace mailing
