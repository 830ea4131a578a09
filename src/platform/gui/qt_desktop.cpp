#include "platform/gui/qt_desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

QString xdgTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

bool QtDesktop::openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // xdg-open asks the desktop's own opener (or the MIME database) for the
    // handler of the URL's scheme or the file's type. It is started detached:
    // outside a desktop session it runs the handler in the foreground, and
    // the program must not wait for a mail program or softphone to close.
    const QString xdgOpen = xdgTool("xdg-open");
    if (!xdgOpen.isEmpty())
        return QProcess::startDetached(xdgOpen, {url.toString(QUrl::FullyEncoded)});
    return QDesktopServices::openUrl(url);
}

bool QtDesktop::hasHandler(const QString& scheme)
{
    const QString xdgMime = xdgTool("xdg-mime");
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit
        || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace platform
