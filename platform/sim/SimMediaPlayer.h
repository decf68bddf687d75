#pragma once

#include "platform/api/MediaPlayer.h"
#include "platform/sim/SimMediaCatalogue.h"
#include "platform/sim/SimRecorder.h"

namespace quellor {

// A media player that plays nothing: it records every call and reports what the catalogue says
// about each file.
class SimMediaPlayer final : public IMediaPlayer {
public:
    SimMediaPlayer(SimRecorder& recorder, SimMediaCatalogue& catalogue);
    ~SimMediaPlayer() override;
    SimMediaPlayer(const SimMediaPlayer&) = delete;
    SimMediaPlayer& operator=(const SimMediaPlayer&) = delete;

    std::shared_ptr<IMedia> newMedia(const std::string& path) override;
    void setCurrentMedia(std::shared_ptr<IMedia> media) override;
    std::shared_ptr<IMedia> currentMedia() const override { return m_current; }
    void play() override;
    void stop() override;
    void setVolume(int volume) override;

private:
    SimRecorder& m_recorder;
    SimMediaCatalogue& m_catalogue;
    std::shared_ptr<IMedia> m_current;
};

} // namespace quellor
