#pragma once

#include "platform/api/Device.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimLeds.h"
#include "platform/sim/SimMediaCatalogue.h"
#include "platform/sim/SimPower.h"
#include "platform/sim/SimRecorder.h"
#include "platform/sim/SimSoundPlayer.h"
#include "platform/sim/SimVolume.h"

#include <string>

namespace quellor {

// The simulated device of the tests. Without a folder it lives in memory; with one, its state
// (registry database, clock file, and the log "device.log" of requests to its other services)
// lies in that folder so that several processes share one device.
class SimDevice final : public IDevice {
public:
    SimDevice();                                   // in memory, clock at 0
    explicit SimDevice(const std::string& folder); // rooted in a folder

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    IPower& power() override { return m_power; }
    INotificationLeds& leds() override { return m_leds; }
    IDeviceVolume& volume() override { return m_volume; }
    ISoundPlayer& sounds() override { return m_sounds; }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override;
    std::string description() const override;

    SimClock& simClock() { return m_clock; }
    SqliteRegistry& sqliteRegistry() { return m_registry; }
    SimPower& simPower() { return m_power; }
    SimLeds& simLeds() { return m_leds; }
    SimVolume& simVolume() { return m_volume; }
    SimSoundPlayer& simSounds() { return m_sounds; }
    SimMediaCatalogue& media() { return m_media; }
    SimRecorder& recorder() { return m_recorder; }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    SimClock m_clock;
    SqliteRegistry m_registry;
    SimRecorder m_recorder;
    SimPower m_power;
    SimLeds m_leds;
    SimVolume m_volume;
    SimSoundPlayer m_sounds;
    SimMediaCatalogue m_media;
};

} // namespace quellor
