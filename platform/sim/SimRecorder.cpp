#include "platform/sim/SimRecorder.h"

#include <fstream>

namespace quellor {

void SimRecorder::record(std::string line)
{
    if (!m_logFile.empty()) {
        // A log that cannot be written loses its lines, not the request.
        std::ofstream out(m_logFile, std::ios::app);
        out << line << '\n';
    }
    m_lines.push_back(std::move(line));
}

std::vector<std::string> SimRecorder::linesStartingWith(std::string_view prefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : m_lines)
        if (std::string_view(line).substr(0, prefix.size()) == prefix)
            out.push_back(line);
    return out;
}

} // namespace quellor
