#pragma once
// Failures a command does not handle itself. They travel as exceptions up to
// the handler that started the command, which shows the message in an error box
// (see guarded()) and leaves the window open.
#include <QString>
#include <stdexcept>

namespace platform {

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A file that cannot be opened, read, written, renamed or deleted.
class FileError : public AppError {
public:
    using AppError::AppError;
    // "Cannot open file "path". <system reason>" and friends.
    static FileError openFailed(const QString& path, int err);
    static FileError writeFailed(const QString& path, int err);
    static FileError readFailed(const QString& path, int err);
    static FileError deleteFailed(const QString& path, int err);
    static FileError createFolderFailed(const QString& path, int err);
    static FileError listFolderFailed(const QString& path, int err);
};

// A text that should be a number and is not.
class ConvertError : public AppError {
public:
    using AppError::AppError;
    static ConvertError notAnInteger(const QString& text);
    static ConvertError notADate(const QString& text);
};

// Integer conversion as the settings and port fields need it: surrounding
// blanks are allowed, anything else that is not a decimal (or $hex) integer
// within 32 bits throws ConvertError.
int toInt(const QString& text);

} // namespace platform
