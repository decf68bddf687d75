// The program entry as separate processes on a folder-rooted simulated device: the "reinit"
// start, the single instance, forwarding to the running instance and the checks on its socket.

#include "core/Storage.h"
#include "platform/common/WakeUpMessage.h"
#include "platform/instance/SingleInstance.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"
#include "testing/qt/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace quellor;
using quellor::test::ReadLine;
using quellor::test::TempDir;
using quellor::test::WaitForLine;

namespace {

// The exit code of a process that ended, or -1000 less the signal that ended it.
int ExitCode(QProcess& process)
{
    process.waitForFinished();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                        : -1000 - process.exitCode();
}

// 07:30 on Monday to Friday, and a one-shot alarm at 05:00, on Wednesday 16 December 2026
// 07:30:05: the first is due, the second two and a half hours late.
class InstanceTest : public ::testing::Test {
protected:
    InstanceTest()
    {
        environment.insert(QStringLiteral("QUELLOR_DEVICE"), QString::fromStdString(dir.path()));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        std::ofstream(dir.file("clock")) << "2026-12-16T07:30:05\n";
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        storage.WriteAlarmInt("3456031", "activated", 1);
        storage.WriteAlarmString("3456031", "title", "Work");
        storage.WriteAlarmInt("2304000", "activated", 1);
    }

    // The real executable with its standard output and error in one stream, as a user sees
    // them.
    std::unique_ptr<QProcess> Start(const std::vector<std::string>& args)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments;
        for (const std::string& a : args)
            arguments << QString::fromStdString(a);
        process->start(QStringLiteral(QUELLOR_BINARY), arguments);
        return process;
    }

    std::unique_ptr<QProcess> StartFirst(const std::string& commandLine = "")
    {
        auto first = Start(commandLine.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{commandLine});
        EXPECT_TRUE(WaitForLine(*first, "quellor: ready")) << "the first instance did not come up";
        return first;
    }
    // Runs a start to its end and gives its exit code.
    int Run(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        auto process = Start(args);
        std::string line;
        while (ReadLine(*process, line))
            if (output)
                *output += line + "\n";
        return ExitCode(*process);
    }
    std::vector<NotificationInfo> Notifications()
    {
        return SimDevice(dir.path()).simNotifications().all();
    }
    std::string SocketPath()
    {
        SimDevice device(dir.path());
        return SingleInstance(device.runtimeFolder(), QUELLOR_BINARY).socketPath();
    }

    TempDir dir;
    // The program's own, whatever display the test was started from.
    QProcessEnvironment environment = quellor::test::ProgramEnvironment();
};

} // namespace

TEST_F(InstanceTest, ReinitWithoutAnInstanceSchedulesAndShowsNothing)
{
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display of any kind
    std::string output;
    EXPECT_EQ(Run({"reinit"}, &output), 0) << output;
    auto pending = Notifications();
    ASSERT_EQ(pending.size(), 3u) << output;
    EXPECT_EQ(pending[0].trigger.arguments, "reinit");
    EXPECT_EQ(pending[0].trigger.type, NotificationTrigger::Type::Event);
    // A second reinit replaces them all.
    EXPECT_EQ(Run({"reinit"}), 0);
    EXPECT_EQ(Notifications().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("autostart"))) << "reinit writes nothing else";
    EXPECT_EQ(output.find("ready"), std::string::npos) << "no window";
}

TEST_F(InstanceTest, SecondStartsAreForwarded)
{
    auto first = StartFirst();
    EXPECT_TRUE(std::filesystem::exists(dir.file("autostart/Quellor.desktop")));
    struct Case {
        std::string commandLine;
        std::string logged; // what the first instance logs next ("" for nothing)
    } cases[] = {
        {"3456031", "wake-up: ring 3456031 \"Work\""},
        {"2304000", "wake-up: missed 2304000 \"\" due 2026-12-16T05:00:00"},
        {"reinit", "wake-up: reschedule"},
        {"0", "wake-up: no alarm 0"},
        {"123", "wake-up: no alarm 123"},
        {"abc", ""},
        {"-5", ""},
        {"99999999999", ""},
        {std::string(20000, 'x'), ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({c.commandLine}), 0) << c.commandLine.substr(0, 20);
        // A reschedule afterwards shows that anything logged before it came from this start.
        if (c.commandLine != "reinit") {
            EXPECT_EQ(Run({"reinit"}), 0);
        }
        std::string seen;
        ASSERT_TRUE(WaitForLine(*first, "wake-up: reschedule", &seen, 10000)) << seen;
        if (!c.logged.empty())
            EXPECT_NE(seen.find(c.logged), std::string::npos) << c.commandLine << ": " << seen;
        else
            EXPECT_EQ(seen.find("wake-up: ring"), std::string::npos) << seen;
    }
    // The rung week-day alarm is scheduled for its next day; the missed one-shot one is off.
    int alarms = 0;
    for (const auto& n : Notifications())
        alarms += n.trigger.type == NotificationTrigger::Type::Time;
    EXPECT_EQ(alarms, 1);
}

