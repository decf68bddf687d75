#pragma once

#include "platform/api/NotificationLeds.h"

#include <string>
#include <vector>

namespace quellor {

class LinuxBrightness;

// The notification LEDs are the LED class devices that no kernel trigger drives: an LED that
// shows caps lock, disk or network activity belongs to its trigger and is left alone. They are
// numbered in name order. On is full brightness, off is 0.
class LinuxLeds final : public INotificationLeds {
public:
    explicit LinuxLeds(LinuxBrightness& brightness) : m_brightness(brightness) {}

    std::optional<int> count() override;
    bool setDevice(const LedSettings& settings) override;

    // The LEDs counted, in order; nothing when the LED class cannot be read.
    std::optional<std::vector<std::string>> notificationLeds() const;

private:
    LinuxBrightness& m_brightness;
};

} // namespace quellor
