#pragma once

#include "testing/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quellor::test {

// A folder standing in for /sys/class, with backlight and LED devices made by the test.
class SysfsClasses {
public:
    const std::string& root() const { return m_dir.path(); }

    void addBacklight(const std::string& name, const std::string& type, unsigned brightness,
                      unsigned max)
    {
        // Creates any missing parent folders, so the first device of a subsystem also makes the
        // subsystem folder.
        std::string dev = make("backlight", name);
        write(dev + "/type", type);
        write(dev + "/brightness", std::to_string(brightness));
        write(dev + "/max_brightness", std::to_string(max));
    }

    // `trigger` empty: the device has no trigger file.
    void addLed(const std::string& name, unsigned max, const std::string& trigger)
    {
        std::string dev = make("leds", name);
        write(dev + "/brightness", "0");
        write(dev + "/max_brightness", std::to_string(max));
        if (!trigger.empty())
            write(dev + "/trigger", trigger);
    }

    // Reads the first unsigned number in the file. Returns nothing when the device or the file is
    // missing, or when the file does not start with a number.
    std::optional<unsigned> brightness(const std::string& subsystem, const std::string& name) const
    {
        std::ifstream in(root() + "/" + subsystem + "/" + name + "/brightness");
        unsigned v = 0;
        if (!(in >> v))
            return std::nullopt;
        return v;
    }

    void setBrightness(const std::string& subsystem, const std::string& name, unsigned value)
    {
        write(root() + "/" + subsystem + "/" + name + "/brightness", std::to_string(value));
    }

    std::string path(const std::string& relative) const { return root() + "/" + relative; }

private:
    std::string make(const std::string& subsystem, const std::string& name)
    {
        std::string dev = root() + "/" + subsystem + "/" + name;
        std::filesystem::create_directories(dev);
        return dev;
    }
    static void write(const std::string& path, const std::string& text)
    {
        // Each value ends with a newline, as real sysfs attributes read back.
        std::ofstream(path, std::ios::trunc) << text << "\n";
    }

    TempDir m_dir;
};

} // namespace quellor::test
