#pragma once

#include "platform/api/Clock.h"

namespace quellor {

// The system's real-time clock.
class LinuxClock final : public IClock {
public:
    std::int64_t now() const override;
    std::int64_t nowMilliseconds() const override;
    std::uint32_t tickCount() const override;
};

} // namespace quellor
