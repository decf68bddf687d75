/*
 * Tests Reschedule, which turns each activated alarm stored through CStorage into a timed
 * notification that starts kExe with the alarm's key number, and adds one time-change entry with
 * the arguments "reinit". A second run replaces these entries instead of adding to them, and other
 * programs' entries are left alone. The file also tests how the simulated notifications hand out
 * due entries and how their file-backed table is written and locked. It then checks how command
 * lines are classified, the round trip of the wake-up message, and the quoting of a desktop
 * entry's Exec value. A local parser reads that Exec value back for the check.
 */
#include "core/Scheduler.h"
#include "core/StartCommand.h"
#include "platform/common/DesktopEntry.h"
#include "platform/common/WakeUpMessage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

const std::string kExe = "/opt/quellor/bin/quellor";

class SchedulerTest : public ::testing::Test {
protected:
    void Store(const std::string& key, int activated)
    {
        storage.WriteAlarmInt(key, "activated", activated);
    }
    // Passes kExe as the program path, and every own notification must carry it, as the first test
    // checks.
    void RunReschedule() { Reschedule(storage, device.notifications(), device.clock(), kExe); }
    // arguments -> local start text ("time-change" for the event), for this program's entries.
    std::multimap<std::string, std::string> Pending()
    {
        // A multimap, so a run that added an entry instead of replacing one would show up as a
        // second pair with the same arguments.
        std::multimap<std::string, std::string> out;
        for (const auto& n : device.simNotifications().all()) {
            if (!IsOwnNotification(n))
                continue;
            // Entries without a Time trigger keep this text; time triggers are rewritten from
            // their local start fields.
            char buf[64] = "time-change";
            if (n.trigger.type == NotificationTrigger::Type::Time)
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d",
                              n.trigger.start.year, n.trigger.start.month, n.trigger.start.day,
                              n.trigger.start.hour, n.trigger.start.minute, n.trigger.start.second);
            out.emplace(n.trigger.arguments, buf);
        }
        return out;
    }

    // Fixes the zone so that Local() and the scheduled local start times come out the same on
    // every machine.
    TzGuard tz{"Europe/Berlin"};
    SimDevice device;
    CStorage storage{device.registry(), device.clock()};
};

std::string Key(int h, int m, unsigned days)
{
    // The key number is the seconds of the day times 128 plus a seven-bit weekday mask; 07:30 on
    // Monday to Friday gives 27000 * 128 + 31 = 3456031. In the cases below, Friday is bit 16, and
    // Saturday and Sunday are 32 and 64.
    return std::to_string((h * 3600 + m * 60) * 128 + days);
}

} // namespace

TEST_F(SchedulerTest, OneNotificationPerActivatedAlarmAndOneForTimeChanges)
{
    // Friday 18 December 2026, 07:00.
    device.simClock().set(Local(2026, 12, 18, 7, 0));
    // At 07:00 a one-shot alarm at 06:00 has passed, so it falls due at 06:00 on the 19th.
    Store(Key(6, 0, 0), 1);       // one-shot 06:00, passed: tomorrow
    Store(Key(6, 0, 32 | 64), 1); // Saturday and Sunday 06:00
    Store(Key(7, 0, 16), 1);      // Friday 07:00, this very second: today
    Store(Key(9, 0, 0), 0);       // deactivated: nothing
    Store("abc", 1);              // names no alarm of the list: nothing
    Store("007", 1);              // not named as its alarm would be: nothing
    // 11059200 is 86400 * 128, one past the highest key number, which is 23:59:59 on all seven
    // days: 86399 * 128 + 127 = 11059199.
    Store("11059200", 1);         // no time of day: nothing
    // An entry of another program, which Reschedule must neither remove nor duplicate.
    NotificationTrigger foreign;
    foreign.application = "/usr/bin/backup";
    foreign.arguments = "nightly";
    device.notifications().set(foreign);

    RunReschedule();
    RunReschedule(); // a second run replaces, never adds
    // The weekend alarm's key is 96, the same number as 32 | 64 above; the pair reinit /
    // time-change is the single entry for clock changes.
    const std::multimap<std::string, std::string> expected{
        {"reinit", "time-change"},
        {Key(6, 0, 0), "2026-12-19 06:00:00"},
        {Key(6, 0, 96), "2026-12-19 06:00:00"},
        {Key(7, 0, 16), "2026-12-18 07:00:00"},
    };
    EXPECT_EQ(Pending(), expected);
    const auto all = device.simNotifications().all();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(),
                      [](const NotificationInfo& n) { return n.trigger.arguments == "nightly"; }),
        1)
        << "another program's notification survives";
    for (const auto& n : all) {
        if (IsOwnNotification(n)) {
            EXPECT_EQ(n.trigger.application, kExe);
        }
    }

    // Deactivating one and activating another is mirrored at the next run.
    Store(Key(6, 0, 0), 0);
    Store(Key(9, 0, 0), 1);
    RunReschedule();
    auto pending = Pending();
    EXPECT_EQ(pending.count(Key(6, 0, 0)), 0u);
    EXPECT_EQ(pending.count(Key(9, 0, 0)), 1u);
}

