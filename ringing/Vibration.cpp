/*
 * Sets each notification LED to one steady state, reading the count again on every step so that an
 * unknown or smaller count ends the loop.
 */
#include "ringing/Vibration.h"

namespace quellor {

void SetVibration(INotificationLeds& leds, int state)
{
    for (int i = 0;; ++i) {
        std::optional<int> count = leds.count();
        if (!count || i >= *count)
            break;
        LedSettings settings;
        settings.ledNum = i;
        settings.offOnBlink = state;
        leds.setDevice(settings);
    }
}

} // namespace quellor
