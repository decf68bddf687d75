#include "app/CommandLine.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>

#include <fstream>
#include <sstream>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TempDir;
using quellor::test::TzGuard;

namespace {

struct Result {
    int code;
    std::string out, err;
    bool deviceMade;
};

class CommandLineTest : public ::testing::Test {
protected:
    Result Run(const std::vector<std::string>& args)
    {
        std::ostringstream out, err;
        bool made = false;
        int code = RunCommandLine(
            args,
            [&] {
                made = true;
                return std::make_unique<SimDevice>(dir.path());
            },
            out, err);
        return {code, out.str(), err.str(), made};
    }

    void SaveAlarms()
    {
        SimDevice device(dir.path());
        device.simClock().set(Local(2026, 12, 16, 6, 0)); // Wednesday
        CStorage storage(device.registry(), device.clock());
        CAlarm weekdays(device.clock().now());
        weekdays.setTimeOnDate({2026, 12, 16}, 7 * 3600 + 30 * 60);
        weekdays.SetWeekDays(31);
        weekdays.SetTitle("Work \"early\"");
        weekdays.SetMessageText("Line 1\nLine 2");
        ASSERT_TRUE(storage.SaveAlarm(weekdays));
        CAlarm once(device.clock().now());
        once.setTimeOnDate({2026, 12, 16}, 5 * 3600);
        once.SetActivated(0);
        ASSERT_TRUE(storage.SaveAlarm(once));
    }

    TzGuard tz{"Europe/Berlin"};
    TempDir dir;
};

} // namespace

TEST_F(CommandLineTest, BadCommandLinesTouchNothing)
{
    const std::vector<std::string> cases[] = {
        {"--bogus"},
        {"--json"},
        {"--status", "--export-registry", "f"},
        {"stray"},
        {"--import-registry"},
        {"--export-registry", ""},
        {"--export-registry", "a", "--export-registry", "b"},
        {"--status=yes"},
        {"--help", "--bogus"}, // a line that cannot be read is refused whatever it asks
    };
    for (const auto& args : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.code, kExitUsage) << args[0];
        EXPECT_NE(r.err.find("quellor: "), std::string::npos) << args[0];
        EXPECT_FALSE(r.deviceMade) << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("registry.db")));
    Result help = Run({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_NE(help.out.find("--import-registry FILE"), std::string::npos);
    // Otherwise the first of --help and --version answers, whatever else the line holds.
    Result version = Run({"--status", "stray", "--version", "--help"});
    EXPECT_EQ(version.code, kExitOk);
    EXPECT_EQ(version.out, "quellor 0.1.0\n");
    EXPECT_FALSE(version.deviceMade);
}

TEST_F(CommandLineTest, StatusAsJson)
{
    SaveAlarms();
    Result r = Run({"--status", "--json"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(
        r.out,
        "{\"alarms\": ["
        "{\"key\": \"2304000\", \"time\": \"05:00:00\", \"weekDays\": 0, \"activated\": false, "
        "\"title\": \"\", \"message\": \"\", \"next\": \"2026-12-17T05:00:00\", "
        "\"remaining\": 82800}, "
        "{\"key\": \"3456031\", \"time\": \"07:30:00\", \"weekDays\": 31, \"activated\": true, "
        "\"title\": \"Work \\\"early\\\"\", \"message\": \"Line 1\\nLine 2\", "
        "\"next\": \"2026-12-16T07:30:00\", \"remaining\": 5400}"
        "], \"skippedKeys\": [], \"notifications\": []}\n");

    Result text = Run({"--status"});
    ASSERT_EQ(text.code, kExitOk);
    EXPECT_NE(
        text.out.find("07:30:00  Mon Tue Wed Thu Fri  on   next 2026-12-16 07:30:00 (in 1:30:00)"),
        std::string::npos)
        << text.out;
}

// Whatever a stored text holds, the report is JSON that gives the text back; malformed bytes come
// back as U+FFFD, one for each maximal malformed part.
TEST_F(CommandLineTest, JsonCarriesAnyStoredText)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"tab\t bell\x07 del\x7f \"q\" \\ \u2028 \U0001F600 \u00FC",
         u"tab\t bell\x07 del\x7f \"q\" \\ \u2028 \U0001F600 \u00FC"},
        {"cut \xC3 surrogate \xED\xA0\x80 end", u"cut \uFFFD surrogate \uFFFD\uFFFD\uFFFD end"},
    };
    for (const auto& [stored, expected] : cases) {
        {
            SimDevice device(dir.path());
            CStorage(device.registry(), device.clock()).WriteAlarmString("128", "title", stored);
        }
        Result r = Run({"--status", "--json"});
        ASSERT_EQ(r.code, kExitOk) << r.err;
        QJsonParseError error{};
        const QJsonDocument report =
            QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
        const QJsonObject alarm = report["alarms"][0].toObject();
        EXPECT_EQ(alarm["title"].toString().toStdU16String(), expected) << r.out;
    }
}

