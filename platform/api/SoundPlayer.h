#pragma once

namespace quellor {

// Ids of the program's built-in WAVE sounds.
constexpr int kSubstituteSoundId = 197; // plays in place of a sound file that cannot be played
constexpr int kEndSoundId = 198;        // plays when an alarm ends

// Plays the program's built-in sounds, without waiting for them: a new sound stops the one
// still playing.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    // Starts a built-in sound. False when there is no such sound or no sound output.
    virtual bool playSound(int resourceId) = 0;
};

} // namespace quellor
