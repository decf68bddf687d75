#pragma once

#include "platform/api/DeviceVolume.h"
#include "platform/sim/SimRecorder.h"

#include <string>

namespace quellor {

// A simulated sound device's volume word and mute switch: full volume on both channels and not
// muted at first. Rooted in a folder, it keeps both in the file "volume" there ("0xFFFFFFFF 0"),
// so that what one process forced another one sees.
class SimVolume final : public IDeviceVolume {
public:
    explicit SimVolume(SimRecorder& recorder, std::string file = {})
        : m_recorder(recorder), m_file(std::move(file))
    {}

    std::optional<std::uint32_t> waveOutVolume() override;
    bool setWaveOutVolume(std::uint32_t volume) override;
    std::optional<bool> muted() override;
    bool setMuted(bool muted) override;

    std::uint32_t word() const;
    void setWord(std::uint32_t word);
    bool isMuted() const;
    void setMute(bool muted);
    // A device without sound output: every call fails.
    void setAvailable(bool available) { m_available = available; }

private:
    void load() const;
    void store() const;

    SimRecorder& m_recorder;
    std::string m_file;
    mutable std::uint32_t m_word = 0xFFFFFFFF;
    mutable bool m_muted = false;
    bool m_available = true;
};

} // namespace quellor
