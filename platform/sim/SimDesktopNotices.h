#pragma once

#include "platform/api/DesktopNotices.h"
#include "platform/sim/SimRecorder.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quellor {

// A simulated notification service. It records every notice shown and withdrawn ("notice show
// SUMMARY | BODY | SNOOZE | END", "notice withdraw") and every one told ("notice tell SUMMARY |
// BODY", line breaks of the body as " / "), and lets a test play the user: invoke an action of
// the alarm notice on top, or dismiss it. Without a service it shows nothing and records
// nothing, as the desktop's one would.
class SimDesktopNotices final : public IDesktopNotices {
public:
    explicit SimDesktopNotices(SimRecorder& recorder) : m_recorder(recorder) {}
    ~SimDesktopNotices() override;

    std::unique_ptr<IAlarmNotice> createNotice(ActionHandler onAction) override;
    void tell(const std::string& summary, const std::string& body) override;

    void setAvailable(bool available) { m_available = available; }

    // The content of every alarm notice on the desktop now, oldest first.
    std::vector<NoticeContent> shown() const;
    // Every notice told, oldest first: its summary and body.
    const std::vector<std::pair<std::string, std::string>>& told() const { return m_told; }
    // Plays the user choosing an action on the newest notice; false when none is shown. The
    // service drops the notice after the action, as most desktops do.
    bool invoke(NoticeAction action);
    // The user closes the newest notice.
    bool dismiss();

private:
    class Notice;
    friend class Notice;

    Notice* top() const;

    SimRecorder& m_recorder;
    bool m_available = true;
    std::vector<Notice*> m_notices; // alive, in the order they were made
    std::vector<std::pair<std::string, std::string>> m_told;
};

} // namespace quellor
