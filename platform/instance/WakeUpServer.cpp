#include "platform/instance/WakeUpServer.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quellor {

namespace {

// Connections that wait for their turn in the socket's own queue.
constexpr int kBacklog = 64;
// After a failure to accept: out of file descriptors, which the clients being read give back
// within their timeout at the latest.
constexpr int kAcceptRetryMs = 250;
// How often the socket file is looked at.
constexpr int kWatchMs = 5000;

bool SameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

} // namespace

WakeUpServer::WakeUpServer(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(kAcceptRetryMs);
    connect(&m_acceptRetry, &QTimer::timeout, this, &WakeUpServer::acceptConnections);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &WakeUpServer::processQueue);
    m_watch.setInterval(kWatchMs);
    m_watch.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_watch, &QTimer::timeout, this, &WakeUpServer::ensureListening);
}

WakeUpServer::~WakeUpServer()
{
    while (!m_clients.empty())
        finishOldest();
    // The socket file goes with the server, unless it is no longer the one it made.
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_path);
    if (m_listener >= 0 && ::stat(path.constData(), &st) == 0 && st.st_dev == m_socketDevice &&
        st.st_ino == m_socketInode)
        ::unlink(path.constData());
    stopListening();
}

void WakeUpServer::stopListening()
{
    m_notifier.reset();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

bool WakeUpServer::listen()
{
    const QByteArray path = QFile::encodeName(m_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
        m_error = QStringLiteral("the socket path %1 is too long").arg(m_path);
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    // The new socket is made before the old one is given up: without a file descriptor to
    // spare, the server keeps what it has.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    stopListening();
    ::unlink(path.constData()); // left behind by a dead instance, or replaced by something else
    struct stat st {};
    // The folder is private already; the socket's own mode says the same to anyone who asks.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0 ||
        ::stat(path.constData(), &st) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WakeUpServer::acceptConnections);
    m_notifier->setEnabled(clientCount() < kMaxClients);
    m_watch.start();
    return true;
}

void WakeUpServer::ensureListening()
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_path);
    if (m_listener >= 0 && ::stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_dev == m_socketDevice && st.st_ino == m_socketInode)
        return;
    listen(); // on failure the watch tries again
}

void WakeUpServer::acceptConnections()
{
    while (m_listener >= 0 && clientCount() < kMaxClients) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // Out of file descriptors or memory. The client waits in the socket's queue and
            // the socket stays open; accepting is tried again shortly, not at once, which
            // would only fail again.
            m_notifier->setEnabled(false);
            m_acceptRetry.start();
            return;
        }
        if (!SameUser(fd)) {
            ::close(fd);
            emit refused(QStringLiteral("a client of another user"));
            continue;
        }
        // Connections are answered in the order they came, whatever order their data arrives
        // in, so that two starts a moment apart act in the order they were made.
        Client client;
        client.fd = fd;
        client.deadline = QDeadlineTimer(kClientTimeoutMs);
        // A child of the server, so that it goes with the server even while waiting to be
        // deleted (see finishOldest).
        client.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
        connect(client.notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { readClient(fd); });
        m_clients.push_back(std::move(client));
        readClient(fd);
    }
    processQueue();
}

void WakeUpServer::readClient(int fd)
{
    auto it = std::find_if(m_clients.begin(), m_clients.end(),
                           [fd](const Client& client) { return client.fd == fd; });
    if (it == m_clients.end())
        return;
    Client& client = *it;
    // A line and its end are all that is ever read; whatever comes beyond makes the message
    // over-long, so the buffer never holds more than that.
    const qsizetype limit = static_cast<qsizetype>(kMaxWakeUpMessage) + 2;
    while (!client.ended && client.received.size() < limit && !client.received.contains('\n')) {
        char buffer[kMaxWakeUpMessage + 2];
        const std::size_t wanted = static_cast<std::size_t>(limit - client.received.size());
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got > 0) {
            client.received.append(buffer, got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break; // the rest comes later
        } else {
            client.ended = true; // closed, or broken
        }
    }
    // With its line, its end or too much, the client has said all it will be heard saying; a
    // notifier left on would report the unread rest for ever.
    if (client.ended || client.received.size() >= limit || client.received.contains('\n'))
        client.notifier->setEnabled(false);
    processQueue();
}

void WakeUpServer::finishOldest()
{
    Client client = std::move(m_clients.front());
    m_clients.pop_front();
    // This may run inside the notifier's own signal: it stops watching the socket now, before
    // the socket is closed, and goes once that signal has returned.
    client.notifier->setEnabled(false);
    client.notifier.release()->deleteLater();
    ::close(client.fd);
}

void WakeUpServer::processQueue()
{
    while (!m_clients.empty()) {
        Client& client = m_clients.front();
        // One line per connection. More than a whole message without its end is refused.
        const qsizetype newline = client.received.indexOf('\n');
        if (newline < 0) {
            const bool overLong =
                client.received.size() > static_cast<qsizetype>(kMaxWakeUpMessage);
            const bool gone = client.ended || client.deadline.hasExpired();
            if (!overLong && !gone)
                break; // wait for the rest of its line
            if (overLong)
                emit refused(QStringLiteral("an over-long message"));
            else if (!client.received.isEmpty())
                emit refused(QStringLiteral("a message without its end"));
            finishOldest();
            continue;
        }
        const QByteArray line = client.received.left(newline);
        finishOldest();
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

    // One timer for the oldest client, whose deadline comes first.
    if (m_clients.empty())
        m_timeout.stop();
    else
        m_timeout.start(static_cast<int>(m_clients.front().deadline.remainingTime()));
    // Below the cap, accepting goes on, unless it waits to be tried again.
    if (m_notifier && !m_acceptRetry.isActive())
        m_notifier->setEnabled(clientCount() < kMaxClients);
}

} // namespace quellor
