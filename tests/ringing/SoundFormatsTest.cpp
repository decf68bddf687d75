// Every kind of file that the sound file picker's first filter offers plays: one short file of
// each, made here with GStreamer's own encoders (MIDI written by hand), comes out of a
// PulseAudio null sink through the program's media player.

#include "editor/FileFilters.h"
#include "platform/media/QtMediaPlayer.h"
#include "testing/qt/PulseServer.h"
#include "testing/qt/QtTestApp.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace quellor {
namespace {

using test::MonitorRecording;
using test::PulseServer;

// Two seconds of a tone, through an encoder and a container.
const char* const kTone = "audiotestsrc num-buffers=90 wave=sine freq=440 volume=0.8 ! "
                          "audioconvert ! audioresample ! ";

const std::map<std::string, std::string> kPipelines = {
    {"mp3", "lamemp3enc ! filesink location=%1"},
    {"ogg", "vorbisenc ! oggmux ! filesink location=%1"},
    {"oga", "flacenc ! oggmux ! filesink location=%1"},
    {"opus", "opusenc ! oggmux ! filesink location=%1"},
    {"flac", "flacenc ! filesink location=%1"},
    {"m4a", "avenc_aac ! mp4mux ! filesink location=%1"},
    {"wma", "avenc_wmav2 ! asfmux ! filesink location=%1"},
    // A Windows Media video: pictures and sound in one file.
    {"wmv", "avenc_wmav2 ! m. videotestsrc num-buffers=40 ! video/x-raw,width=64,height=48 ! "
            "videoconvert ! avenc_wmv2 ! m. asfmux name=m ! filesink location=%1"},
};

// A chord on an organ for two seconds, as a standard MIDI file: an organ holds its notes at full
// strength, where a piano would fade.
void WriteMidi(const std::string& path)
{
    const unsigned char file[] = {
        'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0,
        96,                                           // format 0, 96 ticks a beat
        'M',  'T',  'r',  'k',  0,    0,    0,    32, // one track
        0x00, 0xC0, 19,                               // church organ
        0x00, 0x90, 0x3C, 0x7F, 0x00, 0x90, 0x40, 0x7F, 0x00, 0x90, 0x43, 0x7F,       // C, E, G on
        0x83, 0x00, 0x80, 0x3C, 0x40, 0x00, 0x80, 0x40, 0x40, 0x00, 0x80, 0x43, 0x40, // 4 beats
        0x00, 0xFF, 0x2F, 0x00, // end of track
    };
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
}

// Makes the sample file of a suffix; the empty text when it could be made, else why not.
std::string MakeSample(const std::string& suffix, const std::string& path)
{
    if (suffix == "mid") {
        WriteMidi(path);
        return {};
    }
    if (suffix == "wav") {
        test::WriteToneWav(path, 2.0);
        return {};
    }
    auto pipeline = kPipelines.find(suffix);
    if (pipeline == kPipelines.end())
        return "no sample is made for *." + suffix;
    QString line = QString::fromLatin1(kTone) +
                   QString::fromStdString(pipeline->second).arg(QString::fromStdString(path));
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              QStringList{QStringLiteral("-q")} + QProcess::splitCommand(line));
    if (!gst.waitForFinished(60000) || gst.exitStatus() != QProcess::NormalExit ||
        gst.exitCode() != 0)
        return "gst-launch-1.0 could not make it (scripts/setup.sh installs the plugins): " +
               gst.readAllStandardError().toStdString();
    return {};
}

TEST(PulseSink, EveryFormatOfTheFirstFilterPlays)
{
    PulseServer pulse;
    if (!pulse.ok())
        GTEST_SKIP() << "no PulseAudio server for this test: " << pulse.problem();
    setenv("PULSE_SERVER", pulse.server().c_str(), 1);
    test::EnsureQtApplication();

    const FileFilters filters = ParseFileFilters(kSoundFileFilters);
    ASSERT_FALSE(filters.patterns.empty());
    const std::vector<std::string> patterns = SplitPatterns(filters.patterns[0]);
    ASSERT_EQ(patterns.size(), 10u);

    for (const std::string& pattern : patterns) {
        const std::string suffix = pattern.substr(pattern.find('.') + 1);
        SCOPED_TRACE(suffix);
        const std::string path = pulse.dir().file("sample." + suffix);
        const std::string problem = MakeSample(suffix, path);
        ASSERT_EQ(problem, "");

        // A player of its own for each file, as the editor's preview and the ringing window
        // make theirs.
        QtMediaPlayer player;
        player.setVolume(100);
        MonitorRecording recording(pulse);
        std::shared_ptr<IMedia> media = player.newMedia(path);
        player.setCurrentMedia(media);
        player.play();
        // Real sound takes real time: a twentieth of a second of it well above the noise is
        // enough. (MIDI comes out quiet: the synthesizer's own gain is low.)
        auto audible = [&] {
            std::vector<std::int16_t> samples = recording.samples();
            return std::count_if(samples.begin(), samples.end(), [](std::int16_t s) {
                       return std::abs(static_cast<int>(s)) > 100;
                   }) > PulseServer::kRecordRate / 20;
        };
        EXPECT_TRUE(test::ProcessEventsUntil(audible, 15000)) << "no sound from " << path;
        EXPECT_NE(media->status(), IMedia::Status::Unplayable);
        player.stop();
    }
}

} // namespace
} // namespace quellor
