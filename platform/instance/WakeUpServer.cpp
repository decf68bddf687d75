#include "platform/instance/WakeUpServer.h"

#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace quellor {

namespace {

// A client that says nothing useful within this time is dropped.
constexpr int kClientTimeoutMs = 2000;

bool SameUser(QLocalSocket* socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

} // namespace

WakeUpServer::WakeUpServer(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &WakeUpServer::acceptConnection);
}

bool WakeUpServer::listen()
{
    QLocalServer::removeServer(m_path);
    return m_server.listen(m_path);
}

void WakeUpServer::acceptConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!SameUser(socket)) {
            emit refused(QStringLiteral("a client of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Connections are answered in the order they came, whatever order their data arrives
        // in, so that two starts a moment apart act in the order they were made.
        m_queue.push_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, &WakeUpServer::processQueue);
        connect(socket, &QLocalSocket::disconnected, this, &WakeUpServer::processQueue);
        QTimer::singleShot(kClientTimeoutMs, socket, [this, socket] {
            socket->abort();
            processQueue();
        });
    }
    processQueue();
}

void WakeUpServer::processQueue()
{
    while (!m_queue.empty()) {
        QLocalSocket* socket = m_queue.front();
        // One line per connection. More than a whole message without its end is refused.
        const qint64 newline = socket->peek(kMaxWakeUpMessage + 2).indexOf('\n');
        if (newline < 0) {
            const bool overLong = socket->bytesAvailable() > static_cast<qint64>(kMaxWakeUpMessage);
            const bool gone = socket->state() != QLocalSocket::ConnectedState;
            if (!overLong && !gone)
                return; // wait for the rest of its line
            if (overLong)
                emit refused(QStringLiteral("an over-long message"));
            else if (socket->bytesAvailable() > 0)
                emit refused(QStringLiteral("a message without its end"));
            m_queue.pop_front();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const QByteArray line = socket->read(newline + 1).chopped(1);
        m_queue.pop_front();
        socket->abort();
        socket->deleteLater();
        auto request = ParseWakeUp(std::string_view(line.constData(), line.size()));
        if (!request) {
            emit refused(QStringLiteral("a malformed message"));
            continue;
        }
        if (request->stopRinging)
            emit stopRingingRequested();
        if (request->bringToFront)
            emit bringToFrontRequested();
        if (request->parameter)
            emit wakeUpRequested(*request->parameter);
    }
}

} // namespace quellor
