/*
 * A player that plays nothing: it records each call and mirrors its state into the shared
 * catalogue, where tests can read it after the player is destroyed. Construction and destruction
 * keep the catalogue's created and alive counts.
 */
#include "platform/sim/SimMediaPlayer.h"

#include "platform/sim/SimMedia.h"

namespace quellor {

SimMediaPlayer::SimMediaPlayer(SimRecorder& recorder, SimMediaCatalogue& catalogue)
    : m_recorder(recorder), m_catalogue(catalogue)
{
    ++m_catalogue.playersCreated;
    ++m_catalogue.playersAlive;
    m_recorder.record("player created");
}

SimMediaPlayer::~SimMediaPlayer()
{
    --m_catalogue.playersAlive;
    // A released player plays nothing, so playing is cleared. currentPath keeps the last media.
    m_catalogue.playing = false;
    m_recorder.record("player released");
}

std::shared_ptr<IMedia> SimMediaPlayer::newMedia(const std::string& path)
{
    // SimMedia stores its own SimMediaInfo, so changing the catalogue later does not affect items
    // that already exist.
    return std::make_shared<SimMedia>(path, m_catalogue.info(path));
}

void SimMediaPlayer::setCurrentMedia(std::shared_ptr<IMedia> media)
{
    m_current = std::move(media);
    m_catalogue.currentPath = m_current ? m_current->path() : std::string();
    // Switching media stops playback. A null media leaves currentPath empty and records "player
    // media " with nothing after it.
    m_catalogue.playing = false;
    m_recorder.record("player media " + m_catalogue.currentPath);
}

void SimMediaPlayer::play()
{
    // Play with no current media still records the call but leaves playing false.
    m_catalogue.playing = m_current != nullptr;
    m_recorder.record("player play");
}

void SimMediaPlayer::stop()
{
    m_catalogue.playing = false;
    m_recorder.record("player stop");
}

void SimMediaPlayer::setVolume(int volume)
{
    m_catalogue.volume = volume;
    m_recorder.record("player volume " + std::to_string(volume));
}

} // namespace quellor
