#pragma once

namespace quellor {

// The system's power state as a whole.
class ISystemPower {
public:
    virtual ~ISystemPower() = default;

    // Asks for the full-on state: the display on and the idle timers started over, as if the
    // user had just touched the device. Failures are ignored by the callers.
    virtual void requestFullOn() = 0;
};

} // namespace quellor
