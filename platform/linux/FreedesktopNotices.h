#pragma once

#include "platform/api/DesktopNotices.h"

#include <QDBusConnection>
#include <QObject>

#include <vector>

namespace quellor {

// Alarm notices through the desktop's notification service (org.freedesktop.Notifications on
// the session bus): critical urgency, no time-out, the two actions "snooze" and "end". Every
// call for them is asynchronous, so a slow or missing service never holds up the ringing
// window; where there is no bus or no service the notices show nothing and nothing is said.
// A notice told (normal urgency, no time-out, no actions) is sent and waited for briefly,
// since the program may end right after it.
class FreedesktopNotices final : public QObject, public IDesktopNotices {
    Q_OBJECT
public:
    explicit FreedesktopNotices(QDBusConnection bus);
    ~FreedesktopNotices() override;

    std::unique_ptr<IAlarmNotice> createNotice(ActionHandler onAction) override;
    void tell(const std::string& summary, const std::string& body) override;

    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    class Notice;
    friend class Notice;

    bool subscribe();

    QDBusConnection m_bus;
    bool m_subscribed = false;
    std::vector<Notice*> m_notices;
};

} // namespace quellor
