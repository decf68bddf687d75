#include "app/StatusReport.h"

#include "base/Unicode.h"
#include "core/Storage.h"
#include "core/TimeArithmetic.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace quellor {

namespace {

// The JSON report is written member by member, because the order of its members is part of its
// documented form. Values are written straight into the text: a status of thousands of alarms
// and starts stays one pass over them.
using JsonValue = std::string;

// Stored text may hold anything; malformed parts become U+FFFD, so the output is always JSON.
// Non-ASCII text stays as it is; quotes, backslashes and control characters are escaped.
JsonValue JsonText(std::string_view utf8)
{
    std::string fixed;
    if (!IsValidUtf8(utf8)) {
        fixed = Utf16ToUtf8(Utf8ToUtf16Lossy(utf8)).value_or(std::string());
        utf8 = fixed;
    }
    JsonValue out;
    out.reserve(utf8.size() + 2);
    out += '"';
    // Most texts need no escape at all and go in whole.
    const auto plain = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c != '"' && c != '\\';
    };
    if (std::all_of(utf8.begin(), utf8.end(), plain)) {
        out += utf8;
        out += '"';
        return out;
    }
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

JsonValue JsonNumber(long long value)
{
    return std::to_string(value);
}

JsonValue JsonBool(bool value)
{
    return value ? "true" : "false";
}

std::string JsonObject(std::initializer_list<std::pair<const char*, JsonValue>> members)
{
    std::string out = "{";
    for (const auto& [name, value] : members) {
        if (out.size() > 1)
            out += ", ";
        // The names are this file's own, plain words that need no escape.
        out += '"';
        out += name;
        out += "\": ";
        out += value;
    }
    return out + "}";
}

std::string JsonArray(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1)
            out += ", ";
        out += item;
    }
    return out + "]";
}

struct AlarmRow {
    std::string key;
    std::string time;
    unsigned weekDays = 0;
    bool activated = false;
    std::string title;
    std::string message;
    std::string next;
    long long remaining = 0;
    std::string missed; // the last time it did not ring, or empty
};

std::string DaysText(unsigned mask)
{
    if (mask == 0)
        return "once";
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::string text;
    for (int i = 0; i < 7; ++i) {
        if (!(mask & (1u << i)))
            continue;
        if (!text.empty())
            text += ' ';
        text += names[i];
    }
    return text;
}

struct NotificationRow {
    NotificationHandle handle = 0;
    std::string application, arguments, start;
};

std::string StartText(const NotificationTrigger& trigger)
{
    if (trigger.type == NotificationTrigger::Type::Event)
        return "time-change";
    const SystemTime& s = trigger.start;
    return FormatIsoFields(s.year, s.month, s.day, s.hour, s.minute, s.second);
}

std::vector<NotificationRow> ReadNotifications(INotifications& notifications)
{
    std::vector<NotificationRow> rows;
    for (NotificationHandle handle : notifications.handles()) {
        auto info = notifications.info(handle);
        if (!info)
            continue;
        rows.push_back(
            {handle, info->trigger.application, info->trigger.arguments, StartText(info->trigger)});
    }
    return rows;
}

} // namespace

bool WriteStatus(IDevice& device, bool json, std::ostream& out, std::ostream& err)
{
    IRegistry& registry = device.registry();
    if (!registry.problem().empty())
        err << "quellor: " << registry.problem() << '\n';
    // A store that cannot be read gives no report at all: an empty list on standard output
    // would read as "no alarms" to a script that does not look at the exit code.
    if (!registry.problem().empty() && !registry.keyExists(RegistryHive::CurrentUser, ""))
        return false;

    CStorage storage(registry, device.clock());
    std::vector<AlarmRow> rows;
    const TimePoint now = device.clock().now();
    LoadReport report = storage.LoadAlarms([&](std::unique_ptr<CAlarm> alarm) {
        AlarmRow row;
        row.key = alarm->GetKeyName();
        row.time = FormatClockTime(alarm->GetSecondsOfDay());
        row.weekDays = alarm->GetWeekDays();
        row.activated = alarm->IsActivated() != 0;
        row.title = alarm->GetTitle();
        row.message = alarm->GetMessageText();
        const TimeSpan remaining = alarm->GetRemainingTime(now);
        row.remaining = remaining;
        row.next = FormatLocalIso(now + remaining);
        if (std::optional<TimePoint> missed = storage.ReadMissed(row.key)) {
            try {
                row.missed = FormatLocalIso(*missed);
            } catch (const std::exception&) {
                row.missed.clear(); // a damaged value names no time
            }
        }
        rows.push_back(std::move(row));
    });

    INotifications& scheduler = device.notifications();
    const std::string schedulerProblem = scheduler.problem();
    if (!schedulerProblem.empty())
        err << "quellor: " << schedulerProblem << '\n';
    const std::vector<NotificationRow> notifications =
        schedulerProblem.empty() ? ReadNotifications(scheduler) : std::vector<NotificationRow>{};

    if (json) {
        std::vector<std::string> alarms, skipped, starts;
        for (const AlarmRow& r : rows)
            alarms.push_back(JsonObject(
                {{"key", JsonText(r.key)},
                 {"time", JsonText(r.time)},
                 {"weekDays", JsonNumber(r.weekDays)},
                 {"activated", JsonBool(r.activated)},
                 {"title", JsonText(r.title)},
                 {"message", JsonText(r.message)},
                 {"next", JsonText(r.next)},
                 {"remaining", JsonNumber(r.remaining)},
                 {"missed", r.missed.empty() ? JsonValue("null") : JsonText(r.missed)}}));
        for (const std::string& key : report.skippedKeys)
            skipped.push_back(JsonText(key));
        for (const NotificationRow& n : notifications)
            starts.push_back(JsonObject({{"handle", JsonNumber(static_cast<long long>(n.handle))},
                                         {"application", JsonText(n.application)},
                                         {"arguments", JsonText(n.arguments)},
                                         {"start", JsonText(n.start)}}));
        out << "{\"alarms\": " << JsonArray(alarms) << ", \"skippedKeys\": " << JsonArray(skipped)
            << ", \"notifications\": " << JsonArray(starts) << "}\n";
    } else {
        out << "Quellor on " << device.description() << '\n';
        if (rows.empty())
            out << "No alarms are stored.\n";
        else
            out << rows.size() << (rows.size() == 1 ? " alarm:\n" : " alarms:\n");
        for (const AlarmRow& r : rows) {
            // The year may have five digits at the end of the clock's range.
            const std::size_t t = r.next.find('T');
            out << "  " << r.time << "  " << DaysText(r.weekDays) << "  "
                << (r.activated ? "on " : "off") << "  next " << r.next.substr(0, t) << ' '
                << r.next.substr(t + 1) << " (in " << FormatRemainingTime(r.remaining) << ")";
            if (!r.missed.empty()) {
                const std::size_t m = r.missed.find('T');
                out << "  missed " << r.missed.substr(0, m) << ' ' << r.missed.substr(m + 1);
            }
            if (!r.title.empty())
                out << "  \"" << r.title << '"';
            out << "  [key " << r.key << "]\n";
        }
        if (!notifications.empty())
            out << "Scheduled starts:\n";
        for (const NotificationRow& n : notifications)
            out << "  "
                << (n.start == "time-change" ? "on every change of the system time"
                                             : "at " + n.start)
                << ": " << n.application << ' ' << n.arguments << '\n';
        for (const std::string& key : report.skippedKeys)
            out << "  Ignored key \"" << key
                << "\": its name is not the name of an alarm, so it is left as it is.\n";
    }
    return true;
}

} // namespace quellor
