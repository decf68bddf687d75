// The real program on a real X server (Xvfb): its main window comes up with the caption
// "Quellor" and its icon, and a screenshot of it shows a lamp for every stored alarm, green for
// the active ones and red for the others.

#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <thread>

using namespace quellor;
using quellor::test::ReadLine;
using quellor::test::TempDir;
using quellor::test::WaitForLine;

namespace {

// One pixel's colour, each channel as ReadXwd extracts it through its mask, so 0 to 255 for 8-bit
// masks.
struct Rgb {
    int r, g, b;
};

// An X window dump (the format xwd writes) of 24- or 32-bit true colour, read into rows of
// colours; nothing when the file is not one.
struct Screenshot {
    // Pixels are stored row by row, top row first, width of them per row.
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    // The pixel at column x of row y sits at index y * width + x; x and y must lie inside the
    // picture.
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads the whole file, takes the header as 32-bit words and then decodes every pixel into an Rgb.
std::optional<Screenshot> ReadXwd(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so tellg gives the size; on a missing file it gives -1, the
    // max turns that into an empty string, and the size check below returns nothing.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Header word i is bytes 4i to 4i+3, joined with the first byte as the highest.
    auto word = [&](std::size_t index) -> std::uint32_t {
        // The header is written most significant byte first.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               p[3];
    };
    // The highest word read is the twentieth, bytes 76 to 79, so a shorter file cannot hold the
    // fields read.
    if (bytes.size() < 100)
        return std::nullopt;
    const std::uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5),
                        byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12),
                        redMask = word(14), greenMask = word(15), blueMask = word(16),
                        colours = word(19);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0)
        return std::nullopt;
    // Pixel data follows the header and its colour map of 12 bytes per entry: a 108-byte header
    // with 256 entries puts it at byte 3180.
    const std::size_t start = headerSize + std::size_t{colours} * 12;
    // Each row takes bytesPerLine bytes, which may exceed width times bytes per pixel, so rows are
    // stepped by it and all of them must fit.
    if (bytes.size() < start + std::size_t{bytesPerLine} * height)
        return std::nullopt;
    // Shifts the mask down to its lowest set bit and applies it to the pixel: mask 0xff0000 on
    // pixel 0x336699 shifts by 16 and gives 0x33; a zero mask gives 0.
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<int>((pixel >> shift) & mask);
    };
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
    shot.pixels.reserve(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start +
                            std::size_t{y} * bytesPerLine + std::size_t{x} * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (int i = 0; i < bytesPerPixel; ++i) {
                // With byte order 0 the bytes 99 66 33 00 make 0x00336699; with any other value
                // they are read the other way round.
                const int b = byteOrder == 0 ? i : bytesPerPixel - 1 - i; // 0: least first
                pixel |= std::uint32_t{p[b]} << (8 * i);
            }
            shot.pixels.push_back(
                {channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)});
        }
    }
    return shot;
}

// The runs of rows in which the picture shows pixels of a colour: one per lamp.
int Lamps(const Screenshot& shot, bool (*colour)(Rgb))
{
    // A row counts when it holds the colour, and each run of such consecutive rows is one lamp, so
    // lamps must be separated by at least one row without it. Lamps side by side on the same rows
    // count once.
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < shot.height; ++y) {
        int count = 0;
        for (int x = 0; x < shot.width; ++x)
            count += colour(shot.at(x, y)) ? 1 : 0;
        // At least two pixels of the colour are needed, so one stray pixel does not start a lamp.
        const bool lamp = count >= 2;
        if (lamp && !inRun)
            ++runs;
        inRun = lamp;
    }
    return runs;
}

// The lamps' colours, from their dark rims to their glossy middles.
bool Green(Rgb c)
{
    // Green leads both other channels by more than 40: (30, 160, 40) counts, (120, 150, 120) does
    // not.
    return c.g > c.r + 40 && c.g > c.b + 40;
}

bool Red(Rgb c)
{
    // The same test for red, with a margin of 60.
    return c.r > c.g + 60 && c.r > c.b + 60;
}

// Runs the command through the shell and returns what it writes to standard output, or nothing if
// the pipe cannot be opened; standard error is only seen when the command redirects it.
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(WindowOnXvfbTest, TheMainWindowShowsTheStoredAlarms)
{
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xwd", "/usr/bin/xprop"}) {
        if (access(tool, X_OK) != 0)
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }
    TempDir dir;
    // The clock and screen files lie in the device folder that the program is given through
    // QUELLOR_DEVICE.
    std::ofstream(dir.file("clock")) << "2026-12-16T06:00:00\n";
    std::ofstream(dir.file("screen")) << "1024x768\n";
    {
        SimDevice device(dir.path());
        CStorage storage(device.registry(), device.clock());
        RegistryTransaction batch(device.registry());
        const struct {
            const char* key;
            int active;
        } alarms[] = {
            {"3456031", 1}, {"2304000", 1}, {"4608096", 1}, {"1152000", 0}, {"8064001", 0}};
        for (const auto& alarm : alarms) {
            storage.WriteAlarmInt(alarm.key, "activated", alarm.active);
            storage.WriteAlarmString(alarm.key, "title", "Alarm");
        }
        batch.commit();
    }

    QProcess server;
    // With -displayfd 1, Xvfb picks a free display and prints its number on standard output, which
    // ReadLine takes.
    server.start(QStringLiteral("/usr/bin/Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    std::string number;
    if (!ReadLine(server, number, 20000) || number.empty())
        GTEST_SKIP() << "Xvfb did not start";
    const std::string display = ":" + number;

    // These variables are set for this test process and passed on to the program it starts;
    // DISPLAY and QUELLOR_DEVICE are removed again at the end.
    setenv("QUELLOR_DEVICE", dir.path().c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QUELLOR_BINARY), {});
    std::string seen;
    ASSERT_TRUE(WaitForLine(program, "quellor: ready", &seen)) << seen;

    // The window is mapped and painted a moment after it is ready; its dump is taken until it
    // shows every lamp, for at most ten seconds.
    const std::string dump = dir.file("window.xwd");
    std::optional<Screenshot> shot;
    int green = 0, red = 0;
    // Up to 100 tries at 100 ms each, stopping as soon as three green and two red lamps are
    // counted.
    for (int attempt = 0; attempt < 100 && !(green == 3 && red == 2); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Shell("xwd -display " + display + " -name Quellor -silent -out " + dump + " 2>/dev/null");
        shot = ReadXwd(dump);
        if (shot) {
            green = Lamps(*shot, Green);
            red = Lamps(*shot, Red);
        }
    }
    ASSERT_TRUE(shot) << "no window called Quellor could be dumped";
    EXPECT_EQ(green, 3) << "a green lamp for each active alarm";
    EXPECT_EQ(red, 2) << "a red lamp for each inactive one";
    // xprop prints the property with its values only when the window has it set.
    EXPECT_NE(Shell("xprop -display " + display + " -name Quellor _NET_WM_ICON 2>&1")
                  .find("_NET_WM_ICON(CARDINAL) ="),
              std::string::npos)
        << "the window carries the program's icon";

    program.kill();
    program.waitForFinished();
    server.terminate();
    server.waitForFinished();
    unsetenv("DISPLAY");
    unsetenv("QUELLOR_DEVICE");
}

} // namespace
