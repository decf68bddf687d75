#pragma once

#include "platform/api/SystemPower.h"

namespace quellor {

// Full-on on a desktop: tells the session's screen saver that the user is active, which wakes
// the display and starts its idle time over. Sessions without that service ignore it.
class ScreenSaverPower final : public ISystemPower {
public:
    void requestFullOn() override;
};

} // namespace quellor
