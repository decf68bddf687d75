// A due alarm rings from the real executable: without a display on a folder-rooted simulated
// device (what it asks of the device, how it ends, what is stored afterwards), after a kill, and
// with real sound at a PulseAudio null sink.

#include "core/RingingRecord.h"
#include "core/Storage.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"
#include "testing/qt/PulseServer.h"
#include "testing/qt/QtTestApp.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

using namespace quellor;
using quellor::test::TempDir;
using quellor::test::WaitForLine;

namespace {

const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
const std::string kWeekly = "3456031"; // 07:30 Monday to Friday
const std::string kOnce = "3417600";   // 07:25, once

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

// Runs a command to its end; its exit code, or -1000 less the signal that ended it.
int RunQuellor(const std::vector<std::string>& args, std::string* output = nullptr)
{
    auto process = Start(args);
    process->waitForFinished(30000);
    if (output)
        *output = process->readAll().toStdString();
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode()
                                                         : -1000 - process->exitCode();
}

// Waits for a process that was asked to end.
int Ended(QProcess& process)
{
    if (!process.waitForFinished(15000))
        return -2000;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
}

// Two stored alarms on a simulated device without a display, on Wednesday 16 December 2026 at
// 07:30:05, when both are due; the device's power manager suspends after 600 s on mains and
// 60 s on battery, its sound is quiet and muted.
class NoDisplayRinging : public ::testing::Test {
protected:
    NoDisplayRinging()
    {
        test::EnsureQtApplication();
        env.set("QUELLOR_DEVICE", dir.path());
        env.set("TZ", "Europe/Berlin");
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.set(name, std::nullopt);
        SetClock("2026-12-16T07:30:05");
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        for (const std::string& key : {kWeekly, kOnce}) {
            storage.WriteAlarmInt(key, "activated", 1);
            storage.WriteAlarmInt(key, "vibrate", 1);
            storage.WriteAlarmInt(key, "forceVolume", 1);
            storage.WriteAlarmInt(key, "volume", 80);
        }
        storage.WriteAlarmString(kWeekly, "title", "Work");
        IRegistry& registry = device.registry();
        registry.createKey(RegistryHive::LocalMachine, kTimeouts);
        registry.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                          RegistryValue::fromNumber(600));
        registry.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                          RegistryValue::fromNumber(60));
        device.simVolume().setWord(0x2000);
        device.simVolume().setMute(true);
    }

    void SetClock(const std::string& local) { std::ofstream(dir.file("clock")) << local << "\n"; }

    std::string Log()
    {
        std::ifstream in(dir.file("device.log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Logged(const std::string& line) { return Log().find(line + "\n") != std::string::npos; }

    std::unique_ptr<QProcess> Ring(const std::string& key)
    {
        auto process = Start({key});
        std::string seen;
        EXPECT_TRUE(WaitForLine(*process, "rings without its window", &seen, 30000)) << seen;
        return process;
    }

    // What is left on the device once an alarm has stopped ringing: nothing of the ringing.
    void ExpectPutBack()
    {
        SimDevice device(dir.path());
        EXPECT_EQ(
            device.registry().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
            RegistryValue::fromNumber(60));
        EXPECT_EQ(device.simVolume().word(), 0x2000u);
        EXPECT_TRUE(device.simVolume().isMuted());
        EXPECT_EQ(LoadRingingRecord(device.registry()), std::nullopt);
        const std::string log = Log();
        EXPECT_LT(log.rfind("led 0 on"), log.rfind("led 0 off")) << log;
        EXPECT_LT(log.rfind("suspend blocked"), log.rfind("suspend allowed")) << log;
    }

    int Activated(const std::string& key)
    {
        SimDevice device(dir.path());
        return CStorage(device.registry(), device.clock()).ReadAlarmInt(key, "activated", -1);
    }
    bool Scheduled(const std::string& key)
    {
        for (const NotificationInfo& n : SimDevice(dir.path()).simNotifications().all())
            if (n.trigger.arguments == key)
                return true;
        return false;
    }

    TempDir dir;
    test::Environment env;
};

TEST_F(NoDisplayRinging, RingsWithoutAWindowUntilStopRingingAndIsReArmedAfterwards)
{
    auto ringing = Ring(kWeekly);
    // While it rings: the backlight forced on, suspend blocked, vibration, the volume forced
    // and unmuted.
    EXPECT_TRUE(Logged("power bkl1: D0")) << Log();
    EXPECT_TRUE(Logged("suspend blocked")) << Log();
    EXPECT_TRUE(Logged("led 0 on")) << Log();
    EXPECT_TRUE(Logged("mute off")) << Log();
    {
        SimDevice device(dir.path());
        EXPECT_EQ(device.simVolume().word(), 52428u);
        EXPECT_TRUE(LoadRingingRecord(device.registry()));
    }

    std::string output;
    EXPECT_EQ(RunQuellor({"--stop-ringing"}, &output), 0) << output;
    EXPECT_EQ(Ended(*ringing), 0);
    ExpectPutBack();
    // A week-day alarm stays active and is scheduled for its next day.
    EXPECT_EQ(Activated(kWeekly), 1);
    EXPECT_TRUE(Scheduled(kWeekly));
    // No end sound: it was stopped from outside, not ended by its user.
    EXPECT_FALSE(Logged("sound 198")) << Log();
}

TEST_F(NoDisplayRinging, TheSessionEndingEndsItAndAOneShotAlarmIsDeactivated)
{
    auto ringing = Ring(kOnce);
    ringing->terminate(); // SIGTERM, as at logout
    EXPECT_EQ(Ended(*ringing), 0);
    ExpectPutBack();
    EXPECT_EQ(Activated(kOnce), 0);
    EXPECT_FALSE(Scheduled(kOnce));
    EXPECT_TRUE(Scheduled(kWeekly));
}

TEST_F(NoDisplayRinging, AStartAfterAKillWhileRingingPutsTheDeviceBack)
{
    auto ringing = Ring(kWeekly);
    ringing->kill();
    ringing->waitForFinished();
    {
        SimDevice device(dir.path());
        EXPECT_EQ(
            device.registry().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
            RegistryValue::fromNumber(0));
        EXPECT_FALSE(device.simVolume().isMuted());
    }
    EXPECT_EQ(RunQuellor({"reinit"}), 0);
    SimDevice device(dir.path());
    EXPECT_EQ(device.registry().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
              RegistryValue::fromNumber(60));
    EXPECT_EQ(device.simVolume().word(), 0x2000u);
    EXPECT_TRUE(device.simVolume().isMuted());
    EXPECT_EQ(LoadRingingRecord(device.registry()), std::nullopt);
}

// The computer slept through 07:25 and the scheduler starts the alarm at 09:30: it ends by
// itself, display or not, without a sound; the user is told and the one-shot alarm is off.
TEST_F(NoDisplayRinging, ALateStartEndsByItselfWithoutASoundAndIsTold)
{
    SetClock("2026-12-16T09:30:00");
    for (const bool display : {false, true}) {
        std::filesystem::remove(dir.file("device.log"));
        {
            SimDevice device(dir.path());
            CStorage(device.registry(), device.clock()).WriteAlarmInt(kOnce, "activated", 1);
        }
        if (display)
            env.set("QT_QPA_PLATFORM", "offscreen");
        std::string output;
        EXPECT_EQ(RunQuellor({kOnce}, &output), 0) << output;
        env.set("QT_QPA_PLATFORM", std::nullopt);
        EXPECT_NE(output.find("was due at 2026-12-16T07:25:00, more than 15 minutes ago"),
                  std::string::npos)
            << output;
        const std::string log = Log();
        for (const char* rang : {"player", "sound", "led 0 on", "suspend blocked", "mute off"})
            EXPECT_EQ(log.find(rang), std::string::npos) << rang << " in " << log;
        EXPECT_TRUE(Logged("notice tell Missed alarm | Due 12/16/2026 7:25:00 AM. It did not ring: "
                           "the computer was asleep or switched off."))
            << log;
        EXPECT_EQ(Activated(kOnce), 0) << display;
        EXPECT_FALSE(Scheduled(kOnce));
        EXPECT_TRUE(Scheduled(kWeekly));
        SimDevice device(dir.path());
        EXPECT_EQ(CStorage(device.registry(), device.clock()).ReadMissed(kOnce),
                  test::Local(2026, 12, 16, 7, 25));
    }
}

// A start two hours late that reaches an instance where another alarm rings is told there.
TEST_F(NoDisplayRinging, ALateWakeUpToTheRunningInstanceIsToldAndTheOtherRingsOn)
{
    auto ringing = Ring(kWeekly);
    SetClock("2026-12-16T09:30:00");
    std::string output;
    EXPECT_EQ(RunQuellor({kOnce}, &output), 0) << output;
    std::string seen;
    EXPECT_TRUE(WaitForLine(*ringing, "missed, not rung", &seen, 10000)) << seen;
    EXPECT_EQ(Activated(kOnce), 0);
    EXPECT_EQ(ringing->state(), QProcess::Running) << "the alarm that rings goes on";
    EXPECT_EQ(RunQuellor({"--stop-ringing"}, &output), 0) << output;
    EXPECT_EQ(Ended(*ringing), 0);
}

TEST_F(NoDisplayRinging, AKeyThatNamesNoAlarmRingsNothing)
{
    std::string output;
    EXPECT_EQ(RunQuellor({"123"}, &output), 0) << output;
    EXPECT_FALSE(Logged("led 0 on")) << Log();
    EXPECT_NE(output.find("nothing rings"), std::string::npos) << output;
    // Nothing runs to stop.
    EXPECT_EQ(RunQuellor({"--stop-ringing"}, &output), 1);
    EXPECT_NE(output.find("not running"), std::string::npos) << output;
}

// The key name of an alarm due a second ago on this computer's clock.
std::string DueNow(unsigned weekDays)
{
    FollowTimeZone(); // the zone of this computer, as the program started next has it
    const LocalTime now = BreakDownLocal(std::time(nullptr) - 1);
    return std::to_string((now.hour * 3600 + now.minute * 60 + now.second) * 128 + weekDays);
}

// Sound at a null sink, from the program on this computer's device with private folders.
class RealSoundRinging : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureQtApplication();
        if (!pulse.ok())
            GTEST_SKIP() << pulse.problem();
        for (const char* name : {"home", "data", "config", "runtime"})
            std::filesystem::create_directories(dir.file(name));
        std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
        env.set("QUELLOR_DEVICE", std::nullopt);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.set(name, std::nullopt);
        env.set("HOME", dir.file("home"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("XDG_CONFIG_HOME", dir.file("config"));
        env.set("XDG_RUNTIME_DIR", dir.file("runtime"));
        env.set("PULSE_SERVER", pulse.server());
        // No bus of this computer: no user manager, no logind, no notification service.
        env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.file("no-session-bus"));
        env.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir.file("no-system-bus"));
        // The program links no test fixture: in a sanitized build it is told here what of
        // libpulse and GStreamer it may leave behind (testing/SanitizerSuppressions.cpp).
        const std::string suppressions = dir.file("lsan.supp");
        std::ofstream(suppressions) << "leak:libpulse.so.0\nleak:libglib-2.0.so\n"
                                       "leak:__vasprintf_internal\nleak:libfontconfig.so\n";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        env.set("LSAN_OPTIONS",
                std::string(lsan ? lsan + std::string(":") : "") + "suppressions=" + suppressions);

        wav = dir.file("tone.wav");
        test::WriteToneWav(wav, 20.0);
        SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
        SimClock clock;
        CStorage storage(registry, clock);
        storage.WriteAlarmInt(weekly, "activated", 1);
        storage.WriteAlarmInt(weekly, "forceVolume", 1);
        storage.WriteAlarmInt(weekly, "volume", 80);
        storage.WriteAlarmString(weekly, "playlist0", wav);
        storage.WriteAlarmInt(weekly, "playlistCount", 1);
        storage.WriteAlarmInt(weekly, "snooze", 180);
        pulse.pactl(std::string("set-sink-volume ") + test::PulseServer::kSink + " 19661");
        pulse.pactl(std::string("set-sink-mute ") + test::PulseServer::kSink + " 1");
    }

    bool Muted()
    {
        return pulse.pactl(std::string("get-sink-mute ") + test::PulseServer::kSink).find("yes") !=
               std::string::npos;
    }

    TempDir dir;
    test::Environment env;
    test::PulseServer pulse;
    std::string wav;
    // Alarms due a second ago on this computer's clock, in time to ring: every day, and once.
    std::string weekly = DueNow(127), once = DueNow(0);
};

