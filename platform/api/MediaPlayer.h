#pragma once

#include <memory>
#include <string>

namespace quellor {

// One media item made from a file path.
class IMedia {
public:
    enum class Status {
        Pending,    // not looked at yet, or still loading
        Playable,   // the player found sound in it
        Unplayable, // missing, unreadable, corrupt, not audio, or over without any sound
    };

    virtual ~IMedia() = default;

    virtual std::string path() const = 0;
    // Length in seconds; 0 until it is known.
    virtual double duration() const = 0;
    virtual Status status() const = 0;
};

// A media player shaped like the one the ringing window was written for: make a media item from
// a path, make it the current one, play and stop, and a volume from 0 to 100.
class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;

    virtual std::shared_ptr<IMedia> newMedia(const std::string& path) = 0;
    virtual void setCurrentMedia(std::shared_ptr<IMedia> media) = 0;
    virtual std::shared_ptr<IMedia> currentMedia() const = 0;

    virtual void play() = 0;
    virtual void stop() = 0;

    // 0 silent to 100 full, on a scale that sounds even to the ear.
    virtual void setVolume(int volume) = 0;
};

} // namespace quellor
