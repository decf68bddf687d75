#pragma once

#include "platform/api/Device.h"
#include "platform/common/FileShell.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktopNotices.h"
#include "platform/sim/SimLeds.h"
#include "platform/sim/SimLocale.h"
#include "platform/sim/SimMediaCatalogue.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimPower.h"
#include "platform/sim/SimRecorder.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimSoundPlayer.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimVolume.h"

#include <string>

namespace quellor {

// The simulated device of the tests. Without a folder it lives in memory (files it must have,
// such as the startup entry, go to a temporary folder removed with it); with one, its state lies
// in that folder so that several processes share one device: the registry, the clock file, the
// locale file, the notification table, the startup folder, the runtime folder, the sound
// device's volume, the full-on log "power.log" and the log "device.log" of requests to its other
// services.
class SimDevice final : public IDevice {
public:
    SimDevice();                                   // in memory, clock at 0
    explicit SimDevice(const std::string& folder); // rooted in a folder
    ~SimDevice() override;

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    IScreen& screen() override { return m_screen; }
    INotifications& notifications() override { return m_notifications; }
    IShell& shell() override { return m_shell; }
    ISystemPower& systemPower() override { return m_systemPower; }
    std::string runtimeFolder() override;
    ILocale& locale() override { return m_locale; }
    IPower& power() override { return m_power; }
    INotificationLeds& leds() override { return m_leds; }
    IDeviceVolume& volume() override { return m_volume; }
    ISoundPlayer& sounds() override { return m_sounds; }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override;
    IDesktopNotices& desktopNotices() override { return m_notices; }
    std::string description() const override;

    SimClock& simClock() { return m_clock; }
    SqliteRegistry& sqliteRegistry() { return m_registry; }
    SimScreen& simScreen() { return m_screen; }
    SimNotifications& simNotifications() { return m_notifications; }
    SimSystemPower& simSystemPower() { return m_systemPower; }
    SimPower& simPower() { return m_power; }
    SimLeds& simLeds() { return m_leds; }
    SimVolume& simVolume() { return m_volume; }
    SimSoundPlayer& simSounds() { return m_sounds; }
    SimDesktopNotices& simNotices() { return m_notices; }
    SimMediaCatalogue& media() { return m_media; }
    SimRecorder& recorder() { return m_recorder; }
    const std::string& folder() const { return m_folder; }
    SimLocale& simLocale() { return m_locale; }
    FileShell& fileShell() { return m_shell; }

private:
    std::string m_folder;
    std::string m_scratch; // the temporary folder of a device in memory
    SimClock m_clock;
    SqliteRegistry m_registry;
    SimScreen m_screen;
    SimNotifications m_notifications;
    FileShell m_shell;
    SimSystemPower m_systemPower;
    SimLocale m_locale;
    SimRecorder m_recorder;
    SimPower m_power;
    SimLeds m_leds;
    SimVolume m_volume;
    SimSoundPlayer m_sounds;
    SimDesktopNotices m_notices;
    SimMediaCatalogue m_media;
};

} // namespace quellor
