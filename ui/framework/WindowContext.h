#pragma once

#include "core/QuellorApp.h"
#include "platform/api/Device.h"
#include "resources/format/ResourceSet.h"

#include <cstdint>
#include <vector>

namespace quellor {

class CDialog;
class IModalRunner;
class ITimerDriver;

// What every window of the program needs from around it: the application object (with the two
// settings every window reads when it opens, the language offset of its texts and the
// background colour) and its device (clock, registry, screen, ...), the timer driver and the
// modal runner (real ones in the program, manual and scripted ones in tests), and the
// resources. The entry point makes one and hands it to each window it creates.
//
// The context also tells the open windows of every change of the screen: each gets its size
// message.
class WindowContext {
public:
    WindowContext(CQuellorApp& app, ITimerDriver& timers, IModalRunner& modal,
                  const ResourceSet& resources = BuiltInResources());
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    CQuellorApp& app() const { return m_app; }
    IDevice& device() const { return m_app.device(); }
    IScreen& screen() const { return m_app.device().screen(); }
    ITimerDriver& timers() const { return m_timers; }
    IModalRunner& modal() const { return m_modal; }
    const ResourceSet& resources() const { return m_resources; }

    // The string-id offset of the user-interface language: 0 English, 1000 German, ...
    int languageOffset() const { return m_app.GetLanguageOffset(); }
    // A colour value of the platform: red in the low byte, then green, then blue.
    std::uint32_t bgColor() const { return m_app.GetBgColor(); }

    // The dialogs call these when their window is made and destroyed.
    void registerWindow(CDialog* window);
    void unregisterWindow(CDialog* window);
    const std::vector<CDialog*>& windows() const { return m_windows; }

private:
    void screenChanged();

    CQuellorApp& m_app;
    ITimerDriver& m_timers;
    IModalRunner& m_modal;
    const ResourceSet& m_resources;
    std::vector<CDialog*> m_windows;
    int m_screenListener = 0;
};

} // namespace quellor
