#pragma once

#include <cstdint>
#include <optional>

namespace quellor {

// The wave-out volume of the sound device: one 32-bit word, the low 16 bits the left channel's
// level and the high 16 bits the right channel's, 0 silent and 0xFFFF full.
class IDeviceVolume {
public:
    virtual ~IDeviceVolume() = default;

    // The current volume word, or nothing when the sound device cannot be reached.
    virtual std::optional<std::uint32_t> waveOutVolume() = 0;

    // Sets the volume word. A word read from waveOutVolume() puts the device back exactly as it
    // was at that read. False when the sound device cannot be reached.
    virtual bool setWaveOutVolume(std::uint32_t volume) = 0;

    // Whether the sound device is muted, or nothing when it cannot be reached. A muted device
    // plays nothing at any volume.
    virtual std::optional<bool> muted() = 0;
    virtual bool setMuted(bool muted) = 0;
};

} // namespace quellor
