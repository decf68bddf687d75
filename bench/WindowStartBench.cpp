// From starting the program to its main window first painted, with 100 and with 1,000 stored
// alarms, on an X server of its own (Xvfb); against a Qt program that shows a dialog with a list
// of as many texts, one of each per round. Each also reports its peak memory.

#include "bench/PairedRuns.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/qt/ProcessLines.h"
#include "testing/qt/QtTestApp.h"

#include <benchmark/benchmark.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <vector>

using namespace quellor;
using quellor::test::ReadLine;
using quellor::test::WaitForLine;

namespace {

// One X server for every benchmark of the run.
class XServer {
public:
    XServer()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        m_server.start(QStringLiteral("/usr/bin/Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        std::string number;
        if (ReadLine(m_server, number, 20000) && !number.empty())
            m_display = ":" + number;
    }
    ~XServer()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    const std::string& display() const { return m_display; }

private:
    QProcess m_server;
    std::string m_display;
};

XServer& Display()
{
    static XServer server;
    return server;
}

// A simulated device folder with `count` stored alarms, two in three of them active.
// The folders of DeviceWith, removed when the run ends.
struct BenchFolders {
    ~BenchFolders()
    {
        std::error_code ignored;
        for (const auto& [count, folder] : byCount)
            std::filesystem::remove_all(folder, ignored);
    }
    std::map<int, std::string> byCount;
};

const std::string& DeviceWith(int count)
{
    static BenchFolders made;
    std::map<int, std::string>& folders = made.byCount;
    auto it = folders.find(count);
    if (it != folders.end())
        return it->second;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quellor-bench-XXXXXX").string();
    std::string folder = mkdtemp(pattern.data());
    std::ofstream(folder + "/clock") << "2026-12-16T06:00:00\n";
    std::ofstream(folder + "/screen") << "1280x800\n";
    SimDevice device(folder);
    CStorage storage(device.registry(), device.clock());
    RegistryTransaction batch(device.registry());
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string((i * 613 % 86400) * 128 + (i % 128));
        storage.WriteAlarmInt(key, "activated", i % 3 != 0);
        storage.WriteAlarmString(key, "title", "Alarm " + std::to_string(i));
    }
    batch.commit();
    return folders.emplace(count, folder).first->second;
}

// The peak resident memory of a running process, in megabytes.
double PeakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Starts a program, waits for its "shown" line and ends it: the time to that line, or a negative
// number when it did not come. The peak memory goes to `peak`.
double TimeToShown(const QString& program, const QStringList& arguments, const std::string& shown,
                   double& peak)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!WaitForLine(process, shown, nullptr, 60000))
        return -1;
    const auto end = std::chrono::steady_clock::now();
    peak = std::max(peak, PeakMegabytes(static_cast<pid_t>(process.processId())));
    process.kill();
    process.waitForFinished();
    return std::chrono::duration<double>(end - start).count();
}

// The main window with `count` stored alarms from the start of the program until it is first
// painted, each round against the trivial dialog with a list of as many texts: both medians,
// their ratio and both peaks of memory.
void BM_MainWindowShown(benchmark::State& state)
{
    test::EnsureQtApplication();
    if (Display().display().empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    setenv("DISPLAY", Display().display().c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    const std::string& device = DeviceWith(count);
    std::vector<double> subjects, anchors;
    double peak = 0, anchorPeak = 0;
    for (auto _ : state) {
        unsetenv("QUELLOR_DEVICE");
        const double a = TimeToShown(QStringLiteral(QUELLOR_TRIVIAL_DIALOG),
                                     {QString::number(count)}, "shown", anchorPeak);
        setenv("QUELLOR_DEVICE", device.c_str(), 1);
        const double s = TimeToShown(QStringLiteral(QUELLOR_BINARY), {}, "quellor: shown", peak);
        if (a < 0 || s < 0) {
            state.SkipWithError("a window was not shown");
            break;
        }
        state.SetIterationTime(s);
        subjects.push_back(s);
        anchors.push_back(a);
    }
    bench::ReportPaired(state, subjects, anchors);
    state.counters["peak_MB"] = peak;
    state.counters["anchor_peak_MB"] = anchorPeak;
    unsetenv("QUELLOR_DEVICE");
    unsetenv("DISPLAY");
}
BENCHMARK(BM_MainWindowShown)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(31);

} // namespace
