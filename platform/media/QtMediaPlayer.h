#pragma once

#include "platform/api/MediaPlayer.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace quellor {

class QtMedia;

// The media player on Qt Multimedia with its GStreamer backend. Loading, duration and errors
// arrive through the Qt event loop; the current media item shows them. A file that cannot be
// opened, is not audio, is damaged, or ends without ever having had a length is reported as
// unplayable, so that the caller can move on instead of waiting in silence.
class QtMediaPlayer final : public QObject, public IMediaPlayer {
    Q_OBJECT
public:
    QtMediaPlayer();
    ~QtMediaPlayer() override;

    // False when Qt has no working multimedia backend.
    bool isAvailable() const;

    std::shared_ptr<IMedia> newMedia(const std::string& path) override;
    void setCurrentMedia(std::shared_ptr<IMedia> media) override;
    std::shared_ptr<IMedia> currentMedia() const override;
    void play() override;
    void stop() override;
    void setVolume(int volume) override;

    // The linear gain that a volume of 0 to 100 gives.
    static float gainForVolume(int volume);

private:
    void markUnplayable();

    QMediaPlayer* m_player;
    QAudioOutput* m_output;
    std::shared_ptr<QtMedia> m_current;
};

} // namespace quellor
