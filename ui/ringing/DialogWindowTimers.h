#pragma once

#include "ringing/WindowTimers.h"
#include "ui/framework/Dialog.h"

namespace quellor {

// A window's own timers for the parts of the ringing side that take window timers (the playback
// cycle): their timer messages reach the window's message map like its other timers.
class DialogWindowTimers final : public IWindowTimers {
public:
    explicit DialogWindowTimers(CDialog& window) : m_window(window) {}

    void SetTimer(int id, int periodMs) override { m_window.SetTimer(id, periodMs); }
    void KillTimer(int id) override { m_window.KillTimer(id); }

private:
    CDialog& m_window;
};

} // namespace quellor
