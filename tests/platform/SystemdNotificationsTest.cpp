// The systemd user manager's side of the notifications, against python3-dbusmock's systemd
// template on a private bus (tests/SystemdMock.h).

#include "platform/linux/SystemdNotifications.h"
#include "core/Scheduler.h"
#include "platform/linux/SystemdTypes.h"
#include "platform/linux/TimerDescription.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/SystemdMock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdlib>
#include <map>
#include <optional>

using namespace quellor;
using quellor::test::SystemdMock;

namespace {

constexpr std::int64_t kInstant = 1797402600; // 2026-12-16 06:30:00 UTC
// Microseconds per second: the clock callback and the timer properties both count in microseconds.
constexpr std::int64_t kSecond = 1000000;

// Each test gets a private bus from SystemdMock and starts the mock manager itself, so the
// no-manager test can run on the bare bus.
class SystemdMockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object is made only if none exists yet. The static argc and argv outlive
        // it, as QCoreApplication requires.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "quellor_tests";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        std::string why;
        // Without a private bus the test is skipped, not failed.
        if (!mock.startBus(why))
            GTEST_SKIP() << why;
    }
    // version, when given, is passed to the mock manager; the WakeSystem cases run one manager per
    // version string.
    void StartMock(const char* version = nullptr)
    {
        std::string why;
        ASSERT_TRUE(mock.startManager(why, version)) << why;
    }
    // Notifications whose clock stands `usec` microseconds after kInstant.
    std::unique_ptr<SystemdNotifications> At(std::int64_t usec)
    {
        // The callback returns microseconds since the epoch, so At(0) has its clock exactly at
        // kInstant.
        return std::make_unique<SystemdNotifications>(mock.connection(),
                                                      [usec] { return kInstant * kSecond + usec; });
    }
    QJsonObject LastStartProperties()
    {
        // Gives the properties of the newest StartTransientUnit call the mock recorded, or an
        // empty object when there was none.
        const QJsonArray calls = mock.unitCalls();
        return calls.isEmpty() ? QJsonObject() : calls.last().toObject()["props"].toObject();
    }
    // A timer made without this program's help: another program's, or an earlier version's.
    void StartTimer(const char* name, const char* description, const char* calendar,
                    const char* exe, const char* argument)
    {
        using namespace quellor::systemd;
        // The custom D-Bus types must be registered before they go into a message.
        registerTypes();
        const QString base = QString::fromLatin1(name);
        QStringList argv{QString::fromLatin1(exe)};
        // An empty argument leaves argv holding the program alone.
        if (*argument)
            argv << QString::fromLatin1(argument);
        ExecCommandList exec{{QString::fromLatin1(exe), argv, false}};
        PropertyList timer{
            {QStringLiteral("Description"), QDBusVariant(QString::fromLatin1(description))},
            {QStringLiteral("OnCalendar"), QDBusVariant(QString::fromLatin1(calendar))}};
        AuxUnitList aux{{base + QStringLiteral(".service"),
                         {{QStringLiteral("ExecStart"), QDBusVariant(QVariant::fromValue(exec))}}}};
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"),
            QStringLiteral("StartTransientUnit"));
        // The arguments are the unit name, the job mode, the timer properties and the service as
        // the auxiliary unit, in the order StartTransientUnit takes them.
        call << base + QStringLiteral(".timer") << QStringLiteral("fail")
             << QVariant::fromValue(timer) << QVariant::fromValue(aux);
        ASSERT_EQ(mock.connection().call(call).type(), QDBusMessage::ReplyMessage);
    }
    // "application arguments" -> start instant (0 for the time-change timer) of every timer.
    std::map<std::string, std::int64_t> Listed()
    {
        // A new SystemdNotifications without a clock, as a fresh process would have, lists what
        // the manager holds.
        SystemdNotifications notifications(mock.connection());
        std::map<std::string, std::int64_t> out;
        for (NotificationHandle h : notifications.handles()) {
            auto info = notifications.info(h);
            EXPECT_TRUE(info) << h;
            if (info)
                out[info->trigger.application + " " + info->trigger.arguments] =
                    info->trigger.startInstant;
        }
        return out;
    }

    std::unique_ptr<QCoreApplication> m_app;
    SystemdMock mock;
};

// Makes a time trigger that runs exe with the alarm key as its only argument, at an instant given
// in seconds.
NotificationTrigger AlarmTrigger(const std::string& exe, const std::string& key, std::int64_t when)
{
    NotificationTrigger t;
    t.type = NotificationTrigger::Type::Time;
    t.application = exe;
    t.arguments = key;
    t.startInstant = when;
    return t;
}

