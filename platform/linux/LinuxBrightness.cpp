/*
 * Reads and writes the brightness of kernel class devices under a class root. Devices are the
 * folders under root/subsystem, sorted by name, and an attribute is the first line of a file in a
 * device folder, parsed as unsigned for brightness values. A write asks logind first and writes
 * the file itself only when that fails.
 */
#include "platform/linux/LinuxBrightness.h"

#include "platform/linux/LogindClient.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quellor {

namespace {

// Device names come from a folder listing; never let one climb out of its class.
bool safeName(const std::string& name)
{
    // Empty, ".", ".." or a slash would reach outside a single device folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<unsigned> parseUnsigned(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    unsigned value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // from_chars skips no leading space and stops at the first non-digit: "255" gives 255 and
    // "12x" gives 12, while "", " 5" and "-1" give nothing.
    if (ec != std::errc() || ptr == text->data())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<std::string>> LinuxBrightness::devices(const std::string& subsystem) const
{
    std::error_code ec;
    std::filesystem::directory_iterator it(m_classRoot + "/" + subsystem, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // An error partway through the listing discards the names already read.
        if (ec)
            return std::nullopt;
        // Class entries are symbolic links to the device folders.
        if (it->is_directory(ec))
            names.push_back(it->path().filename().string());
    }
    // Listing order is unspecified, so sorting fixes the numbering that LinuxLeds counts by.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> LinuxBrightness::attribute(const std::string& subsystem,
                                                      const std::string& name,
                                                      const std::string& attribute) const
{
    if (!safeName(name))
        return std::nullopt;
    std::ifstream in(m_classRoot + "/" + subsystem + "/" + name + "/" + attribute);
    std::string text;
    // An empty file gives nothing, while a file holding only a line end gives an empty string.
    if (!in || !std::getline(in, text))
        return std::nullopt;
    return text;
}

std::optional<unsigned> LinuxBrightness::brightness(const std::string& subsystem,
                                                    const std::string& name) const
{
    return parseUnsigned(attribute(subsystem, name, "brightness"));
}

std::optional<unsigned> LinuxBrightness::maxBrightness(const std::string& subsystem,
                                                       const std::string& name) const
{
    return parseUnsigned(attribute(subsystem, name, "max_brightness"));
}

bool LinuxBrightness::setBrightness(const std::string& subsystem, const std::string& name,
                                    unsigned value)
{
    if (!safeName(name))
        return false;
    // A null client or a refused request falls through to the direct write.
    if (m_logind && m_logind->setBrightness(QString::fromStdString(subsystem),
                                            QString::fromStdString(name), value))
        return true;
    std::ofstream out(m_classRoot + "/" + subsystem + "/" + name + "/brightness",
                      std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    out << value << '\n';
    // Flushing before the check lets a value that the kernel rejects show up in the stream state.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace quellor
