#pragma once

#include "platform/api/NotificationLeds.h"

namespace quellor {

// Switches every notification LED, the vibration motor among them, steadily on (1) or off (0).
// The LED count is asked again before every step; a device that cannot tell has none.
void SetVibration(INotificationLeds& leds, int state);

} // namespace quellor