TEST_F(CommandLineTest, ExportThenImportRestoresEverything)
{
    SaveAlarms();
    const std::string file = dir.file("backup.reg");
    ASSERT_EQ(Run({"--export-registry", file}).code, kExitOk);
    const std::string before = Run({"--status", "--json"}).out;

    {
        SimDevice device(dir.path());
        ASSERT_TRUE(device.registry().deleteKey(RegistryHive::CurrentUser, kRootKey));
    }
    EXPECT_NE(Run({"--status", "--json"}).out, before);
    Result imported = Run({"--import-registry", file});
    ASSERT_EQ(imported.code, kExitOk) << imported.err;
    EXPECT_EQ(Run({"--status", "--json"}).out, before);
}

TEST_F(CommandLineTest, BadImportFileChangesNothing)
{
    SaveAlarms();
    const std::string before = Run({"--status", "--json"}).out;
    const std::string file = dir.file("bad.reg");
    std::ofstream(file) << "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\128]\r\n"
                           "\"activated\"=dword:00000001\r\n"
                           "[HKEY_LOCAL_MACHINE\\System]\r\n";
    Result r = Run({"--import-registry", file});
    EXPECT_EQ(r.code, kExitFailure);
    EXPECT_NE(r.err.find(file + ":5: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was imported"), std::string::npos);
    EXPECT_EQ(Run({"--status", "--json"}).out, before);

    Result missing = Run({"--import-registry", dir.file("nope.reg")});
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    Result folder = Run({"--import-registry", dir.path()});
    EXPECT_EQ(folder.code, kExitFailure);
    Result unwritable = Run({"--export-registry", dir.file("no/such/folder/x.reg")});
    EXPECT_EQ(unwritable.code, kExitFailure);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

// The real executable, as a user starts it: no display, a simulated device in a folder, a
// pinned clock and zone.
TEST_F(CommandLineTest, RealBinaryWithoutDisplay)
{
    SaveAlarms();
    std::ofstream(dir.file("clock")) << "2026-12-16T07:00:00\n";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QUELLOR_DEVICE", dir.path().c_str(), 1);
    // Standard output only: a diagnostic on standard error must not spoil the JSON.
    QProcess status;
    status.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    status.start(QStringLiteral(QUELLOR_BINARY),
                 {QStringLiteral("--status"), QStringLiteral("--json")});
    ASSERT_TRUE(status.waitForFinished());
    EXPECT_EQ(status.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(status.exitCode(), 0);
    const std::string out = status.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("\"next\": \"2026-12-16T07:30:00\", \"remaining\": 1800"), std::string::npos)
        << out;

    QProcess start;
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.start(QStringLiteral(QUELLOR_BINARY), QStringList());
    ASSERT_TRUE(start.waitForFinished());
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 0);
    const std::string all = start.readAll().toStdString();
    EXPECT_NE(all.find("No display was found"), std::string::npos) << all;
    EXPECT_NE(all.find("2 alarms"), std::string::npos) << all;
    unsetenv("QUELLOR_DEVICE");
}
