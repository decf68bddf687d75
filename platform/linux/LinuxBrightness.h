#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quellor {

class LogindClient;

// Brightness of the devices in the kernel's backlight and LED classes. Reads come from sysfs;
// writes go through the user's logind session, which may change them without extra rights,
// and straight to sysfs where there is no session to ask.
class LinuxBrightness {
public:
    // `classRoot` is the folder that holds "backlight" and "leds" (normally /sys/class);
    // `logind` may be null.
    LinuxBrightness(std::string classRoot, LogindClient* logind)
        : m_classRoot(std::move(classRoot)), m_logind(logind)
    {}

    // The device names of a class in name order; nothing when the class cannot be read.
    std::optional<std::vector<std::string>> devices(const std::string& subsystem) const;

    std::optional<unsigned> brightness(const std::string& subsystem, const std::string& name) const;
    std::optional<unsigned> maxBrightness(const std::string& subsystem,
                                          const std::string& name) const;
    // A device attribute's text without the line end, or nothing.
    std::optional<std::string> attribute(const std::string& subsystem, const std::string& name,
                                         const std::string& attribute) const;

    // False when neither logind nor sysfs took the request.
    bool setBrightness(const std::string& subsystem, const std::string& name, unsigned value);

private:
    std::string m_classRoot;
    LogindClient* m_logind;
};

} // namespace quellor
