// Scheduling benchmarks, each against its anchor measured in the same run, one anchor and one
// subject process per round:
// - `quellor reinit` with 100 activated alarms on the simulated device, against
//   `quellor --version`;
// - the same against python3-dbusmock's systemd on a private bus, with nothing to change (a
//   login) and with every alarm moved (a change of time zone), against the simulated device;
//   the calls the manager answered per reinit are counted;
// - `quellor --status --json` with 1,000 alarms and 1,000 scheduled starts, against
//   `quellor --version`;
// - the process floor: `quellor --version` and `quellor reinit` against a Qt console program that
//   does nothing, with the shared libraries each loads.
// Each prints the medians of both, their ratio, and the calls where counted.

#include "bench/PairedRuns.h"
#include "core/Storage.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/SystemdMock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace quellor;
using quellor::test::SystemdMock;
using quellor::test::TempDir;

namespace {

using Env = std::map<std::string, std::string>;

// Runs `program` with `args` and the environment changed by `env` (an empty value removes the
// variable) to its end; its time in seconds, or a negative number when it failed.
double TimedRunOf(const char* program, const std::vector<std::string>& args, const Env& env)
{
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (env.count(var.substr(0, var.find('='))) == 0)
            vars.push_back(var);
    }
    for (const auto& [name, value] : env)
        if (!value.empty())
            vars.push_back(name + "=" + value);
    std::vector<char*> envp, argv{const_cast<char*>(program)};
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

// The same for this program.
double TimedRun(const std::vector<std::string>& args, const Env& env)
{
    return TimedRunOf(QUELLOR_BINARY, args, env);
}

// The shared libraries the dynamic loader maps for `program`, as ldd counts them.
int SharedLibraries(const char* program)
{
    const std::string command =
        std::string("LD_TRACE_LOADED_OBJECTS=1 '") + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int count = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe))
        count += std::strstr(line, ".so") != nullptr;
    pclose(pipe);
    return count;
}

