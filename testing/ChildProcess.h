#pragma once

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quellor::test {

// A child process whose standard output the test reads line by line, for the tests and tools
// that have no Qt (the others use QProcess).
class ChildProcess {
public:
    // With `withStderr` the child's standard error goes to the same pipe.
    explicit ChildProcess(const std::vector<std::string>& argv, bool withStderr = false)
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            if (withStderr)
                dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fdopen(fds[0], "r");
    }
    ~ChildProcess()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out)
            fclose(m_out);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line without its end, or false at the end of the output or when nothing came
    // for `timeoutMs` (a hung child fails the test instead of blocking it).
    bool readLine(std::string& line, int timeoutMs = 30000)
    {
        line.clear();
        const int fd = fileno(m_out);
        while (true) {
            const auto end = m_buffer.find('\n');
            if (end != std::string::npos) {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) {
                line.swap(m_buffer);
                return !line.empty();
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reads lines until one contains `text`; false when the output ends or stalls first.
    bool waitFor(const std::string& text, std::string* seen = nullptr, int timeoutMs = 30000)
    {
        std::string line;
        while (readLine(line, timeoutMs)) {
            if (seen)
                *seen += line + "\n";
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // The exit status as waitpid gives it.
    int wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return status;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    std::string m_buffer;
    bool m_reaped = false;
};

} // namespace quellor::test