TEST_F(RealSoundRinging, WithoutAnySoundServerTheAlarmRingsAllTheSameAndEnds)
{
    env.set("PULSE_SERVER", "unix:" + dir.file("no-sound-server"));
    auto ringing = Start({weekly});
    std::string seen;
    ASSERT_TRUE(WaitForLine(*ringing, "rings without its window", &seen, 30000)) << seen;
    EXPECT_EQ(RunQuellor({"--stop-ringing"}), 0);
    EXPECT_EQ(Ended(*ringing), 0);
    SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);
}

// Whether a stretch of samples holds sound.
bool Audible(const std::vector<std::int16_t>& samples)
{
    for (std::int16_t s : samples)
        if (s > 300 || s < -300)
            return true;
    return false;
}

TEST_F(RealSoundRinging, TheAlarmIsHeardAtTheSinkUntilItIsStopped)
{
    test::MonitorRecording recording(pulse);
    auto ringing = Start({weekly});
    std::vector<std::int16_t> samples;
    const bool heard = test::ProcessEventsUntil(
        [&] {
            samples = recording.samples();
            return Audible(samples);
        },
        20000);
    std::string output = ringing->readAll().toStdString();
    ASSERT_TRUE(heard) << "nothing reached the sink; the program said: " << output;
    EXPECT_FALSE(Muted()) << "the forced volume unmutes the sink";

    EXPECT_EQ(RunQuellor({"--stop-ringing"}), 0);
    EXPECT_EQ(Ended(*ringing), 0) << output << ringing->readAll().toStdString();
    // Silent from a moment after the end on.
    test::ProcessEventsUntil([] { return false; }, 300);
    const std::size_t stopped = recording.samples().size();
    test::ProcessEventsUntil([] { return false; }, 1000);
    samples = recording.samples();
    EXPECT_FALSE(Audible(std::vector<std::int16_t>(samples.begin() + stopped, samples.end())));
    EXPECT_TRUE(Muted());
    EXPECT_NE(pulse.pactl(std::string("get-sink-volume ") + test::PulseServer::kSink).find("19661"),
              std::string::npos);
}

