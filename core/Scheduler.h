#pragma once

#include "core/Storage.h"
#include "platform/api/Clock.h"
#include "platform/api/Notifications.h"
#include "platform/api/Shell.h"

#include <string>

namespace quellor {

// The argument of the notification that starts the program after a change of the system time,
// and of the session start.
inline constexpr std::string_view kReinitArgument = "reinit";
inline constexpr std::string_view kStartupShortcutName = "Quellor.desktop";

// Clears every notification of this program and sets them up again from the stored alarms: one
// that starts the program with "reinit" when the system time changes, and one per activated
// alarm at its next occurrence with the alarm's key name as the command line. Reads only what
// is stored, so callers store their changes first. Failures of single notifications are
// ignored. The whole is one batch of the notification service.
void Reschedule(CStorage& storage, INotifications& notifications, const IClock& clock,
                const std::string& executablePath);

// Replaces the session-start entry that runs "<executable> reinit".
bool InstallStartupShortcut(IShell& shell);

// Whether a notification belongs to this program: its application path, upper-cased, names it.
bool IsOwnNotification(const NotificationInfo& info);

} // namespace quellor
