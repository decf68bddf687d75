#pragma once

#include <optional>

namespace quellor {

// What one notification LED is told to do. Times are in microseconds, as the LED driver of the
// handheld platform counts them; the program only ever asks for steady on or off, with 0 for
// all of them.
struct LedSettings {
    int ledNum = 0;
    int offOnBlink = 0; // 0 off, 1 on, 2 blink
    long totalCycleTime = 0;
    long onTime = 0;
    long offTime = 0;
    int metaCycleOn = 0;
    int metaCycleOff = 0;
};

// The device's notification LEDs, which include the vibration motor.
class INotificationLeds {
public:
    virtual ~INotificationLeds() = default;

    // How many LEDs there are, or nothing when the driver cannot say.
    virtual std::optional<int> count() = 0;

    // Switches one LED. False when it does not exist or cannot be set.
    virtual bool setDevice(const LedSettings& settings) = 0;
};

} // namespace quellor
