#pragma once
// Helpers of the programs that take pictures of windows (screens_*).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QString>
#include <QTextStream>

namespace bench {

// Lets the windows lay themselves out and paint.
inline void settle(int ms = 400)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Saves a picture and says where (or that it failed).
inline bool save(const QPixmap& picture, const QString& path)
{
    const bool ok = picture.save(path);
    QTextStream(stdout) << path << (ok ? "" : " FAILED") << '\n';
    return ok;
}

} // namespace bench