// Builds an alarm key as seconds of the day times 128, plus days. Key(7, 30, 0) is 27000 * 128 =
// 3456000, and 3456031 is that time with days 31.
std::string Key(int h, int m, unsigned days)
{
    return std::to_string((h * 3600 + m * 60) * 128 + days);
}

} // namespace

TEST_F(SystemdMockTest, TimeTriggerIsOneTransientTimerAndServicePair)
{
    StartMock();
    // The program's clock stands an hour before the instant, far enough for a calendar timer.
    auto notifications = At(-3600 * kSecond);
    EXPECT_EQ(notifications->problem(), "");
    const std::string exe = "/opt/My Apps/quellor";
    // The program path holds a space, to show that it travels as a single argv element.
    auto handle = notifications->set(AlarmTrigger(exe, "3456031", kInstant));
    ASSERT_TRUE(handle);

    QJsonArray calls = mock.unitCalls();
    ASSERT_EQ(calls.size(), 1);
    QJsonObject call = calls[0].toObject();
    // Both units are named from the handle that set() returned.
    const QString base = QStringLiteral("quellor-alarm-%1").arg(*handle);
    EXPECT_EQ(call["name"].toString(), base + ".timer");
    QJsonObject props = call["props"].toObject();
    EXPECT_EQ(props["OnCalendar"].toString(), "2026-12-16 06:30:00 UTC");
    EXPECT_EQ(props["AccuracyUSec"].toInt(), 1000000);
    EXPECT_EQ(props["RemainAfterElapse"].toInt(), 0) << "the timer goes away after it fired";
    EXPECT_FALSE(props.contains("WakeSystem")) << "version 246 cannot wake from a user timer";
    QJsonArray aux = call["aux"].toArray();
    ASSERT_EQ(aux.size(), 1);
    EXPECT_EQ(aux[0].toArray()[0].toString(), base + ".service");
    // ExecStart is a list of (path, argv, flag) entries, and argv repeats the path as its first
    // element.
    QJsonObject service = aux[0].toArray()[1].toObject();
    EXPECT_EQ(QJsonDocument(service["ExecStart"].toArray()).toJson(QJsonDocument::Compact),
              R"([["/opt/My Apps/quellor",["/opt/My Apps/quellor","3456031"],0]])");

    // Listed back with its program, argument and time.
    auto handles = notifications->handles();
    ASSERT_EQ(handles, std::vector<NotificationHandle>{*handle});
    auto info = notifications->info(*handle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->trigger.application, exe);
    EXPECT_EQ(info->trigger.arguments, "3456031");
    EXPECT_EQ(info->trigger.startInstant, kInstant);
    // After clearing, no handle is left.
    EXPECT_TRUE(notifications->clear(*handle));
    EXPECT_TRUE(notifications->handles().empty());
}

TEST_F(SystemdMockTest, TheServiceCarriesTheSessionOfTheProcessThatScheduledIt)
{
    StartMock();
    test::Environment env;
    // Every variable the service might copy is cleared first, so only the ones set below can reach
    // it.
    const char* const cleared[] = {
        "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "PULSE_SERVER", "LANGUAGE",   "LC_ALL",
        "LC_CTYPE",        "LC_NUMERIC",       "LC_TIME",      "LC_COLLATE", "LC_MONETARY",
        "LC_MESSAGES",     "LC_PAPER",         "LC_NAME",      "LC_ADDRESS", "LC_TELEPHONE",
        "LC_MEASUREMENT",  "LC_IDENTIFICATION"};
    for (const char* name : cleared)
        env.set(name, std::nullopt);
    env.set("DISPLAY", ":5");
    env.set("XAUTHORITY", "/home/u/.Xauthority");
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    env.set("XDG_RUNTIME_DIR", "/run/user/1000");
    env.set("LANG", "de_DE.UTF-8");
    env.set("LC_TIME", "en_GB.UTF-8");
    env.set("PULSE_SERVER", "bad\nvalue"); // cannot be one assignment: left out
    auto notifications = At(-3600 * kSecond);
    ASSERT_TRUE(notifications->set(AlarmTrigger("/usr/bin/quellor", "3456031", kInstant)));
    // The service is the auxiliary unit of the first StartTransientUnit call.
    const QJsonObject service =
        mock.unitCalls()[0].toObject()["aux"].toArray()[0].toArray()[1].toObject();
    QStringList environment;
    for (const QJsonValue& v : service["Environment"].toArray())
        environment << v.toString();
    // Only the set, single-line variables pass, in this order. LC_TIME appears because it is set
    // again after clearing, while the other cleared LC_ variables and LANGUAGE do not.
    EXPECT_EQ(environment, (QStringList{"DISPLAY=:5", "XAUTHORITY=/home/u/.Xauthority",
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
                                        "XDG_RUNTIME_DIR=/run/user/1000", "LANG=de_DE.UTF-8",
                                        "LC_TIME=en_GB.UTF-8"}));
}

