#pragma once

#include <QLockFile>

#include <functional>
#include <memory>
#include <string>

namespace quellor {

// One running instance per executable. The instance lock and the socket of the running
// instance's main window lie in the user's runtime folder, named after the executable's path,
// so that two installations do not shut each other out. A lock whose process has died counts
// as free, so a crashed instance never blocks the next start.
class SingleInstance {
public:
    SingleInstance(const std::string& runtimeFolder, const std::string& executablePath);

    // The platform's mutex name: the executable path with every "\" made "/".
    static std::string mutexName(const std::string& executablePath);

    // True when this process now is the one instance. Never waits.
    bool tryLock();
    bool isLocked() const { return m_lock && m_lock->isLocked(); }
    std::string socketPath() const { return m_base + ".socket"; }
    std::string lockPath() const { return m_base + ".lock"; }

private:
    std::string m_base;
    std::unique_ptr<QLockFile> m_lock;
};

// Sends one wake-up line to the socket of the running instance. False when no instance listens
// there.
bool SendWakeUpMessage(const std::string& socketPath, const std::string& line);

// How a second start waits for the running instance's main window: `tries` rounds, each trying
// to send, then to take the lock (the running instance may just have ended), then sleeping for
// `intervalMs` at idle priority. The result says which happened.
enum class ForwardResult { Sent, BecameFirst, GaveUp };
struct ForwardPlan {
    int tries = 40;
    int intervalMs = 250;
    std::function<void(int)> sleep; // defaults to a real sleep at idle priority
};
ForwardResult ForwardToRunningInstance(SingleInstance& instance, const std::string& line,
                                       const ForwardPlan& plan = {});

} // namespace quellor
