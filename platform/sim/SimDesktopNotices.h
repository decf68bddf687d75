#pragma once

#include "platform/api/DesktopNotices.h"
#include "platform/sim/SimRecorder.h"

#include <optional>
#include <vector>

namespace quellor {

// A simulated notification service. It records every notice shown and withdrawn ("notice show
// SUMMARY | BODY | SNOOZE | END", "notice withdraw") and lets a test play the user: invoke an
// action of the notice on top, or dismiss it. Without a service it shows nothing and records
// nothing, as the desktop's one would.
class SimDesktopNotices final : public IDesktopNotices {
public:
    explicit SimDesktopNotices(SimRecorder& recorder) : m_recorder(recorder) {}
    ~SimDesktopNotices() override;

    std::unique_ptr<IAlarmNotice> createNotice(ActionHandler onAction) override;

    void setAvailable(bool available) { m_available = available; }

    // The content of every notice on the desktop now, oldest first.
    std::vector<NoticeContent> shown() const;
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
};

} // namespace quellor
