/*
 * Reachability is checked by a TCP connect that races a single-shot timer. Whichever of connected,
 * errorOccurred or the timeout comes first calls finish(), which stops the timer, drops the socket
 * and emits finished(). dropSocket() cuts the socket's connections to this object before aborting
 * it, so an abandoned or finished attempt never reports again.
 */
#include "platform/gui/online_check.h"

#include <QTcpSocket>

namespace platform {

OnlineCheck::OnlineCheck(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // E.g. 3000 ms gives "no answer within 3 s", and 2500 ms gives "2.5 s".
        m_failure = QStringLiteral("no answer within %1 s").arg(m_timeout.interval() / 1000.0);
        finish(false);
    });
}

OnlineCheck::~OnlineCheck()
{
    dropSocket();
}

void OnlineCheck::start(const QString& host, quint16 port, int timeoutMs)
{
    dropSocket();
    m_failure.clear();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { finish(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        m_failure = m_socket->errorString();
        finish(false);
    });
    m_timeout.start(timeoutMs);
    m_socket->connectToHost(host, port);
}

void OnlineCheck::finish(bool online)
{
    if (!m_socket)
        return;
    m_timeout.stop();
    dropSocket();
    emit finished(online);
}

void OnlineCheck::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace platform