TEST_F(InstanceTest, TheSocketRefusesAnythingButWakeUpRequests)
{
    auto first = StartFirst();
    const std::string socket = SocketPath();
    for (const std::string& bad : {std::string("garbage"), std::string("QUELLOR/1 front 11059200"),
                                   std::string("QUELLOR/1 wake 3456031"), std::string(200, 'Q'),
                                   std::string("\x01\x02\xff")}) {
        SendWakeUpMessage(socket, bad);
        std::string seen;
        EXPECT_TRUE(WaitForLine(*first, "refused", &seen, 10000)) << bad.substr(0, 20);
    }
    if (geteuid() == 0) {
        // A client of another user: nothing it sends may act.
        pid_t pid = fork();
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            SendWakeUpMessage(socket, FormatWakeUp({true, 3456031}));
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(SendWakeUpMessage(socket, FormatWakeUp({false, -1})));
    std::string seen;
    ASSERT_TRUE(WaitForLine(*first, "wake-up: reschedule", &seen, 10000)) << seen;
    EXPECT_EQ(seen.find("ring"), std::string::npos) << seen;
}

TEST_F(InstanceTest, AKilledInstanceDoesNotBlockTheNext)
{
    {
        auto first = StartFirst();
        first->kill();
        first->waitForFinished();
    }
    auto next = StartFirst(); // comes up as the first instance again
    EXPECT_EQ(Run({"reinit"}), 0);
    EXPECT_TRUE(WaitForLine(*next, "wake-up: reschedule", nullptr, 10000));
}

TEST_F(InstanceTest, TwoFirstStartsAtOnceLeaveOneInstance)
{
    auto a = Start({}), b = Start({});
    // One of them comes up; the other forwards to it and ends, its work done.
    QProcess* running = nullptr;
    QProcess* other = nullptr;
    for (int i = 0; i < 2 && !running; ++i) {
        QProcess& c = i == 0 ? *a : *b;
        QProcess& d = i == 0 ? *b : *a;
        if (WaitForLine(c, "quellor: ready", nullptr, 5000)) {
            running = &c;
            other = &d;
        }
    }
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(ExitCode(*other), 0);
    EXPECT_EQ(Run({"reinit"}), 0);
    EXPECT_TRUE(WaitForLine(*running, "wake-up: reschedule", nullptr, 10000));
}

TEST_F(InstanceTest, AnAlarmStartWithoutInstanceRingsInTheNewWindow)
{
    {
        auto first = StartFirst("3456031");
        std::string seen;
        EXPECT_TRUE(WaitForLine(*first, "wake-up: ring 3456031", &seen, 10000)) << seen;
    }
    // The key of a deleted alarm: the window opens and rings nothing.
    auto next = StartFirst("2304001");
    std::string seen;
    EXPECT_TRUE(WaitForLine(*next, "wake-up: no alarm 2304001", &seen, 10000)) << seen;
}

// The ends of the clock's range in the zones farthest from UTC, where local dates reach 1969
// and the year 10000: the status, a reinit, a window that rings an alarm and one that finds the
// week-day alarm missed all work there.
TEST_F(InstanceTest, EveryInstantOfTheClockIsHandled)
{
    const struct {
        const char* clock;
        const char* zone; // Etc/GMT+12 is UTC-12
        const char* next; // of the week-day alarm at 07:30
        const char* due;  // an alarm due every day at the clock's local time
    } cases[] = {
        {"0", "Etc/GMT+12", "next 1970-01-01 07:30:00", "5529727"},             // 12:00:00
        {"0", "Etc/GMT-14", "next 1970-01-02 07:30:00", "6451327"},             // 14:00:00
        {"253402300799", "Etc/GMT+12", "next 10000-01-03 07:30:00", "5529599"}, // 11:59:59
        {"253402300799", "Etc/GMT-14", "next 10000-01-03 07:30:00", "6451199"}, // 13:59:59
    };
    for (const auto& c : cases) {
        std::ofstream(dir.file("clock"), std::ios::trunc) << c.clock;
        {
            SimDevice device(dir.path());
            CStorage(device.registry(), device.clock()).WriteAlarmInt(c.due, "activated", 1);
        }
        environment.insert(QStringLiteral("TZ"), QString::fromLatin1(c.zone));
        const std::string what = std::string(c.clock) + " " + c.zone;
        std::string output;
        EXPECT_EQ(Run({"--status"}, &output), 0) << what << ": " << output;
        EXPECT_NE(output.find(c.next), std::string::npos) << what << ": " << output;
        EXPECT_EQ(Run({"--status", "--json"}), 0) << what;
        EXPECT_EQ(Run({"reinit"}), 0) << what;
        auto first = StartFirst(c.due);
        std::string seen;
        EXPECT_TRUE(WaitForLine(*first, "wake-up: ring " + std::string(c.due), &seen, 10000))
            << what << seen;
        EXPECT_EQ(Run({"3456031"}), 0) << what;
        EXPECT_TRUE(WaitForLine(*first, "wake-up: missed 3456031", &seen, 10000)) << what << seen;
        EXPECT_EQ(Run({"reinit"}), 0) << what;
        EXPECT_TRUE(WaitForLine(*first, "wake-up: reschedule", &seen, 10000)) << what << seen;
        first->kill();
        first->waitForFinished();
    }
}
