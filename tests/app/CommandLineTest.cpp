/*
 * Drives RunCommandLine in-process, and the built executable as a child process, against a
 * simulated device kept in a temporary folder. The tests check exit codes, what goes to standard
 * output and error, and what the store holds afterwards. Each Run opens a fresh SimDevice on the
 * same folder, so alarms saved by SaveAlarms or by an earlier Run are what the next one sees.
 * Result::deviceMade tells a test whether the command got as far as asking for a device.
 */
#include "app/CommandLine.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TempDir;
using quellor::test::TzGuard;

namespace {

// code is the exit code; deviceMade is true only if the command called the device factory it was
// given.
struct Result {
    int code;
    std::string out, err;
    bool deviceMade;
};

class CommandLineTest : public ::testing::Test {
protected:
    // The command gets a factory rather than a device, so it decides whether a device is opened at
    // all; the lambda records the call in made before it builds a SimDevice on the fixture's
    // folder.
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

    // Stores two alarms with the clock at 06:00 on a Wednesday. One rings at 07:30 on Monday to
    // Friday (mask 31), with quotes in its title and a newline in its message to exercise
    // escaping; the other is a deactivated one-shot alarm at 05:00. Later Runs on the folder see
    // this clock time: StatusAsJson expects 5400 s remaining, 06:00 to 07:30.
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
    // Each case is refused: an unknown option, --json without --status, two commands at once, a
    // stray argument, a missing or empty file name, a repeated option, and a value attached with
    // =.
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
    // No case created the store file, which shows each refusal came before the folder was touched.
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
    {
        // The one-shot alarm at 05:00 did not ring this morning.
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        CAlarm once(0);
        once.setTimeOnDate({2026, 12, 16}, 5 * 3600);
        ASSERT_TRUE(storage.WriteMissed(once, Local(2026, 12, 16, 5, 0)));
    }
    Result r = Run({"--status", "--json"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // In the expected output each key equals the time of day in seconds times 128 plus the
    // week-day mask: 18000 × 128 = 2304000 for 05:00, and 27000 × 128 + 31 = 3456031 for 07:30.
    // The one-shot alarm's 05:00 has passed at 06:00, so its next is tomorrow, 23 h = 82800 s
    // away; the week-day alarm is next today, 1.5 h = 5400 s away.
    EXPECT_EQ(
        r.out,
        "{\"alarms\": ["
        "{\"key\": \"2304000\", \"time\": \"05:00:00\", \"weekDays\": 0, \"activated\": false, "
        "\"title\": \"\", \"message\": \"\", \"next\": \"2026-12-17T05:00:00\", "
        "\"remaining\": 82800, \"missed\": \"2026-12-16T05:00:00\"}, "
        "{\"key\": \"3456031\", \"time\": \"07:30:00\", \"weekDays\": 31, \"activated\": true, "
        "\"title\": \"Work \\\"early\\\"\", \"message\": \"Line 1\\nLine 2\", "
        "\"next\": \"2026-12-16T07:30:00\", \"remaining\": 5400, \"missed\": null}"
        "], \"skippedKeys\": [], \"notifications\": []}\n");

    Result text = Run({"--status"});
    ASSERT_EQ(text.code, kExitOk);
    // The text form writes the mask as day names and the remaining time as h:mm:ss.
    EXPECT_NE(
        text.out.find("07:30:00  Mon Tue Wed Thu Fri  on   next 2026-12-16 07:30:00 (in 1:30:00)  "
                      "\"Work"),
        std::string::npos)
        << text.out;
    // The missed time written above shows next to the one-shot alarm's next time, followed by its
    // key in brackets.
    EXPECT_NE(text.out.find("05:00:00  once  off  next 2026-12-17 05:00:00 (in 23:00:00)  missed "
                            "2026-12-16 05:00:00  [key 2304000]"),
              std::string::npos)
        << text.out;
}

// Whatever a stored text holds, the report is JSON that gives the text back; malformed bytes come
// back as U+FFFD, one for each maximal malformed part.
TEST_F(CommandLineTest, JsonCarriesAnyStoredText)
{
    // The first case mixes control characters, quotes, a backslash, a line separator, a character
    // outside the BMP and a Latin letter, all of which must come back unchanged. The second holds
    // a UTF-8 lead byte cut short, giving one U+FFFD. It also holds an encoded surrogate, whose
    // three bytes are each a malformed part and so give three.
    const std::pair<std::string, std::u16string> cases[] = {
        {"tab\t bell\x07 del\x7f \"q\" \\ \u2028 \U0001F600 \u00FC",
         u"tab\t bell\x07 del\x7f \"q\" \\ \u2028 \U0001F600 \u00FC"},
        {"cut \xC3 surrogate \xED\xA0\x80 end", u"cut \uFFFD surrogate \uFFFD\uFFFD\uFFFD end"},
    };
    for (const auto& [stored, expected] : cases) {
        {
            SimDevice device(dir.path());
            // Writes the bytes straight into the title of key 128, bypassing CAlarm, so malformed
            // UTF-8 reaches the store; the block ends this device's life before Run opens the
            // folder again.
            CStorage(device.registry(), device.clock()).WriteAlarmString("128", "title", stored);
        }
        Result r = Run({"--status", "--json"});
        ASSERT_EQ(r.code, kExitOk) << r.err;
        QJsonParseError error{};
        const QJsonDocument report =
            QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
        // Key 128 is the only alarm this test stores, so it is alarms[0]; the second case
        // overwrites the same title.
        const QJsonObject alarm = report["alarms"][0].toObject();
        EXPECT_EQ(alarm["title"].toString().toStdU16String(), expected) << r.out;
    }
}

TEST_F(CommandLineTest, ExportThenImportRestoresEverything)
{
    SaveAlarms();
    const std::string file = dir.file("backup.reg");
    ASSERT_EQ(Run({"--export-registry", file}).code, kExitOk);
    // before is the whole JSON status, so an exact match after the import covers every field of
    // both alarms.
    const std::string before = Run({"--status", "--json"}).out;

    {
        SimDevice device(dir.path());
        // Deleting the root key empties the store; the inequality that follows proves the deletion
        // took effect, so the final equality is the import's doing.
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
    // A folder given as the import file is a read failure too.
    Result folder = Run({"--import-registry", dir.path()});
    EXPECT_EQ(folder.code, kExitFailure);
    Result unwritable = Run({"--export-registry", dir.file("no/such/folder/x.reg")});
    EXPECT_EQ(unwritable.code, kExitFailure);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

// The real executable, as a user starts it: no display, a simulated device in a folder, a
// pinned clock and zone. The test's own display variables, whatever they are, do not reach it.
TEST_F(CommandLineTest, RealBinaryWithoutDisplay)
{
    SaveAlarms();
    std::ofstream(dir.file("clock")) << "2026-12-16T07:00:00\n";
    // These are set in the test's own environment while ProgramEnvironment builds the child's,
    // then unset. The child reporting no display shows ProgramEnvironment did not pass them on.
    setenv("QT_QPA_PLATFORM", "offscreen", 1); // as a caller's session may have them
    setenv("DISPLAY", ":99", 1);
    QProcessEnvironment environment = quellor::test::ProgramEnvironment();
    environment.insert(QStringLiteral("QUELLOR_DEVICE"), QString::fromStdString(dir.path()));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    // Standard output only: a diagnostic on standard error must not spoil the JSON.
    QProcess status;
    status.setProcessEnvironment(environment);
    status.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    status.start(QStringLiteral(QUELLOR_BINARY),
                 {QStringLiteral("--status"), QStringLiteral("--json")});
    ASSERT_TRUE(status.waitForFinished());
    EXPECT_EQ(status.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(status.exitCode(), 0);
    const std::string out = status.readAllStandardOutput().toStdString();
    // The clock file pins 07:00, so 07:30 is 1800 s away.
    EXPECT_NE(out.find("\"next\": \"2026-12-16T07:30:00\", \"remaining\": 1800"), std::string::npos)
        << out;

    QProcess start;
    start.setProcessEnvironment(environment);
    // With no arguments and no display, the program prints a notice and the count of stored
    // alarms, and still exits 0.
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.start(QStringLiteral(QUELLOR_BINARY), QStringList());
    ASSERT_TRUE(start.waitForFinished());
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 0);
    const std::string all = start.readAll().toStdString();
    EXPECT_NE(all.find("No display was found"), std::string::npos) << all;
    EXPECT_NE(all.find("2 alarms"), std::string::npos) << all;

    // An import from standard input, and one that never ends.
    const std::string file = dir.file("backup.reg");
    ASSERT_EQ(Run({"--export-registry", file}).code, kExitOk);
    // An exported file on standard input imports with exit 0. /dev/zero never ends, so only the
    // input limit can stop the read, giving exit 1 and the size message.
    for (const auto& [input, expected] :
         {std::pair{file, std::string("Imported standard input.")},
          std::pair{std::string("/dev/zero"), std::string("standard input is too large")}}) {
        QProcess import;
        import.setProcessEnvironment(environment);
        import.setProcessChannelMode(QProcess::MergedChannels);
        import.setStandardInputFile(QString::fromStdString(input));
        import.start(QStringLiteral(QUELLOR_BINARY),
                     {QStringLiteral("--import-registry"), QStringLiteral("-")});
        ASSERT_TRUE(import.waitForFinished());
        EXPECT_EQ(import.exitCode(), input == file ? 0 : 1) << input;
        const std::string output = import.readAll().toStdString();
        EXPECT_NE(output.find(expected), std::string::npos) << output;
    }
}

// A backup that did not get all of the data is no backup: the command fails with the reason,
// and no file is left where the backup should be, nor is an older one spoilt.
TEST_F(CommandLineTest, ExportNeverReportsSuccessForALostBackup)
{
    const std::string unusable = dir.file("unusable");
    // A folder in place of registry.db makes the store unusable without touching permissions.
    std::filesystem::create_directories(unusable + "/registry.db"); // a folder where the store goes
    const std::string older = dir.file("older.reg");
    std::ofstream(older) << "the backup of yesterday";
    // An unusable store must fail the export whether the target is new, an existing backup or
    // standard output. /dev/full fails its writes, so the failure only shows once data is written.
    const struct {
        const char* what;
        std::string device, target, message;
    } cases[] = {
        {"an unusable store", unusable, dir.file("new.reg"), "nothing was exported"},
        {"an unusable store over an older backup", unusable, older, "nothing was exported"},
        {"an unusable store to standard output", unusable, "-", "nothing was exported"},
        {"a full disk", dir.path(), "/dev/full", "cannot write /dev/full"},
        {"a missing folder", dir.path(), dir.file("no/such/folder/x.reg"), "cannot write"},
        {"a folder", dir.path(), dir.path(), "cannot write"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        const int code = RunCommandLine(
            {"--export-registry", c.target}, [&] { return std::make_unique<SimDevice>(c.device); },
            out, err);
        EXPECT_EQ(code, kExitFailure) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        // Standard output stays empty in every case, including the one that exports to it.
        EXPECT_EQ(out.str(), "") << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.reg")));
    std::ifstream kept(older);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the backup of yesterday");
    // A name beginning with older.reg. would be a temporary file written beside the target and
    // left after the failure.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("older.reg."), std::string::npos)
            << "a temporary file is left: " << entry.path();
}

// Only a regular file or standard input is read, and never more than a registry export of this
// program can be: a device, a pipe or a folder is refused before a byte is read.
TEST_F(CommandLineTest, ImportReadsOnlyRegularFiles)
{
    const std::string pipe = dir.file("pipe");
    // A blocking open of this named pipe for reading would wait forever, as no writer ever opens
    // it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = dir.file("huge.reg");
    std::ofstream(huge).close();
    // resize_file makes the file one byte over 16 MiB without writing data, so its size alone must
    // cause the refusal.
    std::filesystem::resize_file(huge, 16 * 1024 * 1024 + 1);
    const struct {
        std::string file, message;
    } cases[] = {
        {"/dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {pipe, "cannot read " + pipe + ": it is not a regular file"},
        {dir.path(), "cannot read " + dir.path() + ": it is a folder"},
        {huge, huge + " is too large to be a registry export of Quellor"},
    };
    for (const auto& c : cases) {
        Result r = Run({"--import-registry", c.file});
        EXPECT_EQ(r.code, kExitFailure) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A report on a store that cannot be read prints nothing where a script reads the alarms.
TEST_F(CommandLineTest, StatusOfAnUnusableStorePrintsNothing)
{
    // A folder at the store's path makes the store unusable; the text form and the JSON form must
    // both leave standard output empty.
    std::filesystem::create_directories(dir.file("registry.db"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--status", "--json"}, std::vector<std::string>{"--status"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, kExitFailure) << args.size();
        EXPECT_EQ(r.out, "") << args.size();
        EXPECT_NE(r.err.find("cannot be used"), std::string::npos) << r.err;
    }
}

// A clock file holds a time in one of its two forms within the clock's range, or the command
// refuses to run and names the file; nothing falls back to the real clock or rolls over.
TEST_F(CommandLineTest, ClockFilesThatHoldNoTimeAreRefused)
{
    SaveAlarms();
    // Cases 0 and 253402300799 (9999-12-31T23:59:59 UTC) are accepted and one past either end is
    // refused. Also refused: signs, exponents, spaces, impossible dates such as 29 February 2026,
    // hour 24 and trailing text. One trailing newline or CRLF is accepted. Date-times are read in
    // Berlin time, UTC+1 in winter, so 1970-01-01T00:30:00 falls before 0 while 01:00:00 is
    // exactly 0.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"hello", false},
        {"1e9", false},
        {"", false},
        {"\n", false},
        {"+1781600000", false},
        {"17816 00000", false},
        {"2026-02-30T25:61:61", false},
        {"2026-02-29T07:00:00", false},
        {"2026-12-16T24:00:00", false},
        {"2026-12-16 07:00:00", false},
        {"2026-12-16T07:00:00 extra", false},
        {"0000-00-00T00:00:00", false},
        {"9223372036854775807", false},
        {"99999999999999999999", false},
        {"-62135596801", false},
        {"-1", false},
        {"253402300800", false},
        {"0", true},
        {"253402300799", true},
        {"1781600000\n", true},
        {"2024-02-29T07:00:00\r\n", true},
        {"1970-01-01T00:30:00", false}, // before 1970 in UTC
        {"1970-01-01T01:00:00", true},
        {"9999-12-31T23:59:59", true},
    };
    const std::string clock = dir.file("clock");
    for (const auto& c : cases) {
        // trunc rewrites the file for each case; the empty case leaves it with no bytes at all.
        std::ofstream(clock, std::ios::trunc) << c.text;
        Result r = Run({"--status"});
        EXPECT_EQ(r.code, c.valid ? kExitOk : kExitFailure) << c.text << ": " << r.err;
        // The error names the clock file exactly when the case is invalid, so a valid time never
        // draws a clock complaint.
        EXPECT_EQ(r.err.find("clock file " + clock) != std::string::npos, !c.valid)
            << c.text << ": " << r.err;
    }
}
