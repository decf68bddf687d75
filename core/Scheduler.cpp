#include "core/Scheduler.h"

#include "core/Occurrence.h"

#include <cctype>

namespace quellor {

bool IsOwnNotification(const NotificationInfo& info)
{
    std::string upper = info.trigger.application;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return !info.trigger.application.empty() && upper.find("QUELLOR") != std::string::npos;
}

void Reschedule(CStorage& storage, INotifications& notifications, const IClock& clock,
                const std::string& executablePath)
{
    // One batch: the platform may apply it all at once, and keep as they are the notifications
    // that this clears and sets again unchanged.
    NotificationBatch batch(notifications);
    // A reschedule follows a change of the clock or the time zone: take the zone as it is now.
    FollowTimeZone();
    for (NotificationHandle handle : notifications.clearableHandles()) {
        auto info = notifications.info(handle);
        if (info && IsOwnNotification(*info))
            notifications.clear(handle);
    }

    NotificationTrigger timeChange;
    timeChange.type = NotificationTrigger::Type::Event;
    timeChange.event = NotificationTrigger::kEventTimeChange;
    timeChange.application = executablePath;
    timeChange.arguments = std::string(kReinitArgument);
    notifications.set(timeChange);

    const TimePoint now = clock.now();
    for (const std::string& name : storage.EnumerateAlarmKeys()) {
        if (storage.ReadAlarmInt(name, "activated", 0) == 0)
            continue;
        // A key that names no alarm (no time of day, or not named as its alarm would be) is
        // no alarm of the list and gets no notification.
        auto parts = ParseAlarmKeyName(name);
        if (!parts)
            continue;
        Occurrence next =
            NextOccurrence(parts->secondsOfDay, parts->weekDays, now, OccurrenceRule::Scheduling);
        NotificationTrigger trigger;
        trigger.type = NotificationTrigger::Type::Time;
        trigger.application = executablePath;
        trigger.arguments = name;
        trigger.start = next.start;
        trigger.end = next.start;
        trigger.startInstant = next.when;
        notifications.set(trigger);
    }
}

bool InstallStartupShortcut(IShell& shell)
{
    std::string path = shell.startupFolder();
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += kStartupShortcutName;
    shell.deleteFile(path);
    return shell.createShortcut(path, shell.executablePath(), {std::string(kReinitArgument)});
}

} // namespace quellor
