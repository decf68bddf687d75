#pragma once

#include "platform/api/Screen.h"

#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include <map>
#include <vector>

namespace quellor {

// The primary screen of the desktop or phone, through Qt. Sizes are Qt's device-independent
// pixels, so a phone with a scale factor of 2 and 720 x 1440 pixels reports 360 x 720. Before
// the program's QGuiApplication exists (the command-line tools never make one) the screen
// reads 0 x 0 and announces nothing; it starts following Qt's screens at the first question or
// listener after the application is made.
class LinuxScreen final : public IScreen {
public:
    LinuxScreen() = default;
    ~LinuxScreen() override;
    LinuxScreen(const LinuxScreen&) = delete;
    LinuxScreen& operator=(const LinuxScreen&) = delete;

    int width() const override;
    int height() const override;
    Rect workArea() const override;
    int addListener(Listener listener) override;
    void removeListener(int id) override;

private:
    void ensureFollowing() const;
    void follow(QScreen* screen) const;
    void notify() const;

    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
    mutable QPointer<QScreen> m_followed;
    mutable std::vector<QMetaObject::Connection> m_connections;
    mutable QMetaObject::Connection m_primaryChanged;
};

} // namespace quellor