// Asks the window with the title to close, as a desktop does (WM_DELETE_WINDOW).
const char* const kCloseWindow = R"PY(
import ctypes, subprocess, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", Message), ("pad", ctypes.c_long * 24)]
window = int(subprocess.check_output(["xdotool", "search", "--name", sys.argv[1]]).split()[0])
d = x.XOpenDisplay(None)
e = Event()
e.message.type = 33  # ClientMessage
e.message.window = window
e.message.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.message.format = 32
e.message.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
)PY";

TEST_F(RealSoundRinging, OnAScreenAKeySnoozesAndClosingTheWindowEndsIt)
{
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/python3"}) {
        if (access(tool, X_OK) != 0)
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }
    {
        SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
        SimClock clock;
        CStorage storage(registry, clock);
        storage.WriteAlarmInt(once, "activated", 1);
        storage.WriteAlarmInt(once, "forceVolume", 1);
        storage.WriteAlarmInt(once, "volume", 80);
        storage.WriteAlarmString(once, "playlist0", wav);
        storage.WriteAlarmInt(once, "playlistCount", 1);
        storage.WriteAlarmInt(once, "snooze", 180);
    }
    QProcess server;
    server.start(QStringLiteral("/usr/bin/Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    std::string number;
    if (!test::ReadLine(server, number, 20000) || number.empty())
        GTEST_SKIP() << "Xvfb did not start";
    env.set("DISPLAY", ":" + number);

    test::MonitorRecording recording(pulse);
    auto ringing = Start({once});
    std::string seen;
    ASSERT_TRUE(WaitForLine(*ringing, "is on the screen", &seen, 30000)) << seen;
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            samples = recording.samples();
            return Audible(samples);
        },
        20000))
        << "nothing reached the sink";
    EXPECT_FALSE(Muted());

    // A key snoozes: the sink falls silent.
    ASSERT_EQ(std::system("xdotool key a"), 0);
    test::ProcessEventsUntil([] { return false; }, 500);
    const std::size_t snoozed = recording.samples().size();
    test::ProcessEventsUntil([] { return false; }, 1000);
    samples = recording.samples();
    EXPECT_FALSE(Audible(std::vector<std::int16_t>(samples.begin() + snoozed, samples.end())))
        << "still sounding during the snooze";

    // Closing the window ends the alarm; the one-shot alarm is deactivated afterwards.
    const std::string script = dir.file("close.py");
    std::ofstream(script) << kCloseWindow;
    ASSERT_EQ(std::system(("python3 " + script + " '^Alarm$'").c_str()), 0);
    SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
    SimClock clock;
    CStorage storage(registry, clock);
    EXPECT_TRUE(test::ProcessEventsUntil(
        [&] { return storage.ReadAlarmInt(once, "activated", -1) == 0; }, 10000))
        << "the one-shot alarm is still active";
    EXPECT_TRUE(Muted());
    EXPECT_NE(pulse.pactl(std::string("get-sink-volume ") + test::PulseServer::kSink).find("19661"),
              std::string::npos);
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);

    ringing->terminate();
    EXPECT_EQ(Ended(*ringing), 0);
    server.terminate();
    server.waitForFinished();
}

} // namespace
