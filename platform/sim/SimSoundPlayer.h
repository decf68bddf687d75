/*
 * Declares the simulated sound player. It keeps the accepted resource ids in order in m_played,
 * apart from the recorder's lines, and clear() empties only that list.
 */
#pragma once

#include "platform/api/SoundPlayer.h"
#include "platform/sim/SimRecorder.h"

#include <vector>

namespace quellor {

// Records the built-in sounds the program plays.
class SimSoundPlayer final : public ISoundPlayer {
public:
    explicit SimSoundPlayer(SimRecorder& recorder) : m_recorder(recorder) {}

    bool playSound(int resourceId) override;

    const std::vector<int>& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    SimRecorder& m_recorder;
    std::vector<int> m_played;
};

} // namespace quellor