// One anchor and one subject per round; the round's time is the subject's. `between` runs
// before each subject, untimed.
template <typename Subject, typename Anchor, typename Between>
void Paired(benchmark::State& state, Subject subject, Anchor anchor, Between between)
{
    std::vector<double> subjects, anchors;
    for (auto _ : state) {
        const double a = anchor();
        between();
        const double s = subject();
        if (a < 0 || s < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(s);
        subjects.push_back(s);
        anchors.push_back(a);
    }
    bench::ReportPaired(state, subjects, anchors);
}

std::string AlarmKey(int i)
{
    return std::to_string((i * 613 % 86400) * 128 + 31);
}

// A folder-rooted simulated device with `alarms` activated alarms and `starts` scheduled
// starts of this program.
struct SimFolder {
    SimFolder(int alarms, int starts)
    {
        std::ofstream(dir.file("clock")) << "2026-12-16T06:00:00\n";
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        RegistryTransaction tx(device.registry());
        for (int i = 0; i < alarms; ++i) {
            CAlarm alarm(device.clock().now());
            alarm.setTimeOnDate({2026, 12, 16}, (i * 613) % 86400);
            alarm.SetWeekDays(31);
            alarm.SetActivated(1);
            alarm.SetTitle("Alarm number " + std::to_string(i));
            storage.SaveAlarm(alarm);
        }
        tx.commit();
        std::vector<NotificationInfo> table;
        for (int i = 0; i < starts; ++i) {
            NotificationInfo n;
            n.handle = static_cast<NotificationHandle>(i + 1);
            n.trigger.application = "/usr/bin/quellor";
            n.trigger.arguments = AlarmKey(i);
            n.trigger.startInstant = 1797400000 + i * 60;
            n.trigger.start = {2026, 12, 3, 16, 6, 0, 0, 0};
            n.trigger.end = n.trigger.start;
            table.push_back(n);
        }
        std::ofstream(dir.file("notifications")) << SimNotifications::serialise(table);
    }
    Env env() const { return {{"QUELLOR_DEVICE", dir.path()}}; }
    TempDir dir;
};

double Version()
{
    return TimedRun({"--version"}, {});
}

double TrivialQt()
{
    return TimedRunOf(QUELLOR_TRIVIAL_QT, {}, {});
}

// The process floor: what a start of this program costs before it does anything, against a Qt
// console program that does nothing, and the shared libraries each loads.
void BM_VersionAgainstTrivialQt(benchmark::State& state)
{
    Paired(state, Version, TrivialQt, [] {});
    state.counters["libraries"] = SharedLibraries(QUELLOR_BINARY);
    state.counters["anchor_libraries"] = SharedLibraries(QUELLOR_TRIVIAL_QT);
}
BENCHMARK(BM_VersionAgainstTrivialQt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_ReinitSimulated100AgainstTrivialQt(benchmark::State& state)
{
    SimFolder device(100, 0);
    TimedRun({"reinit"}, device.env());
    Paired(
        state, [&] { return TimedRun({"reinit"}, device.env()); }, TrivialQt, [] {});
}
BENCHMARK(BM_ReinitSimulated100AgainstTrivialQt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_ReinitSimulated100(benchmark::State& state)
{
    SimFolder device(100, 0);
    TimedRun({"reinit"}, device.env());
    Paired(
        state, [&] { return TimedRun({"reinit"}, device.env()); }, Version, [] {});
}
BENCHMARK(BM_ReinitSimulated100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_StatusJson1000Alarms1000Starts(benchmark::State& state)
{
    SimFolder device(1000, 1000);
    Paired(
        state,
        [&] {
            return TimedRun({"--status", "--json"}, device.env());
        },
        Version, [] {});
}
BENCHMARK(BM_StatusJson1000Alarms1000Starts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// This computer's side with the systemd mock: the registry lies in a private data folder.
struct MockedSession {
    MockedSession()
    {
        static int argc = 1;
        static char name[] = "quellor_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        if (!mock.startBus(why) || !mock.startManager(why))
            return;
        std::filesystem::create_directories(home.file("data/quellor"));
        SqliteRegistry registry(home.file("data/quellor/registry.db"));
        SimClock clock(1797400000);
        CStorage storage(registry, clock);
        RegistryTransaction tx(registry);
        for (int i = 0; i < 100; ++i)
            storage.WriteAlarmInt(AlarmKey(i), "activated", 1);
        tx.commit();
    }
    Env env(const char* zone) const
    {
        return {{"QUELLOR_DEVICE", ""},
                {"DBUS_SESSION_BUS_ADDRESS", mock.address()},
                {"HOME", home.path()},
                {"XDG_DATA_HOME", home.file("data")},
                {"XDG_CONFIG_HOME", home.file("config")},
                {"XDG_RUNTIME_DIR", home.path()},
                {"TZ", zone}};
    }
    std::unique_ptr<QCoreApplication> app;
    SystemdMock mock;
    std::string why;
    TempDir home;
};

void ReinitAgainstMock(benchmark::State& state, bool moveEveryAlarm)
{
    MockedSession session;
    if (!session.why.empty()) {
        state.SkipWithError(session.why.c_str());
        return;
    }
    SimFolder simulated(100, 0);
    TimedRun({"reinit"}, simulated.env());
    TimedRun({"reinit"}, session.env("Europe/Berlin"));
    int round = 0;
    std::size_t mark = 0, calls = 0;
    Paired(
        state,
        [&] {
            const char* zone = moveEveryAlarm && ++round % 2 ? "Asia/Tokyo" : "Europe/Berlin";
            const double t = TimedRun({"reinit"}, session.env(zone));
            calls += session.mock.callsSince(mark).size();
            return t;
        },
        [&] { return TimedRun({"reinit"}, simulated.env()); },
        [&] { mark = session.mock.callMark(); });
    state.counters["calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

void BM_ReinitSystemdMock100Unchanged(benchmark::State& state)
{
    ReinitAgainstMock(state, false);
}
BENCHMARK(BM_ReinitSystemdMock100Unchanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_ReinitSystemdMock100Moved(benchmark::State& state)
{
    ReinitAgainstMock(state, true);
}
BENCHMARK(BM_ReinitSystemdMock100Moved)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
