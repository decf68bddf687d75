#pragma once

#include "platform/api/Notifications.h"

#include <string>
#include <vector>

namespace quellor {

// The simulated device's notification table. In memory, or kept in the file "notifications"
// of the device folder so that every process on the device sees one table. A change, or a batch
// of changes, holds the table's lock from its first call to its end and then replaces the file
// whole, once, so that others see it before or after, never in between. Calls that only read
// take no lock: they answer from the table as this process last read or wrote it, and read the
// file again only when another process has replaced it since.
class SimNotifications final : public INotifications {
public:
    SimNotifications() = default;
    explicit SimNotifications(const std::string& folder);
    ~SimNotifications() override;
    SimNotifications(const SimNotifications&) = delete;
    SimNotifications& operator=(const SimNotifications&) = delete;

    std::vector<NotificationHandle> handles() override;
    std::optional<NotificationInfo> info(NotificationHandle handle) override;
    bool clear(NotificationHandle handle) override;
    std::optional<NotificationHandle> set(const NotificationTrigger& trigger) override;
    std::string problem() override { return m_problem; }
    void beginBatch() override;
    void endBatch() override;

    // For tests: every notification in handle order.
    std::vector<NotificationInfo> all();
    // For tests: takes out the time notifications due at `now`, as the platform does when it
    // starts their programs: every one whose start is at or before `now`, including those that
    // were set for an instant already past.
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
    // Brings the table up to the file's version.
    void refresh();
    // Replaces the file by the table, unless it holds that table already.
    void write();
    std::vector<NotificationInfo>::iterator find(NotificationHandle handle);

    std::string m_file;
    // The table in handle order: in memory the table itself; in a folder the table as this
    // process last read or wrote it, with the text and the stamp of that file.
    std::vector<NotificationInfo> m_table;
    std::string m_fileText;
    FileStamp m_fileStamp;
    bool m_loaded = false;
    bool m_current = false; // in a batch, under the lock, checked against the file
    int m_batchDepth = 0;
    int m_lockFd = -1;
    bool m_changed = false;
    std::string m_problem;
};

} // namespace quellor
