#include "platform/linux/ScreenSaverPower.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace quellor {

void ScreenSaverPower::requestFullOn()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateUserActivity"));
    // Sent without waiting for an answer and without starting a service for it: a session that
    // does not offer it simply drops the call.
    call.setAutoStartService(false);
    bus.send(call);
}

} // namespace quellor
