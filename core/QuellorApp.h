#pragma once

#include "core/StartCommand.h"
#include "core/Storage.h"
#include "platform/api/Device.h"

#include <cstdint>
#include <functional>

namespace quellor {

// The application object: owns the settings every window reads when it opens (the language
// offset and the background colour) and runs the start-up.
class CQuellorApp {
public:
    explicit CQuellorApp(IDevice& device);

    int GetLanguageOffset() const { return m_languageOffset; }
    void SetLanguageOffset(int offset) { m_languageOffset = offset; }
    std::uint32_t GetBgColor() const { return m_bgColor; }
    void SetBgColor(std::uint32_t color) { m_bgColor = color; }

    IDevice& device() { return m_device; }
    CStorage& storage() { return m_storage; }
    // What the command line of this start asked for, as StartUp was given it.
    const StartCommand& startCommand() const { return m_startCommand; }

    // Runs the start of a first instance. It first puts back what an alarm that was ringing when
    // the program was killed left changed on the device. Then "reinit" reschedules and ends;
    // otherwise it sets up the settings and the startup entry and runs the main window (through
    // `runMainWindow`) until it closes. Always returns false, as the framework's start hook
    // does, so the program ends after it.
    bool StartUp(const StartCommand& command,
                 const std::function<void(CQuellorApp&)>& runMainWindow);

    // Reschedules all notifications from the stored alarms.
    void rescheduleAll();

    // A window that shows at once asks for this before StartUp: the start's stored effects (the
    // rescheduling of a start by the user, the language written back, the startup entry) then
    // wait until the window calls CompleteStart, or until it closes. Their order is kept.
    void DeferStartEffects() { m_deferStartEffects = true; }
    bool startEffectsPending() const { return m_startEffectsPending; }
    // The start's stored effects, in their order, once; later calls do nothing.
    void CompleteStart();

private:
    IDevice& m_device;
    CStorage m_storage;
    StartCommand m_startCommand;
    int m_languageOffset = 0;
    std::uint32_t m_bgColor = kDefaultBgColor;
    bool m_deferStartEffects = false;
    bool m_startEffectsPending = false;
};

} // namespace quellor
