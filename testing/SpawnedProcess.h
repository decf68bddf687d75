#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quellor::test {

// A service or tool that a test starts and that ends with the test: asked to stop with SIGTERM,
// killed if it does not within a second. Its standard output goes to a pipe the test reads
// (fd()) or nowhere; standard error to nowhere unless asked, so that services do not clutter the
// test log.
class SpawnedProcess {
public:
    enum class Output { Pipe, Discard };

    // `env` holds extra NAME=VALUE entries on top of this process's environment.
    SpawnedProcess(const std::vector<std::string>& argv, Output output = Output::Discard,
                   const std::vector<std::string>& env = {}, bool keepStderr = false)
    {
        int fds[2] = {-1, -1};
        if (output == Output::Pipe && pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(output == Output::Pipe ? fds[1] : null, STDOUT_FILENO);
            if (!keepStderr)
                dup2(null, STDERR_FILENO);
            dup2(null, STDIN_FILENO);
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        if (output == Output::Pipe) {
            close(fds[1]);
            m_fd = fds[0];
        }
    }
    ~SpawnedProcess()
    {
        stop();
        if (m_fd >= 0)
            close(m_fd);
    }
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    pid_t pid() const { return m_pid; }
    int fd() const { return m_fd; }

    // Still running?
    bool running()
    {
        if (m_reaped)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            return false;
        }
        return true;
    }

    // Reads one line from the output pipe, waiting at most `timeout`.
    bool readLine(std::string& line, std::chrono::milliseconds timeout)
    {
        line.clear();
        auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char c;
            ssize_t n = read(m_fd, &c, 1);
            if (n == 1) {
                if (c == '\n')
                    return true;
                line += c;
            } else if (n == 0) {
                return false;
            }
        }
    }

    void stop()
    {
        if (m_pid <= 0 || m_reaped)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_reaped = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_reaped = true;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
};

} // namespace quellor::test
