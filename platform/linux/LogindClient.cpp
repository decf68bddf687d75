/*
 * Talks to systemd-logind over a private, named D-Bus connection. connect() opens it lazily and
 * caches the outcome. inhibit() calls the manager's Inhibit and returns a duplicate of the lock's
 * descriptor. setBrightness() looks up the session's object path once through GetSession and then
 * sends SetBrightness to that path without waiting.
 */
#include "platform/linux/LogindClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>

namespace quellor {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
// Long enough for a busy logind, short enough that a hung one does not freeze the alarm.
constexpr int kCallTimeoutMs = 1000;

} // namespace

LogindClient::LogindClient(std::string busAddress, std::string sessionId)
    : m_busAddress(std::move(busAddress)), m_sessionId(std::move(sessionId))
{
    // Qt shares named connections by name, so each client gets its own number to keep its
    // connection apart from other clients'.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("quellor-logind-%1").arg(++counter);
}

LogindClient::~LogindClient()
{
    // This tests whether a connection was attempted, not whether it succeeded.
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool LogindClient::connect()
{
    // Only the first call tries to connect. A failure is remembered and returned from then on.
    if (!m_connected) {
        QDBusConnection bus =
            m_busAddress.empty()
                ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connectionName)
                : QDBusConnection::connectToBus(QString::fromStdString(m_busAddress),
                                                m_connectionName);
        m_connected = bus.isConnected();
    }
    return *m_connected;
}

int LogindClient::inhibit(const QString& what, const QString& who, const QString& why,
                          const QString& mode)
{
    if (!connect())
        return -1;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface, "Inhibit");
    call << what << who << why << mode;
    QDBusMessage reply = QDBusConnection(m_connectionName).call(call, QDBus::Block, kCallTimeoutMs);
    // Inhibit answers with a single file descriptor. An error reply, or a reply of any other
    // shape, gives -1.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return -1;
    // The descriptor is duplicated below with close-on-exec, so programs started later do not keep
    // the lock alive. fcntl's -1 on failure is also this method's failure value.
    auto fd = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
    if (!fd.isValid())
        return -1;
    // The reply owns its descriptor; the lock lasts as long as our copy is open.
    return fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

const QString& LogindClient::sessionPath()
{
    if (!m_sessionPath) {
        // The path is set to empty before trying, so a failed lookup is not repeated and callers
        // see an empty path.
        m_sessionPath = QString();
        if (connect()) {
            // The session id is taken from the constructor's argument first, then from
            // $XDG_SESSION_ID, and otherwise is "auto".
            std::string id = m_sessionId;
            if (id.empty())
                if (const char* env = std::getenv("XDG_SESSION_ID"))
                    id = env;
            if (id.empty())
                id = "auto";
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath,
                                                               kManagerInterface, "GetSession");
            call << QString::fromStdString(id);
            QDBusMessage reply =
                QDBusConnection(m_connectionName).call(call, QDBus::Block, kCallTimeoutMs);
            // GetSession returns the session's object path; any other reply leaves the path empty.
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
                m_sessionPath = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
        }
    }
    return *m_sessionPath;
}

bool LogindClient::setBrightness(const QString& subsystem, const QString& name, unsigned value)
{
    const QString& path = sessionPath();
    if (path.isEmpty())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, kSessionInterface, "SetBrightness");
    // send returns true once the message is queued, not once logind has applied the change.
    call << subsystem << name << value;
    // Sent without waiting: a change of brightness must never hold up the alarm. D-Bus keeps
    // the order of the messages of one connection, so the last request wins.
    return QDBusConnection(m_connectionName).send(call);
}

} // namespace quellor
