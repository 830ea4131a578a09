// A command connected through onCommand that fails shows the error box and
// leaves the event loop running, whether the handler is a member function or
// a callable, with the signal's arguments or without.
#include "gui/gui_test_main.h"
#include "scripted_dialogs.h"

#include "platform/errors.h"
#include "platform/gui/command_connect.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace tst_command_connect {

namespace {

class Receiver : public QObject {
public:
    int clicks = 0;
    bool lastChecked = false;
    void fail() { throw platform::AppError(QStringLiteral("Handler failed")); }
    void count() { ++clicks; }
    void takeChecked(bool checked)
    {
        lastChecked = checked;
        throw std::runtime_error("toggle failed");
    }
};

} // namespace

class TestCommandConnect : public QObject {
    Q_OBJECT

private slots:
    void failingHandlersEndWithTheErrorBox_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("member function") << 0 << "Handler failed";
        QTest::newRow("callable") << 1 << "Out of memory";
        QTest::newRow("member function taking the signal's argument") << 2 << "toggle failed";
    }

    void failingHandlersEndWithTheErrorBox()
    {
        QFETCH(int, variant);
        QFETCH(QString, message);
        testing::ScriptedDialogs dialogs;
        Receiver receiver;
        QPushButton button;
        button.setCheckable(variant == 2);
        if (variant == 0)
            platform::onCommand(&button, &QPushButton::clicked, &receiver, &Receiver::fail);
        else if (variant == 1)
            platform::onCommand(&button, &QPushButton::clicked, &receiver, [] { throw std::bad_alloc(); });
        else
            platform::onCommand(&button, &QPushButton::clicked, &receiver, &Receiver::takeChecked);
        platform::onCommand(&button, &QPushButton::clicked, &receiver, &Receiver::count);

        dialogs.expectMessage(platform::MsgKind::Error, message);
        // Clicked from within the event loop, as a user's click arrives.
        bool loopWentOn = false;
        QTimer::singleShot(0, &button, [&] { button.click(); });
        QTimer::singleShot(10, &button, [&] { loopWentOn = true; });
        QTRY_VERIFY(loopWentOn);
        dialogs.verify();
        QCOMPARE(receiver.clicks, 1); // the other handler of the same click still ran
        if (variant == 2)
            QVERIFY(receiver.lastChecked);
    }
};

KTX_GUI_TEST_MAIN(TestCommandConnect)
} // namespace tst_command_connect

#include "tst_command_connect.moc"
