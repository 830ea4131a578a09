/*
 * Finds the per-user, all-users and application folders. A folder set here from the command line
 * or a test wins over the environment, which wins over the default. The setters and
 * applyCommandLine fill the process-wide overrides that later calls read.
 */
#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace platform::folders {

namespace {

// The process-wide overrides, empty when unset; the setters store them absolute and ending with
// '/'.
QString g_userOverride;
QString g_commonOverride;
QString g_applicationOverride;

const char* const kDefaultCommon = "/var/lib/ktxclient/";

QString fromEnv(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

QString withSeparator(const QString& folder)
{
    // An empty folder stays empty rather than becoming "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString userAppData()
{
    if (!g_userOverride.isEmpty())
        return withSeparator(g_userOverride);
    const QString env = fromEnv("KTXCLIENT_USER_DIR");
    if (!env.isEmpty())
        return withSeparator(env);
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString commonAppData()
{
    if (!g_commonOverride.isEmpty())
        return withSeparator(g_commonOverride);
    const QString env = fromEnv("KTXCLIENT_COMMON_DIR");
    if (!env.isEmpty())
        return withSeparator(env);
    const QByteArray common(kDefaultCommon);
    // The default is used only when this user may both write there and enter it; otherwise the
    // per-user folder is used, which commonIsSeparate then reports as not separate.
    if (::access(common.constData(), W_OK | X_OK) == 0)
        return QString::fromLatin1(common);
    return userAppData();
}

bool commonIsSeparate()
{
    // Compared as cleaned absolute paths, so "a/b/" and "a/./b" count as the same folder.
    return QDir::cleanPath(QFileInfo(commonAppData()).absoluteFilePath())
           != QDir::cleanPath(QFileInfo(userAppData()).absoluteFilePath());
}

QString applicationFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before a QCoreApplication exists, the executable is found through its /proc link.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString applicationFolder()
{
    // Returned as stored; overrideApplicationFolder already made it absolute and ended it with
    // '/'.
    if (!g_applicationOverride.isEmpty())
        return g_applicationOverride;
    const QString file = applicationFilePath();
    return withSeparator(QFileInfo(file).absolutePath());
}

void overrideApplicationFolder(const QString& folder)
{
    g_applicationOverride = folder.isEmpty() ? QString() : withSeparator(QDir(folder).absolutePath());
}

void setUserAppData(const QString& folder)
{
    // A relative folder is made absolute against the current directory at the time of the call.
    g_userOverride = folder.isEmpty() ? QString() : withSeparator(QDir(folder).absolutePath());
}

void setCommonAppData(const QString& folder)
{
    g_commonOverride = folder.isEmpty() ? QString() : withSeparator(QDir(folder).absolutePath());
}

QStringList applyCommandLine(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto take = [&](const QString& option, void (*set)(const QString&)) {
            // "--user-dir" as the last argument has no value and is kept in the leftover
            // arguments.
            if (arg == option && i + 1 < arguments.size()) {
                set(arguments[++i]);
                return true;
            }
            // The "=" form takes the rest of the argument; "--user-dir=" sets an empty text, which
            // clears the override.
            if (arg.startsWith(option + QLatin1Char('='))) {
                set(arg.mid(option.size() + 1));
                return true;
            }
            return false;
        };
        // The program name at index 0 is never taken as an option. Example: {"prog", "--user-dir",
        // "/tmp/u", "x"} sets the per-user folder to "/tmp/u/" and leaves {"prog", "x"}.
        if (i > 0 && (take(QStringLiteral("--user-dir"), setUserAppData)
                      || take(QStringLiteral("--common-dir"), setCommonAppData)))
            continue;
        rest.append(arg);
    }
    return rest;
}

} // namespace platform::folders
