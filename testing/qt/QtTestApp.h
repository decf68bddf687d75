#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>

namespace quellor::test {

// The application object that Qt's event loop, D-Bus and multimedia need. One per process,
// made on first use; a widget application on the offscreen platform, so that widget tests may
// share the process.
inline void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quellor_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
template <typename Predicate> bool ProcessEventsUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace quellor::test
