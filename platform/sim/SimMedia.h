#pragma once

#include "platform/api/MediaPlayer.h"
#include "platform/sim/SimMediaCatalogue.h"

namespace quellor {

// A simulated media item: it loads for a number of status checks, then is playable with its
// duration or unplayable, as its catalogue entry says.
class SimMedia final : public IMedia {
public:
    SimMedia(std::string path, SimMediaInfo info) : m_path(std::move(path)), m_info(info) {}

    std::string path() const override { return m_path; }
    double duration() const override;
    Status status() const override;

private:
    bool loaded() const { return m_checks > m_info.loadChecks; }

    std::string m_path;
    SimMediaInfo m_info;
    mutable int m_checks = 0;
};

} // namespace quellor