TEST_F(SystemdMockTest, AnInstantTooCloseForTheCalendarElapsesFromNow)
{
    StartMock();
    // nowUsec is where the program's clock stands against the instant. A calendar timer is used
    // while at least 2 seconds remain. Closer than that, or once the instant has passed, the timer
    // elapses from now after the remaining microseconds, never less than 1. At -2 s + 1 that is
    // 1999999; at 0 or +2 s it is 1.
    const struct {
        std::int64_t nowUsec;      // relative to the trigger's instant
        std::int64_t onActiveUsec; // 0: a calendar timer
    } cases[] = {
        {-10 * kSecond, 0},
        {-2 * kSecond, 0},
        {-2 * kSecond + 1, 2 * kSecond - 1},
        {-500000, 500000},
        {0, 1},
        {2 * kSecond, 1},
    };
    for (const auto& c : cases) {
        // A different argument in each case keeps every timer apart in the listing.
        const std::string key = std::to_string(c.nowUsec);
        ASSERT_TRUE(At(c.nowUsec)->set(AlarmTrigger("/usr/bin/quellor", key, kInstant)));
        const QJsonObject props = LastStartProperties();
        if (c.onActiveUsec == 0) {
            EXPECT_EQ(props["OnCalendar"].toString(), "2026-12-16 06:30:00 UTC") << key;
            EXPECT_FALSE(props.contains("OnActiveSec")) << key;
        } else {
            EXPECT_EQ(props["OnActiveSec"].toInteger(), c.onActiveUsec) << key;
            EXPECT_FALSE(props.contains("OnCalendar")) << key;
        }
        EXPECT_EQ(props["RemainAfterElapse"].toInt(), 0) << key;
    }
    // Each is listed back with its instant.
    const auto listed = Listed();
    // All six stay listed with the alarm's instant, even those set as an elapse from now.
    ASSERT_EQ(listed.size(), std::size(cases));
    for (const auto& [command, instant] : listed)
        EXPECT_EQ(instant, kInstant) << command;
}

// The alarm's instant has passed by 0.3 s when the manager is called, so it gets OnActiveSec 1 and
// rings at once instead of being skipped.
TEST_F(SystemdMockTest, ARescheduleInAnAlarmsOwnSecondLeavesItDue)
{
    StartMock();
    SimDevice device;
    quellor::test::TzGuard tz("UTC");
    device.simClock().set(kInstant); // 06:30:00, the alarm's own second
    CStorage storage(device.registry(), device.clock());
    // Key(6, 30, 0) = 23400 * 128 = 2995200: an alarm at 06:30 with no days, switched on.
    storage.WriteAlarmInt(Key(6, 30, 0), "activated", 1);
    // The call reaches the manager 300 ms into that second.
    Reschedule(storage, *At(300000), device.clock(), "/usr/bin/quellor");

    // Besides the alarm, Reschedule leaves the reinit timer, listed with instant 0.
    EXPECT_EQ(Listed(), (std::map<std::string, std::int64_t>{
                            {"/usr/bin/quellor reinit", 0},
                            {"/usr/bin/quellor " + Key(6, 30, 0), kInstant}}));
    EXPECT_EQ(LastStartProperties()["OnActiveSec"].toInteger(), 1) << "it starts at once";
}

TEST_F(SystemdMockTest, WakeSystemOnlyWhereTheManagerAcceptsIt)
{
    // Wake is asked for from v254 on, including a version string like 255.4-1. When the manager
    // refuses a timer with WakeSystem, the timer is set again without it, and only that one is
    // left.
    const struct {
        const char* version;
        bool refused; // the manager fails a timer that asks to wake the system
        bool wakes;
    } cases[] = {
        {"v253", false, false},
        {"v254", false, true},
        {"255.4-1", false, true},
        {"v256", true, false},
    };
    for (const auto& c : cases) {
        // Each case runs its own manager and stops it at the end, so the cases share no timers.
        StartMock(c.version);
        if (c.refused) {
            ASSERT_TRUE(mock.refuseWake());
        }
        auto handle = At(-3600 * kSecond)->set(AlarmTrigger("/usr/bin/quellor", "128", kInstant));
        ASSERT_TRUE(handle) << c.version;
        EXPECT_EQ(LastStartProperties().contains("WakeSystem"), c.wakes) << c.version;
        // Only the timer that works is left, and set() gave its handle.
        SystemdNotifications notifications(mock.connection());
        EXPECT_EQ(notifications.handles(), std::vector<NotificationHandle>{*handle}) << c.version;
        mock.stopManager();
    }
}

