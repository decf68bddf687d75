/*
 * Tests the sound path against a private PulseAudio server with a null sink whose output is
 * recorded through its monitor. Round trips between 16-bit levels and Pulse volumes are checked,
 * along with how CPlayback forces and restores the sink's volume and mute. Other tests check that
 * the alarm sound fades in, which files the Qt media player accepts, and the format of the
 * embedded built-in sounds. The rest cover which media backend loads and playback with no server
 * at all. Each Pulse test calls START_PULSE before any multimedia object. It then drives CPlayback
 * through WindowTimers on a QtTimerDriver and pumps Qt events with ProcessEventsUntil while real
 * sound plays.
 */
#include "base/WindowTimers.h"
#include "core/Alarm.h"
#include "platform/media/PulseVolume.h"
#include "platform/media/QtMediaPlayer.h"
#include "platform/media/QtSoundPlayer.h"
#include "ringing/Playback.h"
#include "testing/qt/PulseServer.h"
#include "testing/qt/QtTestApp.h"
#include "testing/qt/RealSoundDevice.h"
#include "ui/framework/QtTimerDriver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace quellor {
namespace {

using test::MonitorRecording;
using test::PulseServer;

// Starts a private sound server and points this process's sound clients at it. Qt picks up the
// server when its multimedia starts, so every test here runs in a process of its own (as ctest
// runs them) and must call this before its first multimedia object.
#define START_PULSE(pulse)                                                                         \
    PulseServer pulse;                                                                             \
    if (!pulse.ok())                                                                               \
        GTEST_SKIP() << "no PulseAudio server for this test: " << pulse.problem();                 \
    setenv("PULSE_SERVER", pulse.server().c_str(), 1);                                             \
    test::EnsureQtApplication()

// Raw channel volumes of the null sink as pactl shows them.
std::vector<unsigned> SinkChannels(const PulseServer& pulse)
{
    // Takes the raw number after each front-left or front-right label, in the order pactl prints
    // them, e.g. {26214, 45875}. Other channel names are not matched.
    std::string text = pulse.pactl(std::string("get-sink-volume ") + PulseServer::kSink);
    std::vector<unsigned> out;
    std::regex channel(R"(front-(left|right): (\d+) /)");
    for (std::sregex_iterator it(text.begin(), text.end(), channel), end; it != end; ++it)
        out.push_back(static_cast<unsigned>(std::stoul((*it)[2])));
    return out;
}

// Index of the first sample louder than the noise floor, or -1.
long FirstAudible(const std::vector<std::int16_t>& samples)
{
    // Samples within ±8 count as noise.
    auto it = std::find_if(samples.begin(), samples.end(),
                           [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 8; });
    return it == samples.end() ? -1 : static_cast<long>(it - samples.begin());
}

TEST(PulseVolume, EveryLevelSurvivesTheWayThereAndBack)
{
    // The counter is 32-bit so it can pass 0xFFFF and end the loop. A 16-bit one would wrap to 0
    // and loop forever.
    for (std::uint32_t level = 0; level <= 0xFFFF; ++level)
        ASSERT_EQ(
            PulseVolume::pulseToLevel(PulseVolume::levelToPulse(static_cast<std::uint16_t>(level))),
            level);
    // Full level maps to 0x10000, Pulse's 100 %.
    EXPECT_EQ(PulseVolume::levelToPulse(0xFFFF), 0x10000u);
    // 0x18000 is 150 %, which is clamped to the top level.
    EXPECT_EQ(PulseVolume::pulseToLevel(0x18000), 0xFFFF); // above 100 % reads as full
}

TEST(PulseVolume, NoServerIsAFailureNotAWait)
{
    test::TempDir dir;
    // Nothing listens on this socket in an empty folder. Each call must return empty or false at
    // once.
    PulseVolume volume("unix:" + dir.file("nothing-here"));
    EXPECT_EQ(volume.waveOutVolume(), std::nullopt);
    EXPECT_FALSE(volume.setWaveOutVolume(0x8000));
    EXPECT_EQ(volume.muted(), std::nullopt);
    EXPECT_FALSE(volume.setMuted(false));
}

TEST(PulseSink, ForcedVolumeOf50PercentReads32767AndTheOldVolumeComesBackExactly)
{
    START_PULSE(pulse);
    // An uneven balance that no single 16-bit level could describe.
    pulse.pactl(std::string("set-sink-volume ") + PulseServer::kSink + " 26214 45875");
    ASSERT_EQ(SinkChannels(pulse), (std::vector<unsigned>{26214, 45875}));

    test::RealSoundDevice device(pulse.server());
    QtTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback playback(device, timers, alarm, {});
    // Forcing 50 gives the level 32767, while each channel is set to 32768, half of 0x10000. The
    // restore brings back both uneven channels exactly, which a single level read back could not.
    playback.ForceDeviceVolume(50);
    EXPECT_EQ(device.volume().waveOutVolume(), 32767u);
    EXPECT_EQ(SinkChannels(pulse), (std::vector<unsigned>{32768, 32768})); // exactly 50 %
    playback.RestoreDeviceVolume();
    EXPECT_EQ(SinkChannels(pulse), (std::vector<unsigned>{26214, 45875}));
}

TEST(PulseSink, ForcingTheVolumeUnmutesTheSinkAndTheRestoreMutesItAgain)
{
    START_PULSE(pulse);
    pulse.pactl(std::string("set-sink-mute ") + PulseServer::kSink + " 1");
    auto mutedNow = [&] {
        return pulse.pactl(std::string("get-sink-mute ") + PulseServer::kSink).find("yes") !=
               std::string::npos;
    };
    ASSERT_TRUE(mutedNow());

    test::RealSoundDevice device(pulse.server());
    // The device reports the mute that pactl set.
    EXPECT_EQ(device.volume().muted(), true);
    QtTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback playback(device, timers, alarm, {});
    playback.ForceDeviceVolume(50);
    EXPECT_FALSE(mutedNow());
    EXPECT_EQ(device.volume().muted(), false);
    playback.RestoreDeviceVolume();
    EXPECT_TRUE(mutedNow());
}

TEST(PulseSink, AlarmSoundComesOutAndFadesIn)
{
    START_PULSE(pulse);
    std::string wav = pulse.dir().file("tone.wav");
    // Eight seconds, longer than the 3.5 s the test listens.
    test::WriteToneWav(wav, 8.0);

    test::RealSoundDevice device(pulse.server());
    QtTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    alarm.SetPlaylist({wav});
    CPlayback playback(device, timers, alarm, {});
    // Routes the timers CPlayback starts back into its OnTimer, which drives its sound cycle.
    timers.setHandler([&](int id) { playback.OnTimer(id); });
    ASSERT_TRUE(playback.CreatePlayer());
    alarm.ResetPlayPosition();

    // Recording starts before the sound, so its onset is captured.
    MonitorRecording recording(pulse);
    playback.StartNextSound();
    // Real sound takes real time: 3.5 s of the 5-second fade.
    std::vector<std::int16_t> samples;
    // Waits until at least 3 s of samples follow the first audible one, or 15000 ms pass.
    test::ProcessEventsUntil(
        [&] {
            recording.drain();
            samples = recording.samples();
            long first = FirstAudible(samples);
            return first >= 0 && samples.size() - static_cast<std::size_t>(first) >=
                                     static_cast<std::size_t>(3 * PulseServer::kRecordRate);
        },
        15000);
    long first = FirstAudible(samples);
    ASSERT_GE(first, 0) << "no sound reached the sink";
    std::vector<std::int16_t> heard(samples.begin() + first, samples.end());
    // Half-second windows of kRecordRate/2 samples each. Three seconds give 6 windows, the minimum
    // checked.
    std::vector<double> loudness = test::Loudness(heard, PulseServer::kRecordRate / 2);
    ASSERT_GE(loudness.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_GT(loudness[i], 0.0) << "silence in half-second " << i;
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_GT(loudness[i], loudness[i - 1]) << "not louder in half-second " << i;
    // Each window must be louder than the one before, and the sixth more than four times the
    // first.
    EXPECT_GT(loudness[5], 4 * loudness[0]);
    playback.ReleasePlayer();
}

TEST(PulseSink, PlayerReportsWhatItCanAndCannotPlay)
{
    START_PULSE(pulse);
    const test::TempDir& dir = pulse.dir();
    std::string good = dir.file("good.wav");
    test::WriteToneWav(good, 2.5);
    std::string corrupt = dir.file("corrupt.wav");
    // A WAVE header start followed by 3000 filler bytes.
    std::ofstream(corrupt) << std::string("RIFF\x10\0\0\0WAVEfmt ", 16)
                           << std::string(3000, '\x7f');
    std::string text = dir.file("letter.mp3");
    std::ofstream(text) << "Dear alarm clock, this is not a sound.\n";
    std::string empty = dir.file("empty.wav");
    std::ofstream{empty};
    std::string header = dir.file("header-only.wav");
    // A WAVE file of zero seconds: a header and no sound.
    test::WriteToneWav(header, 0.0);
    // A folder with a sound file's name. missing.wav is never created.
    std::filesystem::create_directory(dir.file("folder.wav"));

    struct Case {
        std::string path;
        IMedia::Status status;
    };
    QtMediaPlayer player;
    // Silent, since only status and duration are checked.
    player.setVolume(0);
    for (const Case& c :
         {Case{good, IMedia::Status::Playable}, Case{corrupt, IMedia::Status::Unplayable},
          Case{text, IMedia::Status::Unplayable}, Case{empty, IMedia::Status::Unplayable},
          Case{header, IMedia::Status::Unplayable},
          Case{dir.file("folder.wav"), IMedia::Status::Unplayable},
          Case{dir.file("missing.wav"), IMedia::Status::Unplayable}}) {
        SCOPED_TRACE(c.path);
        // Stops the previous file before each new media is set.
        player.stop();
        std::shared_ptr<IMedia> media = player.newMedia(c.path);
        player.setCurrentMedia(media);
        player.play();
        EXPECT_TRUE(test::ProcessEventsUntil(
            [&] {
                // For a playable file the wait also needs a positive duration before 719 compares
                // it with 2.5 s.
                return media->status() == c.status &&
                       (c.status != IMedia::Status::Playable || media->duration() > 0);
            },
            10000));
        if (c.status == IMedia::Status::Playable)
            EXPECT_NEAR(media->duration(), 2.5, 0.05);
        else
            EXPECT_EQ(media->duration(), 0.0);
    }
}

TEST(PulseSink, BuiltInSoundsPlay)
{
    START_PULSE(pulse);
    QtSoundPlayer sounds;
    // 5 is not one of the built-in ids, so playSound refuses it.
    EXPECT_FALSE(sounds.playSound(5));
    for (int id : {kSubstituteSoundId, kEndSoundId}) {
        SCOPED_TRACE(id);
        MonitorRecording recording(pulse);
        ASSERT_TRUE(sounds.playSound(id));
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return FirstAudible(recording.samples()) >= 0; },
                                             10000));
        // The predicate is never true, so this always waits the full 1200 ms and the previous
        // sound ends before the next recording.
        test::ProcessEventsUntil([] { return false; }, 1200); // let it finish
    }
}

