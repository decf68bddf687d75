/*
 * Builds the status report from two sources and writes it as JSON or as text. The alarm loader
 * fills a list of rows through a callback, and its report supplies the skipped key names. The
 * scheduler supplies the notification rows. Both output forms read the same rows, so their
 * contents always agree. A small writer appends JSON objects member by member to one string, which
 * is written out once at the end.
 */
#include "app/StatusReport.h"

#include "base/Unicode.h"
#include "core/Storage.h"
#include "core/TimeArithmetic.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace quellor {

namespace {

// The JSON report is written member by member, because the order of its members is part of its
// documented form. Values are written straight into the text: a status of thousands of alarms
// and starts stays one pass over them.

// Stored text may hold anything; malformed parts become U+FFFD, so the output is always JSON.
// Non-ASCII text stays as it is; quotes, backslashes and control characters are escaped.
void AppendJsonText(std::string& out, std::string_view utf8)
{
    // Holds the repaired copy; it must outlive every use of `utf8`, which then points into it.
    std::string fixed;
    if (!IsValidUtf8(utf8)) {
        // The lossy decoding yields only whole code points, never lone surrogates, so the
        // conversion back to UTF-8 succeeds.
        fixed = Utf16ToUtf8(Utf8ToUtf16Lossy(utf8)).value_or(std::string());
        utf8 = fixed;
    }
    out += '"';
    // Most texts need no escape at all and go in whole.
    const auto plain = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up (UTF-8 sequences) and 0x7F pass unchanged, which JSON allows; only
        // bytes below 0x20, quotes and backslashes need an escape.
        return c >= 0x20 && c != '"' && c != '\\';
    };
    if (std::all_of(utf8.begin(), utf8.end(), plain)) {
        out += utf8;
        out += '"';
        return;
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
}

// Writes one object's members in order, "{"name": value, ...}", into the report's text.
class JsonObjectWriter {
public:
    // Appends to the caller's string by reference, so that string must outlive the writer; close()
    // must be called to end the object.
    explicit JsonObjectWriter(std::string& out) : m_out(out) { m_out += '{'; }

    JsonObjectWriter& text(const char* name, std::string_view value)
    {
        member(name);
        AppendJsonText(m_out, value);
        return *this;
    }
    JsonObjectWriter& number(const char* name, long long value)
    {
        member(name);
        m_out += std::to_string(value);
        return *this;
    }
    JsonObjectWriter& boolean(const char* name, bool value)
    {
        member(name);
        m_out += value ? "true" : "false";
        return *this;
    }
    // Null for an empty text.
    JsonObjectWriter& textOrNull(const char* name, std::string_view value)
    {
        if (!value.empty())
            return text(name, value);
        member(name);
        m_out += "null";
        return *this;
    }
    void close() { m_out += '}'; }

private:
    // The names are this file's own, plain words that need no escape.
    void member(const char* name)
    {
        // Counts the members written so far, so that a comma goes before every member but the
        // first.
        if (m_members++ > 0)
            m_out += ", ";
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }

    std::string& m_out;
    int m_members = 0;
};

// One alarm's values, gathered while loading so that the JSON and the text form both print from
// the same row.
struct AlarmRow {
    std::string key;
    std::string time;
    unsigned weekDays = 0;
    bool activated = false;
    std::string title;
    std::string message;
    std::string next;
    // The TimeSpan to the next occurrence as a plain number, written unchanged to JSON.
    long long remaining = 0;
    std::string missed; // the last time it did not ring, or empty
};

// Bit 0 is Monday and bit 6 is Sunday; bits above 6 are ignored. For example, mask 5 (bits 0 and
// 2) gives "Mon Wed".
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

// An event trigger has no start time, so it gets a fixed word; the text output compares against
// this exact string.
std::string StartText(const NotificationTrigger& trigger)
{
    if (trigger.type == NotificationTrigger::Type::Event)
        return "time-change";
    const SystemTime& s = trigger.start;
    return FormatIsoFields(s.year, s.month, s.day, s.hour, s.minute, s.second);
}

// Handles whose info cannot be read are left out rather than ending the listing.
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
    // The problem is reported even when the report goes on, so a partly readable store still shows
    // up on the error stream.
    if (!registry.problem().empty())
        err << "quellor: " << registry.problem() << '\n';
    // A store that cannot be read gives no report at all: an empty list on standard output
    // would read as "no alarms" to a script that does not look at the exit code.
    if (!registry.problem().empty() && !registry.keyExists(RegistryHive::CurrentUser, ""))
        return false;

    CStorage storage(registry, device.clock());
    std::vector<AlarmRow> rows;
    // Read once, so every row's remaining time and next occurrence are measured from the same
    // instant.
    const TimePoint now = device.clock().now();
    // Called once for each alarm the storage loads; keys it cannot read as alarms end up in
    // report.skippedKeys instead.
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
        // The next occurrence is now plus the remaining time, in the same local ISO form that is
        // split on 'T' below.
        row.next = FormatLocalIso(now + remaining);
        if (std::optional<TimePoint> missed = storage.ReadMissed(row.key)) {
            // A stored missed time may not format; catching here keeps one damaged value from
            // ending the whole report.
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
        // The whole JSON document is built in one string and written with a single output
        // operation.
        std::string text = "{\"alarms\": [";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const AlarmRow& r = rows[i];
            if (i > 0)
                text += ", ";
            // A temporary writer for each element; close() appends the closing brace before the
            // next comma.
            JsonObjectWriter(text)
                .text("key", r.key)
                .text("time", r.time)
                .number("weekDays", r.weekDays)
                .boolean("activated", r.activated)
                .text("title", r.title)
                .text("message", r.message)
                .text("next", r.next)
                .number("remaining", r.remaining)
                .textOrNull("missed", r.missed)
                .close();
        }
        // Skipped keys are plain JSON strings, escaped like every other text.
        text += "], \"skippedKeys\": [";
        for (std::size_t i = 0; i < report.skippedKeys.size(); ++i) {
            if (i > 0)
                text += ", ";
            AppendJsonText(text, report.skippedKeys[i]);
        }
        text += "], \"notifications\": [";
        for (std::size_t i = 0; i < notifications.size(); ++i) {
            const NotificationRow& n = notifications[i];
            if (i > 0)
                text += ", ";
            JsonObjectWriter(text)
                .number("handle", static_cast<long long>(n.handle))
                .text("application", n.application)
                .text("arguments", n.arguments)
                .text("start", n.start)
                .close();
        }
        text += "]}\n";
        out << text;
    } else {
        // Readable form: a header, one line per alarm, then the scheduled starts, then the ignored
        // keys.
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
    // Also true when the store had a problem but its root key exists; the problem then appears
    // only on the error stream.
    return true;
}

} // namespace quellor
