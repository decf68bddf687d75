// How soon a due alarm is seen and heard: from the start of `quellor KEY` (no instance running,
// 100 alarms stored) to the ringing window's first paint, offscreen and under Xvfb, against a
// trivial Qt program that shows one full-screen dialog, measured in the same run; and from the
// same start to the first audible sample at a PulseAudio null sink's monitor, with and without a
// display.

#include "core/Storage.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimClock.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"
#include "testing/qt/PulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace quellor;
using quellor::test::ChildProcess;

namespace {

// Private folders of this computer's device with 100 stored alarms, one of which rings a tone.
struct Home {
    test::TempDir dir;
    std::string wav;
    std::string lastKey;
    Home()
    {
        for (const char* name : {"home", "data", "config", "runtime"})
            std::filesystem::create_directories(dir.file(name));
        std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
        wav = dir.file("tone.wav");
        test::WriteToneWav(wav, 30.0);
        SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
        SimClock clock;
        CStorage storage(registry, clock);
        RegistryTransaction tx(registry);
        for (int i = 0; i < 99; ++i)
            storage.WriteAlarmInt(std::to_string((i * 613 % 86400) * 128 + 96), "activated", 1);
        tx.commit();
    }
    // The key of the alarm that rings, stored anew (in place of the last one, so that 100
    // alarms stay stored) as due a second ago on this computer's clock, every day: a start long
    // after an alarm's time rings nothing.
    std::string dueKey()
    {
        FollowTimeZone();
        const LocalTime now = BreakDownLocal(std::time(nullptr) - 1);
        const std::string key =
            std::to_string((now.hour * 3600 + now.minute * 60 + now.second) * 128 + 127);
        SqliteRegistry registry(dir.file("data") + "/quellor/registry.db");
        SimClock clock;
        CStorage storage(registry, clock);
        RegistryTransaction tx(registry);
        if (!lastKey.empty())
            registry.deleteKey(kProgramHive, std::string(kRootKey) + "\\" + lastKey);
        lastKey = key;
        storage.WriteAlarmInt(key, "activated", 1);
        storage.WriteAlarmString(key, "title", "Work");
        storage.WriteAlarmString(key, "playlist0", wav);
        storage.WriteAlarmInt(key, "playlistCount", 1);
        storage.WriteAlarmInt(key, "snooze", 180);
        tx.commit();
        return key;
    }
    // The environment of a start on this device: no bus of this computer, the sound server
    // given, and a display (":N", "offscreen" or none).
    void apply(const std::string& pulseServer, const std::string& display)
    {
        setenv("HOME", dir.file("home").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.file("runtime").c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus")).c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus")).c_str(), 1);
        unsetenv("QUELLOR_DEVICE");
        if (pulseServer.empty())
            setenv("PULSE_SERVER", ("unix:" + dir.file("no-pulse")).c_str(), 1);
        else
            setenv("PULSE_SERVER", pulseServer.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        if (display == "offscreen")
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        else if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
    }
};

Home& SharedHome()
{
    static Home home;
    return home;
}

// An X server for the benchmarks of this process.
struct XServer {
    std::unique_ptr<ChildProcess> process;
    std::string display = ":87";
    std::string problem;
    XServer()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            problem = "Xvfb is not installed (scripts/setup.sh installs it)";
            return;
        }
        process = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/usr/bin/Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
            usleep(25000);
        if (!std::filesystem::exists(socket))
            problem = "Xvfb did not start";
    }
};

XServer& SharedX()
{
    static XServer x;
    return x;
}

struct Sound {
    test::PulseServer pulse;
    std::unique_ptr<QCoreApplication> app;
    Sound()
    {
        static int argc = 1;
        static char name[] = "quellor_ringing_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
    }
};

Sound& SharedSound()
{
    static Sound sound;
    return sound;
}

// Ends a ringing program as the session's end would, and waits for it.
void Stop(ChildProcess& child)
{
    child.sendSignal(SIGTERM);
    child.wait();
}

bool Display(benchmark::State& state, const std::string& platform, std::string& display)
{
    if (platform != "xvfb") {
        display = platform;
        return true;
    }
    XServer& x = SharedX();
    if (!x.problem.empty()) {
        state.SkipWithError(x.problem.c_str());
        return false;
    }
    display = x.display;
    return true;
}

// From the start of `argv` to the line that says its window was painted.
void StartToShown(benchmark::State& state, const std::string& platform, bool trivial)
{
    std::string display;
    if (!Display(state, platform, display))
        return;
    SharedHome().apply("", display);
    for (auto _ : state) {
        const std::string key = trivial ? std::string() : SharedHome().dueKey();
        const auto start = std::chrono::steady_clock::now();
        ChildProcess child(trivial ? std::vector<std::string>{QUELLOR_TRIVIAL_FULLSCREEN}
                                   : std::vector<std::string>{QUELLOR_BINARY, key},
                           true);
        const bool shown =
            child.waitFor(trivial ? "dialog is on the screen" : "is on the screen", nullptr, 20000);
        const auto end = std::chrono::steady_clock::now();
        Stop(child);
        if (!shown) {
            state.SkipWithError("the window did not show within 20 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// From the start of `quellor KEY` to the first audible sample at the sink.
void StartToHeard(benchmark::State& state, const std::string& platform)
{
    Sound& sound = SharedSound();
    if (!sound.pulse.ok()) {
        state.SkipWithError(("no PulseAudio server: " + sound.pulse.problem()).c_str());
        return;
    }
    std::string display;
    if (!Display(state, platform, display))
        return;
    SharedHome().apply(sound.pulse.server(), display);
    test::MonitorRecording recording(sound.pulse);
    for (auto _ : state) {
        // Silence first, long enough for the monitor to show it.
        QThread::msleep(300);
        recording.drain();
        std::size_t next = recording.count();
        const std::string key = SharedHome().dueKey();
        QElapsedTimer clock;
        clock.start();
        ChildProcess child({QUELLOR_BINARY, key}, true);
        bool heard = false;
        while (!heard && clock.elapsed() < 20000) {
            recording.drain();
            for (; next < recording.count() && !heard; ++next)
                heard = std::abs(static_cast<int>(recording.sample(next))) > 8;
            if (!heard)
                QThread::usleep(200);
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        Stop(child);
        if (!heard) {
            state.SkipWithError("no sound reached the sink within 20 s");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK_CAPTURE(StartToShown, RingingWindowOffscreen, std::string("offscreen"), false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToShown, TrivialDialogOffscreen, std::string("offscreen"), true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToShown, RingingWindowXvfb, std::string("xvfb"), false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToShown, TrivialDialogXvfb, std::string("xvfb"), true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToHeard, WithoutDisplay, std::string())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(StartToHeard, Xvfb, std::string("xvfb"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
