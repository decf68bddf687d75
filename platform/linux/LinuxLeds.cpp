#include "platform/linux/LinuxLeds.h"

#include "platform/linux/LinuxBrightness.h"

namespace quellor {

namespace {

const std::string kLedClass = "leds";

// The trigger file lists every trigger with the active one in brackets, "[none]" when software
// drives the LED. A missing file means no trigger support, which is just as free.
bool drivenByTrigger(const std::optional<std::string>& triggers)
{
    if (!triggers)
        return false;
    std::size_t open = triggers->find('[');
    if (open == std::string::npos)
        return false;
    std::size_t close = triggers->find(']', open);
    return triggers->substr(open + 1, close == std::string::npos ? close : close - open - 1) !=
           "none";
}

} // namespace

std::optional<std::vector<std::string>> LinuxLeds::notificationLeds() const
{
    std::optional<std::vector<std::string>> all = m_brightness.devices(kLedClass);
    if (!all)
        return std::nullopt;
    std::vector<std::string> free;
    for (const std::string& name : *all)
        if (!drivenByTrigger(m_brightness.attribute(kLedClass, name, "trigger")))
            free.push_back(name);
    return free;
}

std::optional<int> LinuxLeds::count()
{
    std::optional<std::vector<std::string>> leds = notificationLeds();
    if (!leds)
        return std::nullopt;
    return static_cast<int>(leds->size());
}

bool LinuxLeds::setDevice(const LedSettings& settings)
{
    std::optional<std::vector<std::string>> leds = notificationLeds();
    if (!leds || settings.ledNum < 0 || settings.ledNum >= static_cast<int>(leds->size()))
        return false;
    const std::string& name = (*leds)[static_cast<std::size_t>(settings.ledNum)];
    unsigned value = 0;
    if (settings.offOnBlink != 0) {
        // Blinking needs a period, which the program never gives: any other state is on.
        value = m_brightness.maxBrightness(kLedClass, name).value_or(1);
    }
    return m_brightness.setBrightness(kLedClass, name, value);
}

} // namespace quellor
