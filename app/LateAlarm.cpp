/*
 * Finds a stored alarm whose scheduled start came too late and ends it without ringing.
 * FindLateAlarm loads the alarm by key and returns it only when CheckDue reports it missed.
 * EndLateAlarm logs it, tells the user through TellMissedAlarm and then does the same bookkeeping
 * as after ringing.
 */
#include "app/LateAlarm.h"

#include "app/HeadlessRinging.h"
#include "core/MissedAlarm.h"
#include "core/QuellorApp.h"

#include <QLoggingCategory>

#include <stdexcept>
#include <string>

namespace quellor {

namespace {

Q_LOGGING_CATEGORY(lcLate, "quellor.ringing")

} // namespace

std::optional<LateAlarm> FindLateAlarm(CQuellorApp& app, int keyNumber)
{
    const std::string key = std::to_string(keyNumber);
    std::unique_ptr<CAlarm> found;
    // Only the first stored alarm with the key is kept, as in HeadlessRinging::ring.
    app.storage().LoadAlarms([&](std::unique_ptr<CAlarm> alarm) {
        if (!found && alarm->GetKeyName() == key)
            found = std::move(alarm);
    });
    if (!found)
        return std::nullopt;
    const DueCheck due = CheckDue(*found, app.device().clock().now());
    // An alarm that is on time gives nothing here, the same as a missing key.
    if (!due.missed)
        return std::nullopt;
    return LateAlarm{std::move(found), due.occurrence};
}

void EndLateAlarm(CQuellorApp& app, CAlarm& alarm, TimePoint occurrence)
{
    std::string due;
    // If the occurrence cannot be formatted as a local time, the raw number is logged instead.
    try {
        due = FormatLocalIso(occurrence);
    } catch (const std::exception&) {
        due = std::to_string(occurrence);
    }
    // The minutes shown are kGracePeriod divided by kSecondsPerMinute; a grace period of 900
    // seconds would print 15.
    qCInfo(lcLate, "alarm %s \"%s\" was due at %s, more than %lld minutes ago: missed, not rung",
           alarm.GetKeyName().c_str(), alarm.GetTitle().c_str(), due.c_str(),
           static_cast<long long>(kGracePeriod / kSecondsPerMinute));
    TellMissedAlarm(app.device(), alarm, occurrence, app.GetLanguageOffset());
    AfterRinging(app, alarm);
}

} // namespace quellor
