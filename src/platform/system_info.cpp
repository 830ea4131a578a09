/*
 * Reports the user's language name, login name, and the version embedded in a program file. The
 * version lookup works in two halves: this file embeds a marker built from a fixed prefix and
 * KTX_VERSION_STRING, and fileVersionString searches another file's bytes for the same prefix
 * followed by four dot-separated numbers.
 */
#include "platform/system_info.h"

#include "platform/atomic_file.h"
#include "platform/build_version.h"
#include "platform/errors.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace platform::sysinfo {

namespace {

// The marker that carries the version inside our executables. The searcher
// looks for the prefix followed by the version digits, so the bare prefix
// that this file also contains never counts as a version.
#define KTX_VERSION_PREFIX "\x01KTX-FILE-VERSION:"
extern "C" {
// [[gnu::used]] keeps the array emitted even when nothing refers to it by name.
[[gnu::used]] const char ktx_embedded_version[] = KTX_VERSION_PREFIX KTX_VERSION_STRING;
}

} // namespace

QString systemLanguageName()
{
    QByteArray name;
    // The first non-empty variable wins, so an empty LC_ALL falls through to LC_MESSAGES.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qgetenv(var);
        if (!name.isEmpty())
            break;
    }
    // The codeset and modifier are stripped, e.g. "sr_RS.UTF-8@latin" becomes "sr_RS".
    const qsizetype cut = name.indexOf('.');
    if (cut >= 0)
        name.truncate(cut);
    const qsizetype at = name.indexOf('@');
    if (at >= 0)
        name.truncate(at);
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return QStringLiteral("English (United States)");
    const QLocale locale(QString::fromLatin1(name));
    // A name that QLocale does not know gives the C locale, which is reported like an unset
    // language.
    if (locale.language() == QLocale::C)
        return QStringLiteral("English (United States)");
    QString text = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (!territory.isEmpty())
        text += QStringLiteral(" (") + territory + QLatin1Char(')');
    return text;
}

QString loginName()
{
    // The password database entry for the effective user comes first, then the environment, and
    // the numeric id only as a last resort.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString::number(::geteuid());
}

QString fileVersionString(const QString& path)
{
    static const QString notAvailable = QStringLiteral("Not available");
    QByteArray data;
    try {
        data = readWholeFile(path);
    } catch (const AppError&) {
        return notAvailable;
    }
    // Keep the marker in every program that asks for versions.
    const QByteArrayView prefix(ktx_embedded_version, sizeof(KTX_VERSION_PREFIX) - 1);
    qsizetype from = 0;
    while ((from = data.indexOf(prefix, from)) >= 0) {
        from += prefix.size();
        qsizetype end = from;
        // A candidate runs to the next NUL, the end of the data, or 64 bytes, whichever comes
        // first. If it fails the pattern, the search resumes just past that prefix.
        while (end < data.size() && data[end] != '\0' && end - from < 64)
            ++end;
        static const QRegularExpression version(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)$"));
        const auto m = version.match(QString::fromLatin1(data.mid(from, end - from)));
        if (m.hasMatch()) {
            QStringList parts;
            for (int i = 1; i <= 4; ++i)
                parts << QString::number(m.captured(i).toUInt());
            return parts.join(QLatin1Char('.'));
        }
    }
    return notAvailable;
}

} // namespace platform::sysinfo
