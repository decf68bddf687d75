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
// reads 0 x 0 and announces nothing.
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
    void follow(QScreen* screen);
    void notify();

    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
    QPointer<QScreen> m_followed;
    std::vector<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_primaryChanged;
};

} // namespace quellor
