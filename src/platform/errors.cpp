/*
 * Builds the program's error exceptions. AppError keeps its message as a QString and hands
 * std::runtime_error a std::string copy for what(). The FileError and ConvertError factories fill
 * fixed English sentences with the path or the text, and for files with the C library's
 * description of the errno value. toInt reads settings text as an int and throws ConvertError when
 * that fails.
 */
#include "platform/errors.h"

#include <cstring>

namespace platform {

AppError::AppError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// strerror's text is in the local 8-bit encoding, hence fromLocal8Bit.
static QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

FileError FileError::openFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason(err)));
}

FileError FileError::writeFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason(err)));
}

FileError FileError::readFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, reason(err)));
}

FileError FileError::deleteFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot delete file \"%1\". %2").arg(path, reason(err)));
}

FileError FileError::createFolderFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot create folder \"%1\". %2").arg(path, reason(err)));
}

FileError FileError::listFolderFailed(const QString& path, int err)
{
    return FileError(QStringLiteral("Cannot read folder \"%1\". %2").arg(path, reason(err)));
}

ConvertError ConvertError::notAnInteger(const QString& text)
{
    return ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

ConvertError ConvertError::notADate(const QString& text)
{
    return ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

int toInt(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    // "$1F" and "0x1F" both read as hex 31. An empty text, or one with an inner blank, never
    // reaches toInt, so ok stays false and the call throws.
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&ok, 16);
    else if (!t.isEmpty() && !t.contains(QLatin1Char(' ')))
        value = t.toInt(&ok, 10);
    if (!ok)
        throw ConvertError::notAnInteger(text);
    return value;
}

} // namespace platform
