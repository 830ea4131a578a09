// The desktop service of the running program against the real xdg-open and
// xdg-mime: a handler registered for a test scheme gets the URL, and a
// scheme without a handler is known as such.
#include "gui/gui_test_main.h"
#include "shell_scripts.h"

#include "platform/gui/qt_desktop.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace tst_qt_desktop {

class TestQtDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_received;

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("xdg-open").isEmpty(), "xdg-utils is not installed");
        // A desktop of our own: the XDG folders in the temporary folder, no
        // desktop session, so xdg-open asks the MIME database.
        const QString data = m_dir.path() + "/data";
        const QString config = m_dir.path() + "/config";
        QDir().mkpath(data + "/applications");
        QDir().mkpath(config);
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_DATA_DIRS", data.toUtf8());
        qputenv("XDG_CONFIG_DIRS", config.toUtf8());
        for (const char* session : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                    "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                                    "DBUS_SESSION_BUS_ADDRESS"})
            qunsetenv(session);
        qunsetenv("BROWSER");
        // xdg-open asks for a scheme's handler only within a graphical
        // session; the program runs in one, the test pretends to.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("WAYLAND_DISPLAY", "wayland-ktx-test");

        // The handler writes the URL it gets into a file.
        m_received = m_dir.path() + "/received.txt";
        const QString handler = m_dir.path() + "/handler.sh";
        testing::writeShellScript(handler, "printf '%s' \"$1\" > \"" + m_received.toUtf8() + ".tmp\"\n"
                                           "mv \"" + m_received.toUtf8() + ".tmp\" \"" + m_received.toUtf8()
                                           + "\"\n");
        testing::writeBytes(data + "/applications/ktxtest-handler.desktop",
                            "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" + handler.toUtf8()
                                + " %u\nMimeType=x-scheme-handler/ktxtest;\nNoDisplay=true\n");
        QProcess mime;
        mime.start("xdg-mime", {"default", "ktxtest-handler.desktop", "x-scheme-handler/ktxtest"});
        QVERIFY(mime.waitForFinished(60000));
        QCOMPARE(mime.exitCode(), 0);
    }

    void handlerGetsTheUrl()
    {
        platform::QtDesktop desktop;
        QVERIFY(desktop.hasHandler("ktxtest"));
        QVERIFY(!desktop.hasHandler("ktxnothing"));
        QVERIFY(desktop.openUrl(QUrl("ktxtest:0301234?x=a%20b")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_received), 60000);
        QCOMPARE(QString::fromUtf8(testing::readBytes(m_received)), QString("ktxtest:0301234?x=a%20b"));
    }

    void windowKeepsRunningWhileTheDesktopIsAsked()
    {
        // A timer due while the desktop is asked fires before the answer
        // comes: the event loop runs, the window does not freeze.
        platform::QtDesktop desktop;
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        QVERIFY(desktop.hasHandler("ktxtest"));
        QVERIFY(ticked);
    }

    void invalidUrlIsRefused()
    {
        platform::QtDesktop desktop;
        QVERIFY(!desktop.openUrl(QUrl()));
    }
};

KTX_GUI_TEST_MAIN(TestQtDesktop)
} // namespace tst_qt_desktop

#include "tst_qt_desktop.moc"
