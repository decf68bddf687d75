#pragma once

#include <QDeadlineTimer>
#include <QProcess>

#include <string>
#include <string_view>

namespace quellor::test {

// The next line of a process's output, without its end. False at the end of the output, or when
// nothing came for `timeoutMs`: a hung process fails the test instead of blocking it.
inline bool ReadLine(QProcess& process, std::string& line, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            continue;
        if (process.state() != QProcess::NotRunning)
            return false; // nothing came in time
        // At the end, the last line may lack its end.
        line = process.readAll().toStdString();
        return !line.empty();
    }
    line = process.readLine().chopped(1).toStdString();
    return true;
}

// Reads lines until one contains `text`, adding each to `seen`; false when the output ends or
// stalls first.
inline bool WaitForLine(QProcess& process, std::string_view text, std::string* seen = nullptr,
                        int timeoutMs = 30000)
{
    std::string line;
    while (ReadLine(process, line, timeoutMs)) {
        if (seen)
            *seen += line + "\n";
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace quellor::test