// Reschedule at a login, after changes and after a change of the time zone, each time by a new
// process as "quellor reinit" does: the calls it costs, and the timers it leaves.
TEST_F(SystemdMockTest, RescheduleChangesOnlyWhatChangedWithFewCalls)
{
    // Reschedule runs four times against one manager, each time with a new SystemdNotifications.
    // The counted calls and the timers left are checked after each step.
    StartMock();
    // Another program's timer, whose command also names Quellor.
    StartTimer("backup", "Backup", "daily", "/usr/bin/QuellorBackup", "");
    // A timer of an earlier version for 07:30 in Berlin, whose description does not tell it.
    StartTimer("quellor-alarm-4242", "Quellor alarm 3456000", "2026-12-16 06:30:00 UTC",
               "/usr/bin/quellor", "3456000");
    SimDevice device;
    quellor::test::TzGuard tz("Europe/Berlin");
    // The simulated clock and At(-1800 s) both stand at 07:00 Berlin, half an hour before
    // kInstant.
    device.simClock().set(kInstant - 1800); // 07:00 in Berlin
    CStorage storage(device.registry(), device.clock());
    // kInstant is 07:30 in Berlin, 15:30 in Tokyo.
    const std::int64_t berlin0730 = kInstant, berlin0900 = kInstant + 5400,
                       berlinTomorrow0600 = kInstant + 81000, tokyoTomorrow0730 = kInstant + 57600,
                       tokyoTomorrow0900 = kInstant + 63000;

    // In the first step the old timer is stopped, and reinit plus the two active alarms are
    // started. 06:00 has already passed at 07:00, so that alarm lands the next morning, 81000 s
    // after kInstant. In the third step one stop and one start plus two other calls make 4. In
    // Tokyo kInstant is 15:30, so both alarms move to the next day, 16 and 17.5 hours later.
    const struct Step {
        const char* what;
        std::vector<std::pair<std::string, int>> alarms; // key, activated
        const char* zone;
        int stops, starts, total; // total -1: not counted
        std::map<std::string, std::int64_t> listed;
    } steps[] = {
        {"first run: the earlier version's timer goes",
         {{Key(7, 30, 0), 1}, {Key(6, 0, 0), 1}, {Key(9, 0, 0), 0}},
         "Europe/Berlin",
         1,
         3,
         -1,
         {{"/usr/bin/quellor reinit", 0},
          {"/usr/bin/quellor " + Key(7, 30, 0), berlin0730},
          {"/usr/bin/quellor " + Key(6, 0, 0), berlinTomorrow0600}}},
        {"login, nothing changed: one listing", {}, "Europe/Berlin", 0, 0, 1, {}},
        {"one alarm off, another on: 2 + M + N",
         {{Key(6, 0, 0), 0}, {Key(9, 0, 0), 1}},
         "Europe/Berlin",
         1,
         1,
         4,
         {{"/usr/bin/quellor reinit", 0},
          {"/usr/bin/quellor " + Key(7, 30, 0), berlin0730},
          {"/usr/bin/quellor " + Key(9, 0, 0), berlin0900}}},
        {"another time zone moves every alarm",
         {},
         "Asia/Tokyo",
         2,
         2,
         6,
         {{"/usr/bin/quellor reinit", 0},
          {"/usr/bin/quellor " + Key(7, 30, 0), tokyoTomorrow0730},
          {"/usr/bin/quellor " + Key(9, 0, 0), tokyoTomorrow0900}}},
    };
    for (const Step& step : steps) {
        for (const auto& [key, activated] : step.alarms)
            storage.WriteAlarmInt(key, "activated", activated);
        // Each step's zone is set before Reschedule reads local times.
        quellor::test::TzGuard zone(step.zone);
        // Only the calls made after this mark count for the step.
        const std::size_t mark = mock.callMark();
        Reschedule(storage, *At(-1800 * kSecond), device.clock(), "/usr/bin/quellor");
        std::map<std::string, int> methods;
        const auto calls = mock.callsSince(mark);
        for (const std::string& call : calls)
            ++methods[call.substr(0, call.find_first_of(" ("))];
        // Every step lists the units exactly once.
        EXPECT_EQ(methods["ListUnitsByPatterns"], 1) << step.what;
        EXPECT_EQ(methods["StopUnit"], step.stops) << step.what;
        EXPECT_EQ(methods["StartTransientUnit"], step.starts) << step.what;
        if (step.total >= 0) {
            EXPECT_EQ(static_cast<int>(calls.size()), step.total) << step.what;
        }

        auto listed = Listed();
        // The backup timer, whose command also contains Quellor, must still be listed after every
        // step.
        EXPECT_EQ(listed.erase("/usr/bin/QuellorBackup "), 1u) << "never stopped: " << step.what;
        // An empty listed map means that step checks only the counts.
        if (!step.listed.empty()) {
            EXPECT_EQ(listed, step.listed) << step.what;
        }
    }
}

