#pragma once

#include "platform/api/Device.h"
#include "resources/ResourceSet.h"

#include <cstdint>
#include <vector>

namespace quellor {

class CDialog;
class ModalRunner;
class TimerDriver;

// What every window of the program needs from around it: the device (clock, registry, screen,
// ...), the timer driver and the modal runner (real ones in the program, manual and scripted
// ones in tests), the resources, and the two settings every window reads when it opens, the
// language offset of its texts and the background colour. The application object owns one and
// hands it to each window it creates.
//
// The context also tells the open windows of every change of the screen: each gets its size
// message.
class WindowContext {
public:
    // The default background colour: red 140, green 170, blue 230.
    static constexpr std::uint32_t kDefaultBgColor = 15116940;

    WindowContext(IDevice& device, TimerDriver& timers, ModalRunner& modal,
                  const ResourceSet& resources = BuiltInResources());
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    IDevice& device() const { return m_device; }
    IScreen& screen() const { return m_device.screen(); }
    TimerDriver& timers() const { return m_timers; }
    ModalRunner& modal() const { return m_modal; }
    const ResourceSet& resources() const { return m_resources; }

    // The string-id offset of the user-interface language: 0 English, 1000 German, ...
    int languageOffset() const { return m_languageOffset; }
    void setLanguageOffset(int offset) { m_languageOffset = offset; }
    // A colour value of the platform: red in the low byte, then green, then blue.
    std::uint32_t bgColor() const { return m_bgColor; }
    void setBgColor(std::uint32_t colour) { m_bgColor = colour; }

    // The dialogs call these when their window is made and destroyed.
    void registerWindow(CDialog* window);
    void unregisterWindow(CDialog* window);
    const std::vector<CDialog*>& windows() const { return m_windows; }

private:
    void screenChanged();

    IDevice& m_device;
    TimerDriver& m_timers;
    ModalRunner& m_modal;
    const ResourceSet& m_resources;
    int m_languageOffset = 0;
    std::uint32_t m_bgColor = kDefaultBgColor;
    std::vector<CDialog*> m_windows;
    int m_screenListener = 0;
};

} // namespace quellor
