#pragma once

#include "platform/api/DeviceVolume.h"
#include "platform/api/MediaPlayer.h"
#include "platform/api/SoundPlayer.h"

#include <memory>

namespace quellor {

// The parts of a device that make sound: the output's volume, the built-in sounds and the media
// player. On this computer they come from a module of their own, loaded the first time one of
// them is needed, so that neither the command-line tools nor the main window wait for the sound
// libraries to be linked.
class IMediaServices {
public:
    virtual ~IMediaServices() = default;

    virtual IDeviceVolume& volume() = 0;
    virtual ISoundPlayer& sounds() = 0;
    // Null where there is no player: no application object, or no multimedia backend.
    virtual std::unique_ptr<IMediaPlayer> createMediaPlayer() = 0;
};

// The module's one exported function. It returns a new object, which the caller owns, or null
// when `build` is not the build the module was made by: a module installed over the running
// program's by an upgrade could disagree with it about these interfaces.
inline constexpr char kMediaServicesEntry[] = "quellor_media_services";
using MediaServicesEntry = IMediaServices* (*)(const char* build);

} // namespace quellor