TEST(BuiltInSounds, AreEmbeddedAs8BitMono16kHzOfTheirLengths)
{
    struct Case {
        int id;
        std::uint32_t frames;
    };
    for (Case c : {Case{kSubstituteSoundId, 28320}, Case{kEndSoundId, 15200}}) {
        // Each sound is a Qt resource named by its id.
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(c.id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.id;
        QByteArray wav = file.readAll();
        // WAV fields are little-endian.
        auto u16 = [&](int at) {
            return static_cast<unsigned>(static_cast<std::uint8_t>(wav[at]) |
                                         static_cast<std::uint8_t>(wav[at + 1]) << 8);
        };
        auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        ASSERT_EQ(wav.left(4), "RIFF");
        ASSERT_EQ(wav.mid(8, 8), "WAVEfmt ");
        // Offsets of the 44-byte header: format at 20, channels at 22, rate at 24, bits at 34,
        // "data" at 36 and its byte count at 40. In 8-bit mono the byte count is the frame count:
        // 28320 frames at 16000 Hz last 1.77 s.
        EXPECT_EQ(u16(20), 1u);     // PCM
        EXPECT_EQ(u16(22), 1u);     // mono
        EXPECT_EQ(u32(24), 16000u); // samples per second
        EXPECT_EQ(u16(34), 8u);     // bits per sample
        ASSERT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(u32(40), c.frames);
        // Not silence, and no sample clipped.
        QByteArray data = wav.mid(44);
        // 8-bit WAV samples are unsigned around 128. A low below 64 and a high above 192 mean a
        // wide swing, and 0 or 255 would be clipped.
        auto [lo, hi] = std::minmax_element(data.begin(), data.end(), [](char a, char b) {
            return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b);
        });
        EXPECT_LT(static_cast<std::uint8_t>(*lo), 64);
        EXPECT_GT(static_cast<std::uint8_t>(*hi), 192);
        EXPECT_GT(static_cast<std::uint8_t>(*lo), 0);
        EXPECT_LT(static_cast<std::uint8_t>(*hi), 255);
    }
}

