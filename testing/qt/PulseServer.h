#pragma once

#include "platform/linux/PulseVolume.h"
#include "testing/SpawnedProcess.h"
#include "testing/TestSupport.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace quellor::test {

// A private PulseAudio server with one null sink, started for one test: its own runtime and
// home folders, a socket of its own, no other clients. Sound played to the sink can be recorded
// from the sink's monitor.
class PulseServer {
public:
    static constexpr const char* kSink = "quellor_null";
    static constexpr int kRecordRate = 16000;

    PulseServer()
    {
        if (access("/usr/bin/pulseaudio", X_OK) != 0) {
            m_problem = "pulseaudio is not installed (scripts/setup.sh installs it)";
            return;
        }
        std::string runtime = m_dir.file("runtime"), home = m_dir.file("home");
        mkdir(runtime.c_str(), 0700);
        mkdir(home.c_str(), 0700);
        m_socket = runtime + "/native";
        m_daemon = std::make_unique<SpawnedProcess>(
            std::vector<std::string>{
                "/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                "--use-pid-file=no", "--disable-shm=yes", "--log-level=error",
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket,
                std::string("--load=module-null-sink sink_name=") + kSink},
            SpawnedProcess::Output::Discard,
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime, "HOME=" + home,
                                     "XDG_CONFIG_HOME=" + home + "/.config"});
        PulseVolume probe(server());
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            if (!m_daemon->running()) {
                m_problem = "pulseaudio exited at start";
                return;
            }
            if (probe.waveOutVolume())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_problem = "pulseaudio did not answer within 15 s";
    }

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    std::string server() const { return "unix:" + m_socket; }
    const TempDir& dir() const { return m_dir; }

    // Arguments of parec recording the sink's monitor as 16-bit mono samples at kRecordRate.
    std::vector<std::string> recorderArgs() const
    {
        return {"parec",
                "--server=" + server(),
                std::string("--device=") + kSink + ".monitor",
                "--format=s16le",
                "--channels=1",
                "--rate=" + std::to_string(kRecordRate),
                "--latency-msec=10",
                "--raw"};
    }

    // Runs pactl against this server and returns its output.
    std::string pactl(const std::string& args) const
    {
        std::string out = m_dir.file("pactl.out");
        std::string cmd = "pactl --server=" + server() + " " + args + " > " + out + " 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return {};
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    TempDir m_dir;
    std::string m_socket;
    std::unique_ptr<SpawnedProcess> m_daemon;
    std::string m_problem;
};

// The monitor of a PulseServer's sink, recorded for as long as the recorder lives.
class MonitorRecording {
public:
    explicit MonitorRecording(const PulseServer& pulse)
        : m_process(pulse.recorderArgs(), SpawnedProcess::Output::Pipe)
    {
        fcntl(m_process.fd(), F_SETFL, O_NONBLOCK);
    }

    // Takes whatever arrived so far; call it often so that the pipe never fills.
    void drain()
    {
        char buffer[8192];
        ssize_t n;
        while ((n = read(m_process.fd(), buffer, sizeof buffer)) > 0)
            m_bytes.append(buffer, static_cast<std::size_t>(n));
    }

    std::size_t count() const { return m_bytes.size() / 2; }
    std::int16_t sample(std::size_t i) const
    {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(m_bytes[2 * i]) |
                                         (static_cast<std::uint8_t>(m_bytes[2 * i + 1]) << 8));
    }

    std::vector<std::int16_t> samples()
    {
        drain();
        std::vector<std::int16_t> out(count());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = sample(i);
        return out;
    }

private:
    SpawnedProcess m_process;
    std::string m_bytes;
};

// Root mean square of each window of `window` samples.
inline std::vector<double> Loudness(const std::vector<std::int16_t>& samples, std::size_t window)
{
    std::vector<double> out;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        out.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return out;
}

// A 16-bit mono WAV file of a sine tone at full scale.
inline void WriteToneWav(const std::string& path, double seconds, int rate = 44100,
                         double freq = 440.0)
{
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto le16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i)
        data += le16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(30000.0 * std::sin(2.0 * M_PI * freq * i / rate))));
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << le32(36 + static_cast<std::uint32_t>(data.size())) << "WAVE"
        << "fmt " << le32(16) << le16(1) << le16(1) << le32(static_cast<std::uint32_t>(rate))
        << le32(static_cast<std::uint32_t>(rate) * 2) << le16(2) << le16(16) << "data"
        << le32(static_cast<std::uint32_t>(data.size())) << data;
}

} // namespace quellor::test
