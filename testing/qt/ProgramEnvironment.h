#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace quellor::test {

// The environment for a process of the real program that a test starts: the test's own, less
// everything through which the caller's session would steer the program: a display (DISPLAY,
// WAYLAND_DISPLAY, WAYLAND_SOCKET), Qt's platform and settings (QT_*), and the simulated device
// (QUELLOR_*). The test then adds what it means the program to see, so that a test passes or
// fails alike whatever session it is started from.
inline QProcessEnvironment ProgramEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList display{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                              QStringLiteral("WAYLAND_SOCKET")};
    for (const QString& name : environment.keys())
        if (display.contains(name) || name.startsWith(QLatin1String("QT_")) ||
            name.startsWith(QLatin1String("QUELLOR_")))
            environment.remove(name);
    return environment;
}

} // namespace quellor::test
