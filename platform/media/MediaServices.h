#pragma once

#include "platform/api/MediaServices.h"
#include "platform/media/PulseVolume.h"
#include "platform/media/QtSoundPlayer.h"

namespace quellor {

// This computer's sound: the default sink of the sound server for the volume, Qt Multimedia for
// the built-in sounds and the player.
class MediaServices final : public IMediaServices {
public:
    MediaServices();

    IDeviceVolume& volume() override { return m_volume; }
    ISoundPlayer& sounds() override { return m_sounds; }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override;

private:
    PulseVolume m_volume;
    QtSoundPlayer m_sounds;
};

} // namespace quellor
