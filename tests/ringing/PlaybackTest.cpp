/*
 * Tests CPlayback, which plays an alarm's playlist on a simulated device. Its timers run on a
 * manual clock: driver.advance moves virtual time, and the handler forwards each firing timer id
 * to playback.OnTimer, so whole minutes of ringing run instantly. Results are read from the device
 * recorder's lines ("player media …" for each start, "sound 197" for each substitute), from the
 * sim media catalogue's volume and playing state, and from the two UI callbacks captured into
 * slider and vibrationBox. Static helpers are also checked: volume-word scaling, period rounding
 * and the path limit. So are restoring a forced device volume and mute, the end sound, and
 * SetVibration's per-LED loop.
 */
#include "ringing/Playback.h"
#include "base/WindowTimers.h"
#include "core/Alarm.h"
#include "platform/sim/SimDevice.h"
#include "ringing/Vibration.h"
#include "testing/ManualTimerDriver.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sys/stat.h>

namespace quellor {
namespace {

using test::TempDir;

// A ringing alarm's sound on the simulated device, its timers on a virtual clock.
class PlaybackFixture : public testing::Test {
protected:
    // Member order matters: device, timers and alarm are declared before playback, so they exist
    // when it is given them. The first callback mirrors the volume slider and the second the
    // vibration checkbox.
    PlaybackFixture()
        : alarm(0),
          playback(device, timers, alarm,
                   {[this](int pos) { slider = pos; }, [this](bool on) { vibrationBox = on; }})
    {
        // The handler calls into playback, so it is installed only once playback has been
        // constructed.
        timers.setHandler([this](int id) { playback.OnTimer(id); });
    }

    // Creates a real file so existence checks pass, and registers it in the sim catalogue, which
    // supplies its length and whether it loads.
    std::string MakeFile(const std::string& name, double duration = 3.0)
    {
        std::string path = dir.file(name);
        std::ofstream(path) << "sound";
        device.media().files[path] = SimMediaInfo{duration, 0, true};
        return path;
    }

    // Opens the alarm as the ringing window does.
    void Ring(const StringList& playlist)
    {
        alarm.SetPlaylist(playlist);
        ASSERT_TRUE(playback.CreatePlayer());
        alarm.ResetPlayPosition();
        playback.StartNextSound();
    }

    // The media given to the player so far, in order.
    std::vector<std::string> Started()
    {
        std::vector<std::string> out;
        // substr(13) drops the 13 characters of "player media " and keeps the path.
        for (const std::string& line : device.recorder().linesStartingWith("player media "))
            out.push_back(line.substr(13));
        return out;
    }

    int SubstitutesPlayed()
    {
        // Each recorder line for built-in sound 197 is one substitute play.
        return static_cast<int>(device.recorder().linesStartingWith("sound 197").size());
    }

