#pragma once

#include "platform/api/Notifications.h"

#include <QDBusConnection>
#include <QString>

#include <map>

namespace quellor {

// Notifications as timers of the systemd user manager. Each time notification is a transient
// timer and service pair, made in one call: the timer fires once at the start instant with an
// accuracy of one second and goes away after it fired; the service runs the program with the
// argument text. The time-change notification is a timer that fires on every change of the
// system clock or time zone. Units of this program are named quellor-alarm-N and
// quellor-timechange-N; timers of other programs are listed but never stopped.
class SystemdNotifications final : public INotifications {
public:
    explicit SystemdNotifications(const QDBusConnection& bus);

    std::vector<NotificationHandle> handles() override;
    std::optional<NotificationInfo> info(NotificationHandle handle) override;
    bool clear(NotificationHandle handle) override;
    std::optional<NotificationHandle> set(const NotificationTrigger& trigger) override;
    std::string problem() override;

    // The systemd version number from its "Version" text ("252.17-1~deb12u1", "v254"), 0 when
    // unknown.
    static int parseVersion(const QString& version);
    // Timers may ask to wake the system from suspend only from this version of the user
    // manager on; earlier ones fail such a timer, which would then never fire.
    static constexpr int kFirstVersionWithUserWakeSystem = 254;

private:
    struct Unit {
        QString name;
        QString path;
    };

    bool managerReachable();
    int managerVersion();
    QString unitPath(const QString& name);
    std::optional<NotificationHandle> start(const NotificationTrigger& trigger, bool wakeSystem);

    QDBusConnection m_bus;
    std::map<NotificationHandle, Unit> m_units;
    std::map<QString, NotificationHandle> m_foreignHandles;
    NotificationHandle m_nextForeignHandle = 0x80000000u;
    int m_version = -1;
};

} // namespace quellor
