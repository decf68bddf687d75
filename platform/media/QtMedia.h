#pragma once

#include "platform/api/MediaPlayer.h"

namespace quellor {

// A media item of the Qt player. The player fills in its duration and status while it is the
// current item; until then it is pending with duration 0.
class QtMedia final : public IMedia {
public:
    explicit QtMedia(std::string path) : m_path(std::move(path)) {}

    std::string path() const override { return m_path; }
    double duration() const override { return m_duration; }
    Status status() const override { return m_status; }

    void setDuration(double seconds) { m_duration = seconds; }
    void setStatus(Status status) { m_status = status; }

private:
    std::string m_path;
    double m_duration = 0.0;
    Status m_status = Status::Pending;
};

} // namespace quellor