    TempDir dir;
    SimDevice device;
    ManualTimerDriver driver;
    WindowTimers timers{driver, this, {}};
    CAlarm alarm;
    CPlayback playback;
    int slider = -1;
    std::optional<bool> vibrationBox;
};

// Length polls run every 100 ms. With loadChecks 4, a's 3.0 s is known only at the fifth poll (500
// ms), which then starts a 3000 ms next-sound timer, so b starts at 3500 ms. b's 2.7 s rounds down
// to 2000 ms from its first poll at 3600 ms, so a starts again at 5600 ms.
TEST_F(PlaybackFixture, PlaylistPlaysEachEntryForItsWholeSecondsAndRepeats)
{
    std::string a = MakeFile("a.wav", 3.0), b = MakeFile("b.mp3", 2.7);
    device.media().files[a].loadChecks = 4; // its length is known only at the fifth poll
    Ring({a, b});
    EXPECT_EQ(Started(), (std::vector<std::string>{a}));
    EXPECT_TRUE(device.media().playing);

    driver.advance(500);
    EXPECT_EQ(driver.period(this, CPlayback::kNextSoundTimer), 3000);
    EXPECT_FALSE(timers.IsTimerRunning(CPlayback::kDurationTimer));

    driver.advance(2999); // timer 3 runs from the fifth poll, at 500 ms
    EXPECT_EQ(Started().size(), 1u);
    driver.advance(1);
    EXPECT_EQ(Started(), (std::vector<std::string>{a, b}));
    driver.advance(100 + 2000);
    EXPECT_EQ(Started(), (std::vector<std::string>{a, b, a}));
    EXPECT_EQ(SubstitutesPlayed(), 0);
}

// 4.5 s rounds down to 4000 ms, so starts fall at 0, 4100, 8200 and 12300 ms: four starts within
// 12300 ms.
TEST_F(PlaybackFixture, SingleFileReplaysAfterEachDuration)
{
    std::string a = MakeFile("a.wav", 4.5);
    Ring({a});
    // Each round is the first poll's 100 ms and then 4 whole seconds.
    driver.advance(3 * 4100);
    EXPECT_EQ(Started(), (std::vector<std::string>{a, a, a, a}));
}

// The fade adds 2 per 100 ms tick from 0: 2 after the first tick, 100 after the fiftieth. It then
// stops its timer instead of going past 100.
TEST_F(PlaybackFixture, FadeInClimbsInStepsOfTwoToTheTargetAndStops)
{
    Ring({MakeFile("a.wav", 60)});
    std::vector<int> volumes;
    for (int i = 0; i < 60; ++i) {
        driver.advance(100);
        volumes.push_back(playback.RampVolume());
    }
    EXPECT_EQ(volumes[0], 2);
    EXPECT_EQ(volumes[49], 100);
    EXPECT_EQ(device.media().volume, 100);
    EXPECT_EQ(slider, 100);
    EXPECT_FALSE(timers.IsTimerRunning(CPlayback::kFadeTimer));
}

// Each case builds its own device, clock, timers and alarm so no fade or target state leaks
// between cases. After 300 ms the fade has reached 6, which is where the slider callback last left
// pos.
TEST_F(PlaybackFixture, SliderEndsTheFadeAndSetsTheTargetOfLaterSounds)
{
    struct Case {
        int position, target, lastStep;
    };
    // Moving to 4 sets a target of 10, so a target below 10 is raised to it. The next sound fades
    // in steps of 2 and stops at the last even step not above the target: 36 for 37, 10 and 80
    // exactly.
    for (Case c : {Case{37, 37, 36}, Case{4, 10, 10}, Case{80, 80, 80}}) {
        SCOPED_TRACE(c.position);
        SimDevice fresh;
        ManualTimerDriver clock;
        WindowTimers t{clock, &clock, {}};
        CAlarm al(0);
        int pos = -1;
        CPlayback p(fresh, t, al, {[&](int v) { pos = v; }, {}});
        t.setHandler([&](int id) { p.OnTimer(id); });
        std::string a = dir.file("x.wav");
        std::ofstream(a) << "x";
        fresh.media().files[a] = SimMediaInfo{30, 0, true};
        al.SetPlaylist({a});
        ASSERT_TRUE(p.CreatePlayer());
        al.ResetPlayPosition();
        p.StartNextSound();
        clock.advance(300);
        p.OnSliderMoved(c.position);
        EXPECT_FALSE(t.IsTimerRunning(CPlayback::kFadeTimer));
        EXPECT_EQ(fresh.media().volume, c.position);
        EXPECT_EQ(pos, 6); // the slider itself is where the user left it, not moved by us
        EXPECT_EQ(p.RampTarget(), c.target);

        // The 30 s sound ends about 30000 ms after its first poll, so this reaches the next start;
        // the next 6000 ms are 60 fade ticks, enough for every target here.
        clock.advance(30000); // the next sound fades up to the target
        clock.advance(100 * 60);
        EXPECT_EQ(fresh.media().volume, c.lastStep);
        EXPECT_EQ(pos, c.lastStep);
    }
}

// Silence zeroes both volume and slider and stops timers 2, 3 and 4, so a further minute starts
// nothing new.
TEST_F(PlaybackFixture, SilenceStopsEverythingAndTheNextRingFadesInFromZero)
{
    Ring({MakeFile("a.wav", 10)});
    driver.advance(1000);
    ASSERT_GT(device.media().volume, 0);
    playback.Silence();
    EXPECT_EQ(device.media().volume, 0);
    EXPECT_EQ(slider, 0);
    EXPECT_FALSE(device.media().playing);
    for (int id : {2, 3, 4})
        EXPECT_FALSE(timers.IsTimerRunning(id)) << id;
    driver.advance(60000);
    EXPECT_EQ(Started().size(), 1u);

    // A restart after Silence fades in from 0 again rather than from the previous level.
    playback.StartNextSound();
    EXPECT_EQ(playback.RampVolume(), 0);
    driver.advance(100);
    EXPECT_EQ(device.media().volume, 2);
}

// A parameter for the bad-entry test: its name, how to make it, and when the substitute is due.
struct BadEntry {
    const char* name;
    // Makes the entry in `dir` and tells the simulated player about it.
    std::function<std::string(const TempDir&, SimMediaCatalogue&)> make;
    // 0 for entries refused before the player is asked; later for ones the player must first poll.
    int substituteAfterMs; // when the substitute starts
};

// Lets gtest print the case name instead of raw bytes.
void PrintTo(const BadEntry& entry, std::ostream* os)
{
    *os << entry.name;
}

class PlaybackBadEntry : public PlaybackFixture, public testing::WithParamInterface<BadEntry> {};

// A bad entry costs two seconds of the substitute sound, then the playlist moves on: the alarm
// is never silent for good.
TEST_P(PlaybackBadEntry, SubstitutePlaysForTwoSecondsAndTheCycleMovesOn)
{
    // The bad entry comes first so the substitute plays at once, then the good 3 s file.
    std::string good = MakeFile("good.wav", 3.0);
    std::string bad = GetParam().make(dir, device.media());
    Ring({bad, good});
    const int at = GetParam().substituteAfterMs;
    driver.advance(at);
    EXPECT_EQ(SubstitutesPlayed(), 1);
    // The substitute gets a fixed 2000 ms next-sound period and no length polling.
    EXPECT_EQ(driver.period(this, CPlayback::kNextSoundTimer), 2000);
    EXPECT_FALSE(timers.IsTimerRunning(CPlayback::kDurationTimer));
    driver.advance(2000);
    EXPECT_EQ(Started().back(), good);
    // Over a minute the cycle keeps going: bad, good, bad, good...
    driver.advance(60000);
    // One round is the substitute delay, 2000 ms of substitute, and the good file's 100 ms first
    // poll plus 3000 ms. For Missing that is 5100 ms, so at least 11 rounds fit in the minute;
    // integer division keeps this a lower bound.
    const int rounds = 60000 / (at + 2000 + 3100);
    EXPECT_GE(SubstitutesPlayed(), rounds);
    std::vector<std::string> started = Started();
    EXPECT_GE(std::count(started.begin(), started.end(), good), rounds);
}

// The path is never created.
std::string Missing(const TempDir& d, SimMediaCatalogue&)
{
    return d.file("gone.wav");
}
// Exists, but as a directory.
std::string Folder(const TempDir& d, SimMediaCatalogue&)
{
    mkdir(d.file("music").c_str(), 0700);
    return d.file("music");
}
// A named pipe: it exists but is not a regular file.
std::string Fifo(const TempDir& d, SimMediaCatalogue&)
{
    mkfifo(d.file("pipe.wav").c_str(), 0600);
    return d.file("pipe.wav");
}
std::string TooLong(const TempDir& d, SimMediaCatalogue&)
{
    // A real file whose path is 260 characters long: too long to be played.
    std::string folder = d.path() + "/" + std::string(200, 'd');
    mkdir(folder.c_str(), 0700);
    // Folder, slash, name and ".wav" add up to exactly 260 characters.
    std::string path = folder + "/" + std::string(260 - folder.size() - 1 - 4, 'f') + ".wav";
    std::ofstream(path) << "x";
    return path;
}
// A zero-byte file the catalogue marks as unplayable; the substitute is due at 400 ms.
std::string Empty(const TempDir& d, SimMediaCatalogue& media)
{
    std::string path = d.file("empty.wav");
    std::ofstream{path};
    media.files[path] = SimMediaInfo{0, 3, false};
    return path;
}
std::string NotAudio(const TempDir& d, SimMediaCatalogue& media)
{
    std::string path = d.file("notes.txt");
    std::ofstream(path) << "not a sound";
    media.files[path] = SimMediaInfo{0, 0, false};
    return path;
}
// Playable in principle, but it never finishes loading within kLoadPollLimit polls of 100 ms.
std::string NeverLoads(const TempDir& d, SimMediaCatalogue& media)
{
    std::string path = d.file("stuck.wav");
    std::ofstream(path) << "x";
    media.files[path] = SimMediaInfo{5, 1000000, true};
    return path;
}

// The first four fail before a player is involved, so their substitute is at 0. The others are
// judged by the player's polls.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlaybackBadEntry,
    testing::Values(BadEntry{"Missing", Missing, 0}, BadEntry{"Folder", Folder, 0},
                    BadEntry{"Fifo", Fifo, 0}, BadEntry{"PathTooLong", TooLong, 0},
                    BadEntry{"EmptyFile", Empty, 400}, BadEntry{"NotAudio", NotAudio, 100},
                    BadEntry{"NeverLoads", NeverLoads, 100 * CPlayback::kLoadPollLimit}),
    [](const testing::TestParamInfo<BadEntry>& info) { return info.param.name; });

TEST_F(PlaybackFixture, PathLengthLimitCountsUtf16Units)
{
    // The 120 ASCII characters count one UTF-16 unit each, like the rest of the prefix.
    std::string folder = dir.path() + "/" + std::string(120, 'x');
    mkdir(folder.c_str(), 0700);
    auto make = [&](std::size_t units) {
        // "ü" is two bytes in UTF-8 and one unit in UTF-16.
        std::string name;
        std::size_t prefix = folder.size() + 1;
        // Adds one "ü" per unit still missing: two bytes each, so the byte length exceeds 260
        // while the unit count is exactly units.
        for (std::size_t i = prefix; i < units; ++i)
            name += "\xC3\xBC";
        std::string path = folder + "/" + name;
        std::ofstream(path) << "x";
        return path;
    };
    // 259 units pass and 260 fail, even though both paths are far longer in bytes.
    EXPECT_TRUE(CPlayback::IsPlayableFile(make(259)));
    EXPECT_FALSE(CPlayback::IsPlayableFile(make(260)));
}

TEST_F(PlaybackFixture, WhenEveryEntryIsMissingTheSubstitutePlaysEveryTwoSeconds)
{
    // Both entries are missing, so each start is a substitute: at 0, 2000, … 20000 ms, which is 11
    // plays, and no media ever reaches the player.
    Ring({dir.file("a.wav"), dir.file("b.wav")});
    driver.advance(20000);
    EXPECT_EQ(SubstitutesPlayed(), 11);
    EXPECT_TRUE(Started().empty());
}

TEST_F(PlaybackFixture, AFileOfUnknownLengthThatPlaysIsNotCutOff)
{
    std::string a = MakeFile("stream.ogg");
    // A length of 0 is read as unknown, not as empty, since the file is marked playable.
    device.media().files[a] = SimMediaInfo{0, 0, true}; // playable, length never known
    Ring({a});
    // Well past the poll limit the sound is neither replaced nor cut off, and the duration timer
    // keeps running.
    driver.advance(100 * CPlayback::kLoadPollLimit * 3);
    EXPECT_EQ(SubstitutesPlayed(), 0);
    EXPECT_TRUE(timers.IsTimerRunning(CPlayback::kDurationTimer));
}

TEST_F(PlaybackFixture, EmptyPlaylistMakesNoPlayerAndRingsSilently)
{
    alarm.SetPlaylist({});
    // An empty playlist is success without a player, so nothing is ever loaded or substituted.
    EXPECT_TRUE(playback.CreatePlayer());
    EXPECT_FALSE(playback.HasPlayer());
    playback.StartNextSound();
    driver.advance(10000);
    EXPECT_EQ(device.media().playersCreated, 0);
    EXPECT_EQ(SubstitutesPlayed(), 0);
}

TEST_F(PlaybackFixture, PlayerThatCannotBeMadeIsReportedAndTheAlarmGoesOnWithoutSound)
{
    device.media().playerAvailable = false;
    alarm.SetPlaylist({MakeFile("a.wav")});
    alarm.SetVibrate(1);
    // CreatePlayer reports failure, yet the rest of the ring must still run.
    EXPECT_FALSE(playback.CreatePlayer());
    alarm.ResetPlayPosition();
    playback.StartNextSound();
    // Volume and vibration still reach the UI and the single default LED with no player behind
    // them.
    playback.SetPlayerVolume(50, true);
    driver.advance(10000);
    EXPECT_EQ(slider, 50);
    EXPECT_EQ(vibrationBox, true);
    EXPECT_EQ(device.simLeds().states(), std::vector<int>{1});
    EXPECT_EQ(SubstitutesPlayed(), 0);
    playback.Silence();
    playback.ReleasePlayer();
}

TEST_F(PlaybackFixture, EachStartSetsTheVibrationToTheAlarms)
{
    // Two LEDs, so each vibration state shows as two entries.
    device.simLeds().setCount(2);
    std::string a = MakeFile("a.wav", 2);
    alarm.SetVibrate(0);
    Ring({a});
    EXPECT_EQ(device.simLeds().states(), (std::vector<int>{0, 0}));
    EXPECT_EQ(vibrationBox, false);
    // The change takes effect only at the next start, at 2100 ms (first poll 100 ms plus 2000 ms).
    alarm.SetVibrate(1);
    driver.advance(2100);
    EXPECT_EQ(device.simLeds().states(), (std::vector<int>{1, 1}));
    EXPECT_EQ(vibrationBox, true);
}

TEST_F(PlaybackFixture, ReleaseStopsAndDropsThePlayer)
{
    Ring({MakeFile("a.wav")});
    playback.ReleasePlayer();
    EXPECT_FALSE(playback.HasPlayer());
    EXPECT_EQ(device.media().playersAlive, 0);
    EXPECT_FALSE(device.media().playing);
}

TEST(Playback, DeviceVolumeWordIsPercentTimes655Point35Truncated)
{
    struct Case {
        int percent;
        std::uint32_t word;
    };
    // percent × 655.35, truncated and clamped to 0..100: 1 → 655, 50 → 32767.5 → 32767, 99 →
    // 64879.65 → 64879; -5 → 0, 150 → 65535.
    for (Case c : {Case{0, 0}, Case{1, 655}, Case{50, 32767}, Case{99, 64879}, Case{100, 65535},
                   Case{-5, 0}, Case{150, 65535}})
        EXPECT_EQ(CPlayback::DeviceVolumeWord(c.percent), c.word) << c.percent;
}

TEST(Playback, SoundPeriodIsWholeSecondsButAtLeastOne)
{
    struct Case {
        double seconds;
        int ms;
    };
    // Whole seconds rounded down, at least 1000 ms: 0.3 → 1000, 2.99 → 2000, 61.5 → 61000. An
    // overflowing length is clamped to INT_MAX.
    for (Case c : {Case{0.3, 1000}, Case{1.0, 1000}, Case{2.99, 2000}, Case{61.5, 61000},
                   Case{1e12, INT_MAX}})
        EXPECT_EQ(CPlayback::SoundPeriodMs(c.seconds), c.ms) << c.seconds;
}

TEST(Playback, ForcedDeviceVolumeIsPutBackExactly)
{
    SimDevice device;
    ManualTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback playback(device, timers, alarm, {});
    device.simVolume().setWord(0x1234ABCD);
    // 50 percent becomes 32767, per DeviceVolumeWord.
    playback.ForceDeviceVolume(50);
    EXPECT_EQ(device.simVolume().word(), 32767u);
    // The whole word read before forcing is written back, not a value rebuilt from a percentage.
    playback.RestoreDeviceVolume();
    EXPECT_EQ(device.simVolume().word(), 0x1234ABCDu);
}

TEST(Playback, ForcingTheVolumeUnmutesAndTheRestorePutsTheMuteBackOnce)
{
    SimDevice device;
    ManualTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback playback(device, timers, alarm, {});
    device.simVolume().setMute(true);
    playback.ForceDeviceVolume(50);
    EXPECT_FALSE(device.simVolume().isMuted());
    // The saved mute is spent by the first restore, so the second returns false and leaves the
    // later unmute alone.
    EXPECT_TRUE(playback.RestoreDeviceVolume());
    EXPECT_TRUE(device.simVolume().isMuted());
    // A second restore has nothing left to put back.
    device.simVolume().setMute(false);
    EXPECT_FALSE(playback.RestoreDeviceVolume());
    EXPECT_FALSE(device.simVolume().isMuted());
}

TEST(Playback, VolumeThatCannotBeReadIsNotOverwrittenOnRestore)
{
    SimDevice device;
    ManualTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback playback(device, timers, alarm, {});
    device.simVolume().setAvailable(false);
    // The volume could not be read at force time, so there is nothing saved and the restore must
    // not write.
    playback.ForceDeviceVolume(50);
    device.simVolume().setAvailable(true);
    device.simVolume().setWord(0x8000);
    playback.RestoreDeviceVolume();
    EXPECT_EQ(device.simVolume().word(), 0x8000u);
}

TEST(Playback, EndSoundIsTheBuiltInSound198)
{
    SimDevice device;
    ManualTimerDriver driver;
    WindowTimers timers{driver, &driver, {}};
    CAlarm alarm(0);
    CPlayback(device, timers, alarm, {}).PlayEndSound();
    EXPECT_EQ(device.simSounds().played(), std::vector<int>{kEndSoundId});
}

// The block closes so playback and device are destroyed before the log is read. 32767 appears as
// 0x00007FFF; forcing writes the volume and then "mute off"; the single default LED is led 0.
TEST(SimDevice, FolderRootedDeviceLogsRequestsForOtherProcessesToRead)
{
    TempDir dir;
    {
        SimDevice device(dir.path());
        ManualTimerDriver driver;
        WindowTimers timers{driver, &driver, {}};
        CAlarm alarm(0);
        CPlayback playback(device, timers, alarm, {});
        playback.ForceDeviceVolume(50);
        playback.PlayEndSound();
        SetVibration(device.leds(), 1);
    }
    std::ifstream log(dir.file("device.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"volume 0x00007FFF", "mute off", "sound 198", "led 0 on"}));
}

TEST(Vibration, SwitchesEveryLedAskingTheCountBeforeEachStep)
{
    struct Case {
        std::optional<int> count;
        int queries;
    };
    // Each step asks the count first, plus one final ask that ends the loop: 3 LEDs make 4
    // queries, while 0 and nullopt make 1 and switch nothing.
    for (Case c : {Case{3, 4}, Case{0, 1}, Case{std::nullopt, 1}}) {
        SimDevice device;
        device.simLeds().setCount(c.count);
        SetVibration(device.leds(), 1);
        EXPECT_EQ(device.simLeds().countQueries(), c.queries);
        EXPECT_EQ(device.simLeds().states(), std::vector<int>(c.count.value_or(0), 1));
        SetVibration(device.leds(), 0);
        EXPECT_EQ(device.simLeds().states(), std::vector<int>(c.count.value_or(0), 0));
    }
}

} // namespace
} // namespace quellor