// Qt 6.4's FFmpeg backend crashes when no sound server runs: it must never be the one loaded.
TEST(QtMediaPlayer, UsesTheGStreamerBackendEvenWhenAskedForFfmpeg)
{
    // Asks for the FFmpeg backend. /proc/self/maps then shows which plugin library the player
    // actually loaded.
    setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
    test::EnsureQtApplication();
    QtMediaPlayer player;
    std::ifstream maps("/proc/self/maps");
    std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("libgstreamermediaplugin"), std::string::npos);
    EXPECT_EQ(text.find("libffmpegmediaplugin"), std::string::npos);
}

TEST(NoSoundServer, PlaybackNeitherCrashesNorHangsAndMovesOn)
{
    test::TempDir dir;
    // No server listens at this socket.
    setenv("PULSE_SERVER", ("unix:" + dir.file("no-server")).c_str(), 1);
    test::EnsureQtApplication();
    std::string wav = dir.file("tone.wav");
    test::WriteToneWav(wav, 1.5);

    test::RealSoundDevice device("unix:" + dir.file("no-server"));
    QtTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    // One real file and one missing, so the cycle must also pass a failing entry.
    alarm.SetPlaylist({wav, dir.file("missing.wav")});
    CPlayback playback(device, timers, alarm, {});
    int starts = 0;
    // Two next-sound firings mean the cycle has moved past the first file.
    timers.setHandler([&](int id) {
        if (id == CPlayback::kNextSoundTimer)
            ++starts;
        playback.OnTimer(id);
    });
    // If no player can be made there is nothing to play. The test only requires no crash or hang.
    if (playback.CreatePlayer()) {
        alarm.ResetPlayPosition();
        playback.ForceDeviceVolume(80);
        playback.StartNextSound();
        // Whether the player fails or plays into nowhere, the cycle keeps turning.
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return starts >= 2; }, 10000));
        // Restore, end sound and release must all return even without a server.
        playback.RestoreDeviceVolume();
        playback.PlayEndSound();
        playback.ReleasePlayer();
    }
}

} // namespace
} // namespace quellor
