// The running instance's wake-up socket under hostile use: floods of clients that say nothing,
// a process out of file descriptors, a socket file that is removed or replaced.

#include "platform/instance/WakeUpServer.h"
#include "platform/common/WakeUpMessage.h"
#include "platform/instance/SingleInstance.h"
#include "testing/TestSupport.h"
#include "testing/qt/QtTestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace quellor;
using quellor::test::EnsureQtApplication;
using quellor::test::ProcessEventsUntil;
using quellor::test::TempDir;

namespace {

// A client that connects and sends `message` (nothing when empty) without waiting for the
// server; -1 when the connection is refused or the socket's queue is full.
int Connect(const std::string& path, const std::string& message = {})
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (!message.empty() && ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) < 0)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

class WakeUpServerTest : public ::testing::Test {
protected:
    WakeUpServerTest()
    {
        EnsureQtApplication();
        QObject::connect(&server, &WakeUpServer::bringToFrontRequested, [this] { ++fronts; });
    }

    // True when a message sent now is answered.
    bool Answers()
    {
        const int before = fronts;
        const int fd = Connect(path, FormatWakeUp({true, std::nullopt}) + "\n");
        const bool answered = fd >= 0 && ProcessEventsUntil([&] { return fronts > before; }, 5000);
        if (fd >= 0)
            ::close(fd);
        return answered;
    }

    TempDir dir;
    const std::string path = dir.file("socket");
    WakeUpServer server{QString::fromStdString(path)};
    int fronts = 0;
};

} // namespace

// Clients that connect and say nothing are read a few at a time while the rest wait in the
// socket's queue, so that they cannot use up the process's file descriptors.
TEST_F(WakeUpServerTest, SilentClientsAreReadAFewAtATime)
{
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    std::vector<int> silent;
    for (int i = 0; i < 3 * WakeUpServer::kMaxClients; ++i)
        silent.push_back(Connect(path));
    ProcessEventsUntil([&] { return server.clientCount() == WakeUpServer::kMaxClients; }, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.clientCount(), WakeUpServer::kMaxClients);
    for (int fd : silent)
        if (fd >= 0)
            ::close(fd);
    EXPECT_TRUE(Answers());
    EXPECT_TRUE(ProcessEventsUntil([&] { return server.clientCount() == 0; }, 5000));
}

// Without a file descriptor to spare, a connection waits in the socket's queue; the socket is
// neither closed nor removed, and the waiting message is answered once descriptors are free.
TEST_F(WakeUpServerTest, RunningOutOfFileDescriptorsKeepsTheSocket)
{
    ASSERT_TRUE(server.listen());
    const int before = fronts;
    const int waiting = Connect(path, FormatWakeUp({true, std::nullopt}) + "\n");
    ASSERT_GE(waiting, 0);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filler.push_back(fd);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const bool kept = std::filesystem::is_socket(path);
    const int answeredMeanwhile = fronts - before;
    for (int fd : filler)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &old);

    EXPECT_TRUE(kept) << "the socket file was removed";
    EXPECT_EQ(answeredMeanwhile, 0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return fronts > before; }, 5000));
    ::close(waiting);
    EXPECT_TRUE(Answers());
}

// A socket file that someone removes, or replaces with something else, is made again.
TEST_F(WakeUpServerTest, ARemovedOrReplacedSocketIsMadeAgain)
{
    ASSERT_TRUE(server.listen());
    int other = -1;
    const std::function<void()> damages[] = {
        [&] { std::filesystem::remove(path); },
        [&] {
            std::filesystem::remove(path);
            std::ofstream(path) << "not a socket";
        },
        [&] { // a socket that nobody answers
            std::filesystem::remove(path);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                      0);
        },
    };
    for (const auto& damage : damages) {
        damage();
        server.ensureListening();
        EXPECT_TRUE(Answers());
    }
    ::close(other);
}
