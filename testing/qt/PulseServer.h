#pragma once

#include "platform/media/PulseVolume.h"
#include "testing/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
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
        if (!QFileInfo(QStringLiteral("/usr/bin/pulseaudio")).isExecutable()) {
            m_problem = "pulseaudio is not installed (scripts/setup.sh installs it)";
            return;
        }
        const QString runtime = QString::fromStdString(m_dir.file("runtime"));
        const QString home = QString::fromStdString(m_dir.file("home"));
        QDir().mkpath(runtime);
        QDir().mkpath(home);
        m_socket = runtime.toStdString() + "/native";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(
            QStringLiteral("/usr/bin/pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                            "socket=") +
                 QString::fromStdString(m_socket),
             QStringLiteral("--load=module-null-sink sink_name=") + QString::fromLatin1(kSink)});
        PulseVolume probe(server());
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (probe.waveOutVolume())
                return;
            // Waiting for its end is the pause between two probes.
            if (m_daemon.waitForFinished(50) || m_daemon.state() == QProcess::NotRunning) {
                m_problem = "pulseaudio exited at start";
                return;
            }
        }
        m_problem = "pulseaudio did not answer within 15 s";
    }

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    std::string server() const { return "unix:" + m_socket; }
    const TempDir& dir() const { return m_dir; }

    // Arguments of parec recording the sink's monitor as 16-bit mono samples at kRecordRate.
    QStringList recorderArgs() const
    {
        return {QStringLiteral("--server=") + QString::fromStdString(server()),
                QStringLiteral("--device=") + QString::fromLatin1(kSink) +
                    QStringLiteral(".monitor"),
                QStringLiteral("--format=s16le"),
                QStringLiteral("--channels=1"),
                QStringLiteral("--rate=") + QString::number(kRecordRate),
                QStringLiteral("--latency-msec=10"),
                QStringLiteral("--raw")};
    }

    // Runs pactl against this server with the words of `args` and returns its output, or
    // nothing when it fails.
    std::string pactl(const std::string& args) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("pactl"),
                      QStringList{QStringLiteral("--server=") + QString::fromStdString(server())} +
                          QString::fromStdString(args).split(u' ', Qt::SkipEmptyParts));
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return {};
        return process.readAll().toStdString();
    }

private:
    TempDir m_dir;
    std::string m_socket;
    QProcess m_daemon; // killed with the server
    std::string m_problem;
};

// The monitor of a PulseServer's sink, recorded for as long as the recorder lives.
class MonitorRecording {
public:
    explicit MonitorRecording(const PulseServer& pulse)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("parec"), pulse.recorderArgs());
    }

    // Takes whatever arrived so far; call it often so that the pipe never fills.
    void drain()
    {
        while (m_process.waitForReadyRead(0)) {
        }
        m_bytes += m_process.readAllStandardOutput().toStdString();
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
    QProcess m_process;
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
