#pragma once

#include "platform/api/Clock.h"
#include "platform/api/DesktopNotices.h"
#include "platform/api/DeviceVolume.h"
#include "platform/api/Locale.h"
#include "platform/api/MediaPlayer.h"
#include "platform/api/NotificationLeds.h"
#include "platform/api/Notifications.h"
#include "platform/api/Power.h"
#include "platform/api/Registry.h"
#include "platform/api/Screen.h"
#include "platform/api/Shell.h"
#include "platform/api/SoundPlayer.h"
#include "platform/api/SystemPower.h"

#include <memory>
#include <string>

namespace quellor {

// Hands the device services to the rest of the program. The entry point builds one device (the
// Linux one, or the simulated one in tests) and passes it, or the services it needs, down.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual IClock& clock() = 0;
    virtual IRegistry& registry() = 0;
    virtual IScreen& screen() = 0;
    virtual INotifications& notifications() = 0;
    virtual IShell& shell() = 0;
    virtual ISystemPower& systemPower() = 0;

    // A folder private to this user for the files of the running program (instance lock and
    // socket); created when asked for.
    virtual std::string runtimeFolder() = 0;
    virtual ILocale& locale() = 0;

    // Power manager: forced device power (the backlight) and its named events.
    virtual IPower& power() = 0;
    // Notification LEDs, which include the vibration motor.
    virtual INotificationLeds& leds() = 0;
    // The sound device's volume.
    virtual IDeviceVolume& volume() = 0;
    // The program's built-in sounds.
    virtual ISoundPlayer& sounds() = 0;
    // A new media player, or null when none can be made.
    virtual std::unique_ptr<IMediaPlayer> createMediaPlayer() = 0;
    // Makes ready what sound needs (volume, sounds, player), so that the first alarm does not
    // wait for it. A long-running window calls it once it is on the screen.
    virtual void prepareSound() {}
    // The desktop's notification service, for the notice of a ringing alarm.
    virtual IDesktopNotices& desktopNotices() = 0;

    // One line for people: which device this is and where it keeps its state.
    virtual std::string description() const = 0;
};

} // namespace quellor