TEST_F(SystemdMockTest, NoManagerIsReportedAndNothingIsSet)
{
    SystemdNotifications notifications(mock.connection()); // the bus runs, the manager does not
    EXPECT_NE(notifications.problem().find("alarms cannot ring while Quellor is closed"),
              std::string::npos);
    // Without a manager, set() fails and nothing is listed.
    EXPECT_FALSE(notifications.set(AlarmTrigger("/usr/bin/quellor", "128", kInstant)));
    EXPECT_TRUE(notifications.handles().empty());
}

// A timer's description carries the whole trigger, and only such descriptions parse. The text must
// be printable ASCII with no % or backslash and no trailing space. Paths holding spaces, %, ^,
// backslashes, non-ASCII bytes, a newline or a tab must all survive the round trip.
TEST(TimerDescription, NamesTheWholeTriggerAndNothingElseReadsAsOne)
{
    using namespace quellor::systemd;
    // The parsed start is in local time, so it is checked under the Berlin zone.
    quellor::test::TzGuard tz("Europe/Berlin");
    const struct {
        NotificationTrigger::Type type;
        std::string application, arguments;
        TimerKind kind;
    } cases[] = {
        {NotificationTrigger::Type::Time, "/usr/bin/quellor", "3456031", TimerKind::Calendar},
        {NotificationTrigger::Type::Time, "/opt/My Apps/quellor", "128", TimerKind::ElapsedTime},
        {NotificationTrigger::Type::Event, "/usr/bin/quellor", "reinit", TimerKind::Calendar},
        {NotificationTrigger::Type::Time, "/opt/100%/^caret\\back/quellor", "",
         TimerKind::Calendar},
        {NotificationTrigger::Type::Time, "/home/m\xC3\xBCller/new\nline\t/quellor", "a b",
         TimerKind::ElapsedTime},
    };
    for (const auto& c : cases) {
        NotificationTrigger t;
        t.type = c.type;
        // Event triggers carry event 1, and parsing them must report kEventTimeChange.
        t.event = c.type == NotificationTrigger::Type::Event ? 1 : 0;
        t.application = c.application;
        t.arguments = c.arguments;
        const QString text = TimerDescription(t, kInstant, c.kind);
        for (QChar ch : text)
            ASSERT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F && ch != u'%' && ch != u'\\')
                << text.toStdString();
        EXPECT_FALSE(text.endsWith(u' ')) << text.toStdString();
        auto parsed = ParseTimerDescription(text);
        ASSERT_TRUE(parsed) << text.toStdString();
        EXPECT_EQ(parsed->trigger.type, c.type);
        EXPECT_EQ(parsed->trigger.application, c.application);
        EXPECT_EQ(parsed->trigger.arguments, c.arguments);
        if (c.type == NotificationTrigger::Type::Time) {
            EXPECT_EQ(parsed->kind, c.kind) << text.toStdString();
            EXPECT_EQ(parsed->trigger.startInstant, kInstant);
            // kInstant read as Berlin local time, 07:30:00.
            EXPECT_EQ(parsed->trigger.start, (SystemTime{2026, 12, 3, 16, 7, 30, 0, 0}));
        } else {
            EXPECT_EQ(parsed->trigger.event, NotificationTrigger::kEventTimeChange);
        }
    }
    // Near misses are refused: a description holding only a key, another wording, an extra word
    // after the argument, two strings with caret sequences, a time without its zone, another
    // program's text and an empty string.
    for (const char* other :
         {"Quellor alarm 3456031",
          "Quellor: set up the alarms again after a change of the system time",
          "Quellor alarm at 2026-12-16 06:30:00 UTC: /usr/bin/quellor 1 2",
          "Quellor alarm at 2026-12-16 06:30:00 UTC: /usr/bin/quellor^2 1",
          "Quellor alarm at 2026-12-16 06:30:00 UTC: /usr/bin/quellor^4G 1",
          "Quellor alarm at 2026-12-16 06:30:00: /usr/bin/quellor 1", "daily backup", ""})
        EXPECT_FALSE(ParseTimerDescription(QString::fromLatin1(other))) << other;
}
