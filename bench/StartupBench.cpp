// Start-up benchmark: the time from a second start until the running instance handles its
// wake-up message. (The process floor, `reinit` and `--version` against a Qt console program
// that does nothing, is in SchedulingBench.cpp.)

#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace quellor;
using quellor::test::ChildProcess;

namespace {

struct Device100 {
    Device100()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quellor-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::ofstream(folder + "/clock") << "2026-12-16T06:00:00\n";
        SimDevice device(folder);
        CStorage storage(device.registry(), device.clock());
        RegistryTransaction tx(device.registry());
        for (int i = 0; i < 100; ++i)
            storage.WriteAlarmInt(std::to_string((i * 613 % 86400) * 128 + 31), "activated", 1);
        tx.commit();
    }
    ~Device100() { std::filesystem::remove_all(folder); }
    std::string folder;
};

Device100& SharedDevice()
{
    static Device100 device;
    return device;
}

// From the start of a second process with a key name until the running instance has handled
// the wake-up message (a key of no alarm, so nothing rings and every round is alike).
void BM_SecondStartForwarding(benchmark::State& state)
{
    setenv("QUELLOR_DEVICE", SharedDevice().folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ChildProcess first({QUELLOR_BINARY}, true);
    if (!first.waitFor("quellor: ready")) {
        state.SkipWithError("the first instance did not start");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess second({QUELLOR_BINARY, "128"}, true);
        if (!first.waitFor("wake-up: no alarm 128")) {
            state.SkipWithError("the wake-up message was not handled");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        second.wait();
    }
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("QUELLOR_DEVICE");
}
BENCHMARK(BM_SecondStartForwarding)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
