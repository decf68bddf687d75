// The program entry as separate processes on a folder-rooted simulated device: the "reinit"
// start, the single instance, forwarding to the running instance and the checks on its socket.

#include "core/Storage.h"
#include "platform/common/WakeUpMessage.h"
#include "platform/instance/SingleInstance.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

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

// The real executable with its standard output and error in one stream, as a user sees them.
std::unique_ptr<QProcess> Start(const std::vector<std::string>& args)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    for (const std::string& a : args)
        arguments << QString::fromStdString(a);
    process->start(QStringLiteral(QUELLOR_BINARY), arguments);
    return process;
}

// The exit code of a process that ended, or -1000 less the signal that ended it.
int ExitCode(QProcess& process)
{
    process.waitForFinished();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                        : -1000 - process.exitCode();
}

// 07:30 on Monday to Friday, and a one-shot alarm at 05:00, on Wednesday 16 December 2026 06:00.
class InstanceTest : public ::testing::Test {
protected:
    InstanceTest()
    {
        setenv("QUELLOR_DEVICE", dir.path().c_str(), 1);
        setenv("TZ", "Europe/Berlin", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::ofstream(dir.file("clock")) << "2026-12-16T06:00:00\n";
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        storage.WriteAlarmInt("3456031", "activated", 1);
        storage.WriteAlarmString("3456031", "title", "Work");
        storage.WriteAlarmInt("2304000", "activated", 1);
    }
    ~InstanceTest() override
    {
        unsetenv("QUELLOR_DEVICE");
        unsetenv("QT_QPA_PLATFORM");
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
};

} // namespace

TEST_F(InstanceTest, ReinitWithoutAnInstanceSchedulesAndShowsNothing)
{
    unsetenv("QT_QPA_PLATFORM"); // no display of any kind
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
        EXPECT_EQ(Run({c.commandLine}), 255) << c.commandLine.substr(0, 20);
        // A reschedule afterwards shows that anything logged before it came from this start.
        if (c.commandLine != "reinit") {
            EXPECT_EQ(Run({"reinit"}), 255);
        }
        std::string seen;
        ASSERT_TRUE(WaitForLine(*first, "wake-up: reschedule", &seen, 10000)) << seen;
        if (!c.logged.empty())
            EXPECT_NE(seen.find(c.logged), std::string::npos) << c.commandLine << ": " << seen;
        else
            EXPECT_EQ(seen.find("wake-up: ring"), std::string::npos) << seen;
    }
    // The rung week-day alarm is scheduled for its next day; the one-shot one is untouched.
    int alarms = 0;
    for (const auto& n : Notifications())
        alarms += n.trigger.type == NotificationTrigger::Type::Time;
    EXPECT_EQ(alarms, 2);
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
    EXPECT_EQ(Run({"reinit"}), 255);
    EXPECT_TRUE(WaitForLine(*next, "wake-up: reschedule", nullptr, 10000));
}

TEST_F(InstanceTest, TwoFirstStartsAtOnceLeaveOneInstance)
{
    auto a = Start({}), b = Start({});
    // One of them comes up; the other forwards to it and ends with -1.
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
    EXPECT_EQ(ExitCode(*other), 255);
    EXPECT_EQ(Run({"reinit"}), 255);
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
