#include "platform/instance/SingleInstance.h"

#include <QCryptographicHash>

#include <chrono>
#include <cstring>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quellor {

namespace {

// Sleeps with the thread at idle priority, so that the instance being waited for gets the
// processor, then puts the old priority back.
void SleepAtIdlePriority(int milliseconds)
{
    const int policy = sched_getscheduler(0);
    sched_param old{};
    sched_getparam(0, &old);
    sched_param idle{};
    const bool lowered = sched_setscheduler(0, SCHED_IDLE, &idle) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (lowered && policy >= 0)
        sched_setscheduler(0, policy, &old);
}

} // namespace

std::string SingleInstance::mutexName(const std::string& executablePath)
{
    std::string name = executablePath;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

SingleInstance::SingleInstance(const std::string& runtimeFolder, const std::string& executablePath)
{
    // The mutex name is a path itself; a digest of it makes a file name of fixed length.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(mutexName(executablePath)), QCryptographicHash::Sha256);
    m_base = runtimeFolder + "/instance-" + digest.toHex().left(16).toStdString();
}

bool SingleInstance::tryLock()
{
    if (isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(lockPath()));
    // Only a dead owner makes a lock stale, never its age: an instance may run for months.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

bool SendWakeUpMessage(const std::string& socketPath, const std::string& line)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::string message = line + "\n";
        sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(message.size());
    }
    ::close(fd);
    return sent;
}

ForwardResult ForwardToRunningInstance(SingleInstance& instance, const std::string& line,
                                       const ForwardPlan& plan)
{
    for (int attempt = 0; attempt < plan.tries; ++attempt) {
        if (SendWakeUpMessage(instance.socketPath(), line))
            return ForwardResult::Sent;
        if (instance.tryLock())
            return ForwardResult::BecameFirst;
        if (plan.sleep)
            plan.sleep(plan.intervalMs);
        else
            SleepAtIdlePriority(plan.intervalMs);
    }
    return ForwardResult::GaveUp;
}

} // namespace quellor
