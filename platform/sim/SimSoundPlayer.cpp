/*
 * Records every sound request, but only the substitute and end sound ids count as played and
 * return true.
 */
#include "platform/sim/SimSoundPlayer.h"

namespace quellor {

bool SimSoundPlayer::playSound(int resourceId)
{
    m_recorder.record("sound " + std::to_string(resourceId));
    if (resourceId != kSubstituteSoundId && resourceId != kEndSoundId)
        return false;
    m_played.push_back(resourceId);
    return true;
}

} // namespace quellor
