// Options that need no window work without a display: a terminal, an ssh
// session or a cron job gets the usage and the version, not Qt's complaint
// about a missing display.
#include "platform/build_version.h"
#include "test_env.h"

#include <QProcess>

namespace tst_options_without_display {

class OptionsWithoutDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void answeredWithoutDisplay_data();
    void answeredWithoutDisplay();
};

void OptionsWithoutDisplayTest::answeredWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // a part of standard output
    QTest::newRow("--help") << QStringList{"--help"} << "--user-dir <dir>";
    QTest::newRow("-h with another option") << QStringList{"--user-dir", "/tmp", "-h"} << "--common-dir <dir>";
    QTest::newRow("--version") << QStringList{"--version"} << "ktxclient " KTX_VERSION_STRING "\n";
}

void OptionsWithoutDisplayTest::answeredWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(KTX_CLIENT_PATH, arguments);
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(err));
    QVERIFY2(out.contains(output), qPrintable(out));
}

KTX_TEST_MAIN(OptionsWithoutDisplayTest)
} // namespace tst_options_without_display

#include "tst_options_without_display.moc"
