#pragma once
// Whether a server can be reached: a TCP connection to its host and port
// is opened and closed again. The check runs in the background
// of the event loop, so the window stays responsive; finished() comes once per
// start, after the connection was made, refused or the time-out passed.
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace platform {

class OnlineCheck : public QObject {
    Q_OBJECT

public:
    explicit OnlineCheck(QObject* parent = nullptr);
    ~OnlineCheck() override;

    // Starts a check; a check still running is abandoned first (it reports nothing).
    void start(const QString& host, quint16 port, int timeoutMs = 3000);
    bool isRunning() const { return m_socket != nullptr; }
    // Why the last check found no connection (the system's words); empty
    // after one that found it.
    QString failure() const { return m_failure; }

signals:
    void finished(bool online);

private:
    void finish(bool online);
    void dropSocket();

    QTcpSocket* m_socket = nullptr;
    QTimer m_timeout;
    QString m_failure;
};

} // namespace platform
