/*
 * Presents a device whose sound is real while every other service forwards to an owned SimDevice:
 * volume goes through a PulseVolume bound to a given server, effects through a QtSoundPlayer, and
 * media through a fresh QtMediaPlayer per request.
 */
#pragma once

#include "platform/media/PulseVolume.h"
#include "platform/media/QtMediaPlayer.h"
#include "platform/media/QtSoundPlayer.h"
#include "platform/sim/SimDevice.h"

namespace quellor::test {

// The simulated device with real sound: Qt's player and sound effects and the volume of the
// default sink of a given PulseAudio server. Everything else is simulated.
class RealSoundDevice final : public IDevice {
public:
    // The server string reaches only the volume; the sound player is built without it.
    explicit RealSoundDevice(const std::string& pulseServer) : m_volume(pulseServer) {}

    IClock& clock() override { return m_sim.clock(); }
    IRegistry& registry() override { return m_sim.registry(); }
    IScreen& screen() override { return m_sim.screen(); }
    INotifications& notifications() override { return m_sim.notifications(); }
    IShell& shell() override { return m_sim.shell(); }
    ISystemPower& systemPower() override { return m_sim.systemPower(); }
    std::string runtimeFolder() override { return m_sim.runtimeFolder(); }
    ILocale& locale() override { return m_sim.locale(); }
    IPower& power() override { return m_sim.power(); }
    INotificationLeds& leds() override { return m_sim.leds(); }
    IDeviceVolume& volume() override { return m_volume; }
    ISoundPlayer& sounds() override { return m_sounds; }
    // Each call returns a new player owned by the caller; the device keeps none.
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override
    {
        return std::make_unique<QtMediaPlayer>();
    }
    IDesktopNotices& desktopNotices() override { return m_sim.desktopNotices(); }
    std::string description() const override { return "simulated device with real sound"; }

    // Lets tests drive the simulated services directly, behind the forwarding methods.
    SimDevice& sim() { return m_sim; }

private:
    SimDevice m_sim;
    PulseVolume m_volume;
    QtSoundPlayer m_sounds;
};

} // namespace quellor::test
