// Storage benchmarks: loading 1,000 alarms, saving one alarm against one bare durable SQLite
// transaction that writes the same values, exporting the deepest store there can be, and the
// whole `quellor --status --json` process.

#include "core/RegFile.h"
#include "core/Storage.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimDevice.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>

using namespace quellor;

extern char** environ;

namespace {

std::string MakeTempDir()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quellor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void FillAlarm(CAlarm& alarm, int i)
{
    alarm.setTimeOnDate({2026, 12, 16}, (i * 83) % 86400);
    alarm.SetWeekDays(static_cast<std::uint8_t>(i % 128));
    alarm.SetTitle("Alarm number " + std::to_string(i));
    alarm.SetMessageText("Time to get up, it is a quite ordinary message");
    alarm.SetPlaylist({"/home/user/Music/first song.ogg", "/home/user/Music/second song.mp3"});
}

// A folder-rooted simulated device holding 1,000 alarms.
struct Thousand {
    Thousand() : folder(MakeTempDir())
    {
        SimDevice device(folder);
        device.simClock().set(1781600000);
        CStorage storage(device.registry(), device.clock());
        RegistryTransaction tx(device.registry());
        for (int i = 0; i < 1000; ++i) {
            CAlarm alarm(device.clock().now());
            FillAlarm(alarm, i);
            storage.SaveAlarm(alarm);
        }
        tx.commit();
    }
    ~Thousand() { std::filesystem::remove_all(folder); }
    std::string folder;
};

Thousand& SharedThousand()
{
    static Thousand thousand;
    return thousand;
}

void BM_LoadAlarms1000(benchmark::State& state)
{
    SimDevice device(SharedThousand().folder);
    CStorage storage(device.registry(), device.clock());
    for (auto _ : state) {
        std::size_t n = 0;
        storage.LoadAlarms([&](std::unique_ptr<CAlarm> a) { n += a != nullptr; });
        if (n != 1000)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_LoadAlarms1000)->Unit(benchmark::kMillisecond);

// The same, but opening the store first, as a freshly started process does.
void BM_OpenAndLoadAlarms1000(benchmark::State& state)
{
    const std::string folder = SharedThousand().folder;
    for (auto _ : state) {
        SimDevice device(folder);
        CStorage storage(device.registry(), device.clock());
        std::size_t n = 0;
        storage.LoadAlarms([&](std::unique_ptr<CAlarm> a) { n += a != nullptr; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OpenAndLoadAlarms1000)->Unit(benchmark::kMillisecond);

void BM_SaveAlarm(benchmark::State& state)
{
    const std::string folder = MakeTempDir();
    {
        SimDevice device(folder);
        CStorage storage(device.registry(), device.clock());
        CAlarm alarm(1781600000);
        FillAlarm(alarm, 7);
        int i = 0;
        for (auto _ : state) {
            alarm.SetSnooze(++i); // a real change each time
            if (!storage.SaveAlarm(alarm))
                state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAlarm)->Unit(benchmark::kMicrosecond);

// One durable SQLite transaction writing the twelve values of a saved alarm, with the same
// journal and synchronisation settings, and nothing of ours around it.
void BM_BareDurableTransaction(benchmark::State& state)
{
    const std::string folder = MakeTempDir();
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/bare.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,"
                 " type INTEGER NOT NULL, data NOT NULL, PRIMARY KEY(key, name)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO vals(key, name, type, data) VALUES (7, ?, ?, ?)",
                       -1, &st, nullptr);
    const char* numbers[] = {"activated", "random",  "snooze", "forceVolume",
                             "volume",    "vibrate", "quiz",   "playlistCount"};
    const char* texts[] = {"message", "title", "playlist0", "playlist1"};
    int i = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* name : numbers) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, 4);
            sqlite3_bind_int(st, 3, ++i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        for (const char* name : texts) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_text(st, 3, "/home/user/Music/first song.ogg", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareDurableTransaction)->Unit(benchmark::kMicrosecond);

// An export of the deepest store there can be: one chain of keys 512 levels deep below the hive,
// with names of one character or of the longest, 255. Every key line carries the key's whole
// path, so the file grows with the depth times the path's length; the counter gives its size.
void BM_ExportDeepestChain(benchmark::State& state)
{
    const std::string name(static_cast<std::size_t>(state.range(0)), 'k');
    SqliteRegistry registry(":memory:");
    std::string path(kRootKey);
    for (std::size_t depth = 4; depth <= kMaxKeyDepth; ++depth)
        path += "\\" + name;
    if (!registry.createKey(RegistryHive::CurrentUser, path))
        state.SkipWithError("the chain could not be made");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto exported = ExportRegistryFile(registry);
        if (const auto* file = std::get_if<std::string>(&exported))
            bytes = file->size();
        else
            state.SkipWithError("the export failed");
    }
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportDeepestChain)->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);

// The whole process: start, open the store, load 1,000 alarms, write the JSON, end.
void BM_StatusJsonProcess(benchmark::State& state)
{
    const std::string device = "QUELLOR_DEVICE=" + SharedThousand().folder;
    char* argv[] = {const_cast<char*>(QUELLOR_BINARY), const_cast<char*>("--status"),
                    const_cast<char*>("--json"), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QUELLOR_DEVICE=", 0) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(device.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("cannot start quellor");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("quellor --status --json failed");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_StatusJsonProcess)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
