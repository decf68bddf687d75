#pragma once

#include "platform/api/Notifications.h"

#include <string>
#include <vector>

namespace quellor {

// The simulated device's notification table. In memory, or kept in the file "notifications"
// of the device folder so that every process on the device sees one table; each change takes
// a lock and replaces the file whole.
class SimNotifications final : public INotifications {
public:
    SimNotifications() = default;
    explicit SimNotifications(const std::string& folder);

    std::vector<NotificationHandle> handles() override;
    std::optional<NotificationInfo> info(NotificationHandle handle) override;
    bool clear(NotificationHandle handle) override;
    std::optional<NotificationHandle> set(const NotificationTrigger& trigger) override;
    std::string problem() override { return m_problem; }

    // For tests: every notification in handle order.
    std::vector<NotificationInfo> all();
    // For tests: takes out the time notifications due at `now` (their start instant reached),
    // as the platform does when it starts their programs.
    std::vector<NotificationInfo> takeDue(std::int64_t now);
    // For tests: make the table report a problem, as a device without a scheduler would.
    void setProblem(std::string problem) { m_problem = std::move(problem); }

    static std::string serialise(const std::vector<NotificationInfo>& table);
    static std::vector<NotificationInfo> parse(const std::string& text);

private:
    // What identifies one version of the table's file.
    struct FileStamp {
        bool exists = false;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const FileStamp& other) const;
    };
    FileStamp stamp() const;
    template <typename F> auto withTable(F&& body);

    std::string m_file;
    // In memory: the table itself. In a folder: the table as last read or written, the text of
    // it and the stamp of that file.
    std::vector<NotificationInfo> m_table;
    std::string m_cacheText;
    FileStamp m_cacheStamp;
    bool m_cacheValid = false;
    std::string m_problem;
};

} // namespace quellor
