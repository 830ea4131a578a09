/*
 * Reads and writes the mail settings file. readSettingsLines decodes its bytes, whether readable
 * or enciphered, and updateSettingsLines merges a writer's owned lines into them.
 * writeSettingsLines encodes the result, enciphered, and writes it atomically. The write sets
 * owner-only or group rights, depending on whether the file lies in the all-users folder. A failed
 * write gets one retry after the installer is asked to remove the file.
 */
#include "mailing/settings_file.h"

#include "common/app_config.h"
#include "common/cipher.h"
#include "common/data_paths.h"
#include "common/installer_launch.h"
#include "common/record_fields.h"
#include "common/trimmed.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace mailing {

using platform::TextEncoding;

namespace {

constexpr unsigned kPrivateMode = 0600; // it holds the mail password
constexpr unsigned long kRetryDelayMs = 400;
const QString kCrLf = QStringLiteral("\r\n");

void dropFinalCrLf(QString& text)
{
    if (text.endsWith(kCrLf))
        text.chop(kCrLf.size());
}

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void writeSettingsFile(const QString& path, QByteArrayView bytes)
{
    platform::AtomicFileWriter out(path, kPrivateMode);
    // Group sharing is tried only for the all-users folder; when the folder's group cannot be
    // found the file keeps 0600.
    if (settingsFileIsShared(path)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (const std::optional<unsigned> group = platform::groupOf(folder))
            out.shareWithGroup(*group);
    }
    out.write(bytes);
    out.commit();
}

} // namespace

QString mailDataFolder()
{
    return common::mailDataFolder();
}

QString settingsFilePath()
{
    return common::settingsFilePath();
}

bool settingsFileIsShared(const QString& path)
{
    // Without a separate all-users folder, no path counts as shared, even one inside
    // mailDataFolder.
    return platform::folders::commonIsSeparate()
           && absoluteClean(QFileInfo(path).absolutePath()) == absoluteClean(mailDataFolder());
}

QByteArray settingsCipherKey()
{
    return platform::codec::encode(common::config::cipherKey(), TextEncoding::Ansi);
}

QStringList decodeSettingsBytes(QByteArrayView fileBytes, QByteArrayView key)
{
    qsizetype markLength = 0;
    const TextEncoding marked = platform::codec::detect(fileBytes, &markLength);
    // A readable file with a UTF-8 or UTF-16 mark is decoded after its mark and used as it stands.
    if (marked != TextEncoding::Ansi) {
        // Enciphered bytes can start like a mark by chance; they do not
        // decode to readable text then and are deciphered below.
        QString text = platform::codec::decode(fileBytes.sliced(markLength), marked);
        if (!common::IsGarbledText(text)) {
            dropFinalCrLf(text);
            return platform::splitLines(text);
        }
    }
    // No mark, or a marked text that decodes to garbage: the final CR LF is cut from the bytes
    // before the text is tried as plain Windows-1252.
    QByteArrayView body = fileBytes;
    if (body.endsWith("\r\n"))
        body.chop(2);
    QString text = platform::codec::decode(body, TextEncoding::Ansi);
    // Only text that is not readable as it stands is deciphered, so a plain Windows-1252 file is
    // accepted unchanged.
    if (common::IsGarbledText(text)) {
        const common::TJvVigenereCipher cipher;
        text = platform::codec::decode(cipher.DecodeString(key, body), TextEncoding::Ansi);
    }
    return platform::splitLines(text);
}

QByteArray encodeSettingsLines(const QStringList& lines, QByteArrayView key)
{
    QString plain;
    // Example: {"a", "b"} gives "a\r\nb\r\n", which is enciphered and then followed by one more CR
    // LF; an empty list stays blank, so its file is only CR LF.
    for (const QString& line : lines)
        plain += line + kCrLf;
    QByteArray bytes = platform::codec::encode(plain, TextEncoding::Ansi);
    if (!common::isBlank(plain)) {
        const common::TJvVigenereCipher cipher;
        bytes = cipher.EncodeString(key, bytes);
    }
    return bytes + "\r\n";
}

std::optional<QStringList> readSettingsLines(const QString& path)
{
    if (!platform::fileExists(path))
        return std::nullopt;
    return decodeSettingsBytes(platform::readWholeFile(path), settingsCipherKey());
}

void writeSettingsLines(const QStringList& lines, const SettingsWriter& writer, const QString& path)
{
    // The bytes are made once, so the retry writes exactly what the first attempt tried.
    const QByteArray bytes = encodeSettingsLines(lines, settingsCipherKey());
    try {
        writeSettingsFile(path, bytes);
        return;
    } catch (const platform::FileError&) {
        // The file may belong to another user; the installer can remove it.
    }
    // The retry runs only after a FileError; a second failure propagates to the caller.
    common::RemoveFileViaInstaller(writer.editionWord, writer.languageDigit, path, writer.uiLanguage);
    QThread::msleep(kRetryDelayMs);
    writeSettingsFile(path, bytes);
}

QStringList applyOwnedLines(QStringList lines, qsizetype minimumCount, const OwnedLines& owned)
{
    if (!owned.empty())
        minimumCount = std::max<qsizetype>(minimumCount, owned.rbegin()->first);
    while (lines.size() < minimumCount)
        lines.append(QStringLiteral(" "));
    for (const auto& [number, text] : owned)
        if (number >= 1)
            lines[number - 1] = text;
    return lines;
}

QStringList updateSettingsLines(const OwnedLines& owned, qsizetype countIfExists,
                                qsizetype countIfNew, const SettingsWriter& writer,
                                const QString& path)
{
    const std::optional<QStringList> current = readSettingsLines(path);
    const QStringList lines = current ? applyOwnedLines(*current, countIfExists, owned)
                                      : applyOwnedLines({}, countIfNew, owned);
    writeSettingsLines(lines, writer, path);
    return lines;
}

} // namespace mailing
