#pragma once

#include "platform/api/DeviceVolume.h"

#include <optional>
#include <string>
#include <vector>

namespace quellor {

// The volume word on the default sink of the PulseAudio (or PipeWire) server. The low 16 bits
// map onto the sink's 0 to 100 %; the high 16 bits are ignored when setting and 0 when reading.
// Reads remember the sink's exact channel volumes, so that setting a word one of the recent reads
// returned puts the sink back exactly, balance and all, even where the word alone could not say
// it.
//
// Each call opens its own short connection and gives up after a short deadline, so a missing or
// hung sound server costs at most that and never holds up the alarm for long.
class PulseVolume final : public IDeviceVolume {
public:
    // `server` empty: the server libpulse finds by itself ($PULSE_SERVER, the user's runtime
    // folder, ...). It is never started on demand.
    explicit PulseVolume(std::string server = {}) : m_server(std::move(server)) {}

    std::optional<std::uint32_t> waveOutVolume() override;
    bool setWaveOutVolume(std::uint32_t volume) override;
    std::optional<bool> muted() override;
    bool setMuted(bool muted) override;

    // The mapping between the 16-bit level and PulseAudio's volume (0x10000 is 100 %). Every
    // level survives the way there and back.
    static std::uint32_t levelToPulse(std::uint16_t level);
    static std::uint16_t pulseToLevel(std::uint32_t volume);

private:
    struct Snapshot {
        std::string sink;
        std::vector<std::uint32_t> channels;
        std::uint32_t word = 0;
    };

    static constexpr std::size_t kRememberedReads = 8;

    std::string m_server;
    std::vector<Snapshot> m_reads; // oldest first
};

} // namespace quellor
