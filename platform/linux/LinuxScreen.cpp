/*
 * Reports the primary screen's geometry from Qt and tells listeners when it changes. The first
 * query or listener after a QGuiApplication exists connects to primaryScreenChanged, and follow()
 * moves the geometry connections to whichever screen is primary. Every connection's lambda
 * captures this, so the destructor cuts them all.
 */
#include "platform/linux/LinuxScreen.h"

#include <QGuiApplication>

namespace quellor {

namespace {

QScreen* Primary()
{
    // A plain QCoreApplication has no screens, so primaryScreen is asked only of a
    // QGuiApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

} // namespace

LinuxScreen::~LinuxScreen()
{
    for (auto& connection : m_connections)
        QObject::disconnect(connection);
    QObject::disconnect(m_primaryChanged);
}

int LinuxScreen::width() const
{
    ensureFollowing();
    QScreen* screen = Primary();
    return screen ? screen->geometry().width() : 0;
}

int LinuxScreen::height() const
{
    ensureFollowing();
    QScreen* screen = Primary();
    return screen ? screen->geometry().height() : 0;
}

IScreen::Rect LinuxScreen::workArea() const
{
    ensureFollowing();
    QScreen* screen = Primary();
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

int LinuxScreen::addListener(Listener listener)
{
    int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    ensureFollowing();
    return id;
}

void LinuxScreen::ensureFollowing() const
{
    // A valid connection means following has begun. Without an application nothing is connected,
    // and the next call tries again.
    if (m_primaryChanged)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    m_primaryChanged =
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, [this](QScreen* screen) {
            follow(screen);
            notify();
        });
    follow(Primary());
}

void LinuxScreen::removeListener(int id)
{
    m_listeners.erase(id);
}

void LinuxScreen::follow(QScreen* screen) const
{
    // The previous screen's signals are cut, so a screen that stopped being primary no longer
    // triggers notify.
    for (auto& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_followed = screen;
    if (!screen)
        return;
    m_connections.push_back(
        QObject::connect(screen, &QScreen::geometryChanged, [this] { notify(); }));
    m_connections.push_back(
        QObject::connect(screen, &QScreen::availableGeometryChanged, [this] { notify(); }));
}

void LinuxScreen::notify() const
{
    // Iterating over a copy lets a listener add or remove listeners. Listeners removed meanwhile
    // are skipped, and listeners added meanwhile wait for the next change.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) {
        if (m_listeners.count(id))
            listener();
    }
}

} // namespace quellor
