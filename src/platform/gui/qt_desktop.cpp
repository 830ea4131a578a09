#include "platform/gui/qt_desktop.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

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
    // The window keeps painting while the desktop is asked (xdg-mime can take
    // seconds on a busy desktop); input waits, so no second command starts.
    QEventLoop wait;
    QObject::connect(&query, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&query, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (query.state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (query.state() != QProcess::NotRunning) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace platform