TEST_F(SchedulerTest, AnAlarmInThisVerySecondIsDueAtOnce)
{
    // Friday 18 December 2026, 07:00:00: the alarm's own second counts as today.
    device.simClock().set(Local(2026, 12, 18, 7, 0));
    // Read before the run, so the due check uses exactly the alarm's own second.
    const std::int64_t now = device.clock().now();
    Store(Key(7, 0, 16), 1);
    RunReschedule();
    auto due = device.simNotifications().takeDue(now);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].trigger.arguments, Key(7, 0, 16));
    EXPECT_EQ(due[0].trigger.startInstant, now);
    EXPECT_EQ(Pending(), (std::multimap<std::string, std::string>{{"reinit", "time-change"}}))
        << "the time-change entry is never due";
}

TEST_F(SchedulerTest, EverythingAtOrBeforeNowIsDue)
{
    // The device clock is not used here; takeDue is given this instant directly.
    const std::int64_t now = Local(2026, 12, 18, 7, 0);
    NotificationTrigger t;
    t.application = kExe;
    // The instant cases lie a day or a second around now. The two local cases give only a start
    // time in the Berlin zone, one at now and one a second later.
    struct Case {
        const char* arguments;
        std::int64_t instant; // 0: only the local start time is given
        SystemTime start;
        bool due;
    } cases[] = {
        {"long past", now - 86400, {}, true},
        {"a second past", now - 1, {}, true},
        {"now", now, {}, true},
        {"a second ahead", now + 1, {}, false},
        {"local now", 0, {2026, 12, 5, 18, 7, 0, 0, 0}, true},
        {"local ahead", 0, {2026, 12, 5, 18, 7, 0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        t.arguments = c.arguments;
        t.startInstant = c.instant;
        t.start = c.start;
        // All entries share kExe and differ only in their arguments, which name them in the check
        // below.
        device.notifications().set(t);
    }
    std::set<std::string> due;
    for (const auto& n : device.simNotifications().takeDue(now))
        due.insert(n.trigger.arguments);
    for (const Case& c : cases)
        EXPECT_EQ(due.count(c.arguments), c.due ? 1u : 0u) << c.arguments;
    EXPECT_TRUE(device.simNotifications().takeDue(now).empty()) << "taken out once";
}

// Given a directory, the simulated notifications live in a file named notifications, guarded by
// notifications.lock. A second SimNotifications on the same directory stands in for another
// process.
TEST(SimNotificationsFile, ARescheduleReplacesTheFileOnceAndReadingTakesNoLock)
{
    TzGuard tz{"Europe/Berlin"};
    quellor::test::TempDir dir;
    SimDevice device(dir.path());
    device.simClock().set(Local(2026, 12, 18, 7, 0));
    CStorage storage{device.registry(), device.clock()};
    // Four weekday alarms from 05:00 to 08:00; after the run the table holds six entries: these
    // four, the time-change entry and the foreign one.
    for (int h = 5; h < 9; ++h)
        storage.WriteAlarmInt(Key(h, 0, 31), "activated", 1);
    NotificationTrigger foreign;
    foreign.application = "/usr/bin/backup";
    foreign.startInstant = Local(2026, 12, 19, 3, 0);
    device.notifications().set(foreign);

    // Nonblocking, so the drain below stops when no event is queued instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_MOVED_TO on the table counts a replacement by rename; IN_OPEN on the lock file counts
    // each taking of the lock.
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO | IN_OPEN), 0);
    // Replacements of the table and openings of its lock since the last look.
    auto events = [&] {
        std::pair<int, int> counts{0, 0};
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        // Reads until read fails because nothing is queued; each record is a fixed header followed
        // by e->len bytes of name, which is how p steps to the next one.
        while ((n = read(watch, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                const std::string name = e->len ? e->name : "";
                counts.first += (e->mask & IN_MOVED_TO) && name == "notifications";
                counts.second += (e->mask & IN_OPEN) && name == "notifications.lock";
                p += sizeof(inotify_event) + e->len;
            }
        }
        return counts;
    };

    // Another process's view, as "quellor --status" has it.
    SimNotifications other(dir.path());
    // Before the run only the foreign entry is stored.
    EXPECT_EQ(other.handles().size(), 1u);
    // Discards the events of the setup, so the next count covers only the first run.
    events();
    Reschedule(storage, device.notifications(), device.clock(), kExe);
    EXPECT_EQ(events(), std::make_pair(1, 1)) << "one replacement under one lock";
    Reschedule(storage, device.notifications(), device.clock(), kExe);
    // The second run computes the same entries, so it must write no file.
    EXPECT_EQ(events().first, 0) << "nothing changed, nothing written";

    const auto handles = other.handles();
    ASSERT_EQ(handles.size(), 6u);
    for (NotificationHandle h : handles)
        EXPECT_TRUE(other.info(h)) << h;
    EXPECT_EQ(events(), std::make_pair(0, 0)) << "reading neither writes nor locks";
    close(watch);
}

TEST_F(SchedulerTest, WithoutAlarmsOnlyTheTimeChangeEntry)
{
    RunReschedule();
    EXPECT_EQ(Pending(), (std::multimap<std::string, std::string>{{"reinit", "time-change"}}));
}

TEST_F(SchedulerTest, TheStartupEntryIsReplacedNotAdded)
{
    // Installing twice must overwrite the one entry, not add a second file.
    ASSERT_TRUE(InstallStartupShortcut(device.shell()));
    ASSERT_TRUE(InstallStartupShortcut(device.shell()));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(device.shell().startupFolder()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Quellor.desktop"});
}

// Classification accepts a leading plus and stops at the first non-digit ("12abc" is alarm 12). It
// accepts a leading zero only in "0" itself. It rejects a minus sign, any number past 11059199 and
// any overflow, and it matches "reinit" only in lower case.
TEST(StartCommand, EveryKindOfCommandLine)
{
    using Kind = StartCommand::Kind;
    struct Case {
        std::string text;
        Kind kind;
        int key;
    } cases[] = {
        {"", Kind::User, 0},
        {"reinit", Kind::Reinit, 0},
        {"3456031", Kind::Alarm, 3456031},
        {"0", Kind::Alarm, 0},
        {"00", Kind::Other, 0},
        {"abc", Kind::Other, 0},
        {"12abc", Kind::Alarm, 12},
        {"-1", Kind::Other, 0},
        {"-5", Kind::Other, 0},
        {"+7", Kind::Alarm, 7},
        {"11059199", Kind::Alarm, 11059199},
        {"11059200", Kind::Other, 0},
        {"99999999999999999999", Kind::Other, 0},
        {"REINIT", Kind::Other, 0},
        {std::string(100000, '9'), Kind::Other, 0},
    };
    for (const Case& c : cases) {
        StartCommand command = ClassifyCommandLine(c.text);
        EXPECT_EQ(command.kind, c.kind) << c.text.substr(0, 20);
        EXPECT_EQ(command.keyNumber, c.key) << c.text.substr(0, 20);
    }
}

TEST(WakeUpMessage, OnlyExactRequestsAreAccepted)
{
    // Round trips cover a front request without a key, the lowest and highest key numbers, and a
    // wake with -1.
    for (const WakeUpRequest& r : {WakeUpRequest{true, std::nullopt}, WakeUpRequest{true, 0},
                                   WakeUpRequest{true, 11059199}, WakeUpRequest{false, -1}})
        EXPECT_EQ(ParseWakeUp(FormatWakeUp(r)), r) << FormatWakeUp(r);
    // Only the exact text parses: no trailing blank or carriage return, no other version or letter
    // case of the prefix, no leading zero, no key past 11059199 and nothing after the number.
    for (const char* bad :
         {"", "front", "QUELLOR/1", "QUELLOR/1 front ", "QUELLOR/1 front -1", "QUELLOR/1 front 011",
          "QUELLOR/1 front 11059200", "QUELLOR/1 front 12a", "QUELLOR/1 wake 5",
          "QUELLOR/1 wake -1 ", "QUELLOR/2 front", "quellor/1 front", "QUELLOR/1 front\r"})
        EXPECT_FALSE(ParseWakeUp(bad)) << bad;
    // Sixty digits overflow any integer and must be rejected, not wrapped.
    EXPECT_FALSE(ParseWakeUp("QUELLOR/1 front " + std::string(60, '1')));
}

namespace {

// Reads an Exec value back as a desktop environment does: the string escapes first, then the
// quoting and the field-code escape.
std::vector<std::string> ParseExec(const std::string& value)
{
    // First pass: a backslash takes the next character and turns n, t, r and s into newline, tab,
    // carriage return and space; a lone backslash at the end stays as it is.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char c = value[++i];
            unescaped += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string current;
    // any notes that the current argument has begun, so a pair of empty quotes still yields an
    // empty argument.
    bool inQuotes = false, any = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        char c = unescaped[i];
        // A doubled percent is the field-code escape for one literal percent, inside or outside
        // quotes.
        if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            current += '%';
            ++i;
            any = true;
        } else if (inQuotes && c == '\\' && i + 1 < unescaped.size()) {
            // Inside quotes a backslash makes the next character literal, so a quote or a
            // backslash in the path survives.
            current += unescaped[++i];
        } else if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if (c == ' ' && !inQuotes) {
            // An unquoted blank ends an argument; a run of blanks yields no empty arguments.
            if (any)
                args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args.push_back(current);
    return args;
}

} // namespace

TEST(DesktopEntry, ExecSurvivesEveryPath)
{
    for (const std::string& path :
         {std::string("/usr/bin/quellor"), std::string("/home/me/My Apps/quellor"),
          std::string("/opt/\"quoted\"/quellor"), std::string("/opt/back\\slash/quellor"),
          std::string("/opt/$HOME/quellor"), std::string("/opt/100%/%f/quellor"),
          std::string("/opt/`tick`/quellor"), std::string("/opt/new\nline/quellor"),
          std::string("/opt/tab\there/quellor")}) {
        // Each path, with its blanks, quotes, dollar, percent, backtick, newline or tab, must read
        // back as exactly itself followed by reinit.
        const std::string exec = DesktopExecValue(path, {"reinit"});
        // A desktop entry value is a single line, so a newline in the path must reach the value
        // escaped.
        EXPECT_EQ(exec.find('\n'), std::string::npos) << exec;
        EXPECT_EQ(ParseExec(exec), (std::vector<std::string>{path, "reinit"})) << exec;
    }
    // Even a plain path comes out quoted, with the argument after it unquoted.
    EXPECT_EQ(DesktopExecValue("/usr/bin/quellor", {"reinit"}), "\"/usr/bin/quellor\" reinit");
}
