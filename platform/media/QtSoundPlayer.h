#pragma once

#include "platform/api/SoundPlayer.h"

#include <map>
#include <memory>

class QSoundEffect;

namespace quellor {

// Plays the built-in WAVE sounds embedded in the program (":/sounds/197.wav", ...) with
// QSoundEffect. Each sound is loaded on its first use.
class QtSoundPlayer final : public ISoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    bool playSound(int resourceId) override;

private:
    std::map<int, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace quellor
