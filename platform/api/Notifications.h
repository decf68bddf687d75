#pragma once

#include "platform/api/SystemTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellor {

// When a notification starts its program: at a time, or on an event.
struct NotificationTrigger {
    enum class Type : std::uint32_t { Event = 1, Time = 2 };
    static constexpr std::uint32_t kEventTimeChange = 1;

    Type type = Type::Time;
    std::uint32_t event = 0; // kEventTimeChange for the event trigger
    std::string application; // full path of the program to start
    std::string arguments;   // its command line, passed as one argument
    SystemTime start;        // local broken-down time, for a time trigger
    SystemTime end;
    // The instant of `start`, seconds since 1970 UTC, when the caller knows it: local time is
    // ambiguous in the hour the clocks repeat, the instant never is. 0 when unknown.
    std::int64_t startInstant = 0;
};

using NotificationHandle = std::uint32_t;

struct NotificationInfo {
    NotificationHandle handle = 0;
    NotificationTrigger trigger;
};

// The system's scheduled launches of programs. Handles are valid until the next call of
// handles(); the program keeps none between operations.
class INotifications {
public:
    virtual ~INotifications() = default;

    // Every pending notification, this program's and others'.
    virtual std::vector<NotificationHandle> handles() = 0;
    virtual std::optional<NotificationInfo> info(NotificationHandle handle) = 0;
    virtual bool clear(NotificationHandle handle) = 0;
    // Sets a new notification; nothing when it could not be set.
    virtual std::optional<NotificationHandle> set(const NotificationTrigger& trigger) = 0;

    // A sentence for the user when notifications cannot work at all (no scheduler reachable):
    // alarms then cannot ring while the program is closed. Empty when all is well.
    virtual std::string problem() = 0;
};

} // namespace quellor
