#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellor {

// The simulated device's record of what the program asked of its services, one line per
// request ("power bkl1: D0", "led 0 on", "sound 197", ...). Tests read it; a device rooted in a
// folder also appends each line to the file "device.log" there, so that a test can follow a
// separate process.
class SimRecorder {
public:
    explicit SimRecorder(std::string logFile = {}) : m_logFile(std::move(logFile)) {}

    void record(std::string line);
    const std::vector<std::string>& lines() const { return m_lines; }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;
    void clear() { m_lines.clear(); }

private:
    std::string m_logFile;
    std::vector<std::string> m_lines;
};

} // namespace quellor
