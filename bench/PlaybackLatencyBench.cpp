// Time from "start the next sound" to the first audible sample at a PulseAudio null sink's
// monitor, for a WAV and an MP3 file: what a user waits for every morning. The sound fades in
// from silence, so the first audible sample comes with the first fade step (100 ms in); the
// figure includes that step, loading and decoding the file, and the sound server's buffering.

#include "base/WindowTimers.h"
#include "core/Alarm.h"
#include "ringing/Playback.h"
#include "testing/qt/PulseServer.h"
#include "testing/qt/RealSoundDevice.h"
#include "ui/framework/QtTimerDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace quellor;

namespace {

struct SoundRig {
    test::PulseServer pulse;
    std::unique_ptr<QCoreApplication> app;
    std::string wav, mp3;
    std::string mp3Problem;

    SoundRig()
    {
        if (!pulse.ok())
            return;
        setenv("PULSE_SERVER", pulse.server().c_str(), 1);
        static int argc = 1;
        static char name[] = "quellor_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        wav = pulse.dir().file("tone.wav");
        test::WriteToneWav(wav, 3.0);
        mp3 = pulse.dir().file("tone.mp3");
        std::string cmd = "gst-launch-1.0 -q audiotestsrc wave=sine freq=440 volume=0.9 "
                          "num-buffers=130 ! audioconvert ! lamemp3enc ! filesink location=" +
                          mp3 + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            mp3Problem = "gst-launch-1.0 with lamemp3enc could not make an MP3 "
                         "(scripts/setup.sh installs gstreamer1.0-tools)";
    }
};

SoundRig& Rig()
{
    static SoundRig rig;
    return rig;
}

// Looks at the samples that arrived since `next` and moves it on.
bool Audible(const test::MonitorRecording& recording, std::size_t& next)
{
    for (; next < recording.count(); ++next)
        if (std::abs(static_cast<int>(recording.sample(next))) > 8)
            return true;
    return false;
}

void StartToFirstSound(benchmark::State& state, bool mp3)
{
    SoundRig& rig = Rig();
    if (!rig.pulse.ok()) {
        state.SkipWithError(("no PulseAudio server: " + rig.pulse.problem()).c_str());
        return;
    }
    if (mp3 && !rig.mp3Problem.empty()) {
        state.SkipWithError(rig.mp3Problem.c_str());
        return;
    }
    test::RealSoundDevice device(rig.pulse.server());
    QtTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    alarm.SetPlaylist({mp3 ? rig.mp3 : rig.wav});
    CPlayback playback(device, timers, alarm, {});
    timers.setHandler([&](int id) { playback.OnTimer(id); });
    if (!playback.CreatePlayer()) {
        state.SkipWithError("no media player");
        return;
    }
    test::MonitorRecording recording(rig.pulse);
    auto spin = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
    };
    for (auto _ : state) {
        // Silence first, long enough for the monitor to show it.
        playback.Silence();
        spin(400);
        recording.drain();
        std::size_t next = recording.count();

        QElapsedTimer clock;
        clock.start();
        playback.StartNextSound();
        bool heard = false;
        while (!heard && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            recording.drain();
            heard = Audible(recording, next);
            if (!heard)
                QThread::usleep(200);
        }
        if (!heard) {
            state.SkipWithError("no sound reached the sink within 10 s");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    playback.ReleasePlayer();
}

} // namespace

BENCHMARK_CAPTURE(StartToFirstSound, Wav, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToFirstSound, Mp3, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
