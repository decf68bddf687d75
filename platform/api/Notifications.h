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
    // The pending notifications that this program may clear: all of them by default; only its
    // own where the platform keeps other programs' entries out of its reach.
    virtual std::vector<NotificationHandle> clearableHandles() { return handles(); }
    virtual std::optional<NotificationInfo> info(NotificationHandle handle) = 0;
    virtual bool clear(NotificationHandle handle) = 0;
    // Sets a new notification; nothing when it could not be set.
    virtual std::optional<NotificationHandle> set(const NotificationTrigger& trigger) = 0;

    // The calls between beginBatch() and the matching endBatch() make one change. The platform
    // may hold clears and sets back until the end, show the change to other processes all at
    // once, and keep as it is a notification that is cleared and then set again unchanged.
    // Inside a batch, clear() and set() answer what they expect to happen; a failure that shows
    // only at the end is ignored like any other. Batches may nest; the outermost one counts.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // A sentence for the user when notifications cannot work at all (no scheduler reachable):
    // alarms then cannot ring while the program is closed. Empty when all is well.
    virtual std::string problem() = 0;
};

// Holds a batch of notification calls open for as long as it lives.
class NotificationBatch {
public:
    explicit NotificationBatch(INotifications& notifications) : m_notifications(notifications)
    {
        m_notifications.beginBatch();
    }
    ~NotificationBatch() { m_notifications.endBatch(); }
    NotificationBatch(const NotificationBatch&) = delete;
    NotificationBatch& operator=(const NotificationBatch&) = delete;

private:
    INotifications& m_notifications;
};

} // namespace quellor
