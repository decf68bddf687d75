#pragma once

#include "platform/api/DeviceVolume.h"
#include "platform/sim/SimRecorder.h"

namespace quellor {

// A simulated sound device's volume word, full volume on both channels at first.
class SimVolume final : public IDeviceVolume {
public:
    explicit SimVolume(SimRecorder& recorder) : m_recorder(recorder) {}

    std::optional<std::uint32_t> waveOutVolume() override;
    bool setWaveOutVolume(std::uint32_t volume) override;

    std::uint32_t word() const { return m_word; }
    void setWord(std::uint32_t word) { m_word = word; }
    // A device without sound output: every call fails.
    void setAvailable(bool available) { m_available = available; }

private:
    SimRecorder& m_recorder;
    std::uint32_t m_word = 0xFFFFFFFF;
    bool m_available = true;
};

} // namespace quellor
