#pragma once

#include <QString>

#include <optional>
#include <string>

namespace quellor {

// The few requests this program makes of systemd-logind over the system bus: a sleep inhibitor
// while an alarm rings, and brightness changes of backlights and LEDs in the user's session.
// Nothing here waits longer than a short timeout, and an absent bus or logind only makes the
// requests fail.
class LogindClient {
public:
    // `busAddress` empty: the system bus. `sessionId` empty: the session in $XDG_SESSION_ID, or
    // the one logind picks for this user ("auto").
    explicit LogindClient(std::string busAddress = {}, std::string sessionId = {});
    ~LogindClient();
    LogindClient(const LogindClient&) = delete;
    LogindClient& operator=(const LogindClient&) = delete;

    // Takes an inhibitor lock. Returns its file descriptor, which holds the lock until it is
    // closed, or -1.
    int inhibit(const QString& what, const QString& who, const QString& why, const QString& mode);

    // Asks the session to set a device's brightness, without waiting for the answer. False when
    // there is no session to ask; the caller then has to do it another way.
    bool setBrightness(const QString& subsystem, const QString& name, unsigned value);

private:
    bool connect();
    // The object path of our session, looked up once; empty when there is none.
    const QString& sessionPath();

    std::string m_busAddress;
    std::string m_sessionId;
    QString m_connectionName;
    std::optional<bool> m_connected;
    std::optional<QString> m_sessionPath;
};

} // namespace quellor
