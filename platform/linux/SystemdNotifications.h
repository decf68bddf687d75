#pragma once

#include "platform/api/Notifications.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace quellor {

// Notifications as timers of the systemd user manager. Each time notification is a transient
// timer and service pair, made in one call: the timer fires once at the start instant with an
// accuracy of one second and goes away after it fired; the service runs the program with the
// argument text. An instant less than two seconds ahead, or past, is set as a time to elapse
// from now instead, because the manager drops a calendar timer that has no instant after its
// own now without starting anything. The time-change notification is a timer that fires on
// every change of the system clock or time zone.
//
// Units of this program are named quellor-alarm-N and quellor-timechange-N; timers of other
// programs are listed but never stopped. The description of each of this program's timers
// names its instant and command line, so that one listing of units tells them all. In a batch,
// stops and starts are held back to its end, a stop followed by a start of the same timer is
// left out, and the rest go out together without waiting for each answer in turn.
class SystemdNotifications final : public INotifications {
public:
    // Microseconds since 1970 UTC, the time against which the manager sets its timers.
    using RealtimeClock = std::function<std::int64_t()>;

    // `now` stands in for the system clock in tests.
    explicit SystemdNotifications(const QDBusConnection& bus, RealtimeClock now = {});

    std::vector<NotificationHandle> handles() override;
    std::vector<NotificationHandle> clearableHandles() override;
    std::optional<NotificationInfo> info(NotificationHandle handle) override;
    bool clear(NotificationHandle handle) override;
    std::optional<NotificationHandle> set(const NotificationTrigger& trigger) override;
    std::string problem() override;
    void beginBatch() override;
    void endBatch() override;

    // The systemd version number from its "Version" text ("252.17-1~deb12u1", "v254"), 0 when
    // unknown.
    static int parseVersion(const QString& version);
    // Timers may ask to wake the system from suspend only from this version of the user
    // manager on; earlier ones fail such a timer, which would then never fire.
    static constexpr int kFirstVersionWithUserWakeSystem = 254;
    // A time trigger less than this ahead is set as a time to elapse, not as a calendar time.
    static constexpr std::int64_t kCalendarMarginUsec = 2000000;

private:
    struct Unit {
        QString name;
        QString path;
        QString description;
        QString activeState;
        QString subState;
    };
    struct Start {
        NotificationTrigger trigger;
        NotificationHandle handle = 0; // the number asked for
        std::optional<NotificationHandle> result;
    };

    bool managerReachable();
    int managerVersion();
    QString unitPath(const QString& name);
    // Lists the timers, all or only this program's, in one call.
    std::vector<NotificationHandle> list(bool ownOnly);
    std::optional<NotificationInfo> readInfo(NotificationHandle handle, const Unit& unit);
    NotificationHandle freshHandle();
    // Sends the held-back stops and starts; what each start gave, in order.
    std::vector<std::optional<NotificationHandle>> flush();
    QDBusPendingCall sendStart(const Start& start, bool wakeSystem);
    void startAll(std::vector<Start*> starts, bool wakeSystem);
    void restartRefusedWakes(const std::vector<Start*>& started);

    QDBusConnection m_bus;
    RealtimeClock m_now;
    std::map<NotificationHandle, Unit> m_units;
    std::map<QString, NotificationHandle> m_foreignHandles;
    NotificationHandle m_nextForeignHandle = 0x80000000u;
    int m_version = -1;
    int m_batchDepth = 0;
    // Held back in a batch: the timers to stop, the units to start, and the numbers that both
    // use, which new units must not take.
    std::vector<Unit> m_stops;
    std::vector<Start> m_starts;
    std::set<NotificationHandle> m_reserved;
};

} // namespace quellor
