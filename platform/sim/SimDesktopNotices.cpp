/*
 * Each Notice adds itself to the service's m_notices when made and removes itself when destroyed.
 * The service detaches the survivors when it dies, so a notice that outlives it neither records
 * nor touches the list. A notice counts as on the desktop while m_content holds a value; shown()
 * and top() read only that. invoke and dismiss act on the newest such notice as a user would.
 */
#include "platform/sim/SimDesktopNotices.h"

#include <algorithm>

namespace quellor {

class SimDesktopNotices::Notice final : public IAlarmNotice {
public:
    Notice(SimDesktopNotices& service, ActionHandler onAction)
        : m_service(&service), m_onAction(std::move(onAction))
    {
        service.m_notices.push_back(this);
    }
    ~Notice() override
    {
        // A notice destroyed while shown still records "notice withdraw".
        withdraw();
        if (m_service)
            std::erase(m_service->m_notices, this);
    }

    void show(const NoticeContent& content) override
    {
        // While unavailable nothing is recorded and the content is left as it was.
        if (!m_service || !m_service->m_available)
            return;
        m_content = content;
        m_service->m_recorder.record("notice show " + content.summary + " | " + content.body +
                                     " | " + content.snoozeLabel + " | " + content.endLabel);
    }

    void withdraw() override
    {
        if (!m_content || !m_service)
            return;
        m_content.reset();
        m_service->m_recorder.record("notice withdraw");
    }

    void act(NoticeAction action)
    {
        // Cleared without withdraw: no "notice withdraw" is recorded, and a later withdraw does
        // nothing.
        m_content.reset();
        // The handler may end the ringing and destroy this notice.
        ActionHandler handler = m_onAction;
        if (handler)
            handler(action);
    }

    void detach() { m_service = nullptr; }

    std::optional<NoticeContent> m_content;

private:
    SimDesktopNotices* m_service;
    ActionHandler m_onAction;
};

SimDesktopNotices::~SimDesktopNotices()
{
    // Survivors stop recording through the service and no longer erase themselves from its list.
    for (Notice* notice : m_notices)
        notice->detach();
}

std::unique_ptr<IAlarmNotice> SimDesktopNotices::createNotice(ActionHandler onAction)
{
    return std::make_unique<Notice>(*this, std::move(onAction));
}

void SimDesktopNotices::tell(const std::string& summary, const std::string& body)
{
    if (!m_available)
        return;
    m_told.emplace_back(summary, body);
    std::string oneLine = body;
    // The search restarts at the replacement, which holds no line break, so "a\nb" becomes "a /
    // b".
    for (std::size_t at = oneLine.find('\n'); at != std::string::npos; at = oneLine.find('\n', at))
        oneLine.replace(at, 1, " / ");
    m_recorder.record("notice tell " + summary + " | " + oneLine);
}

std::vector<NoticeContent> SimDesktopNotices::shown() const
{
    std::vector<NoticeContent> out;
    for (const Notice* notice : m_notices)
        if (notice->m_content)
            out.push_back(*notice->m_content);
    return out;
}

SimDesktopNotices::Notice* SimDesktopNotices::top() const
{
    // Searching from the back finds the newest notice with content and skips withdrawn ones.
    auto it = std::find_if(m_notices.rbegin(), m_notices.rend(),
                           [](const Notice* n) { return n->m_content.has_value(); });
    return it == m_notices.rend() ? nullptr : *it;
}

bool SimDesktopNotices::invoke(NoticeAction action)
{
    Notice* notice = top();
    if (!notice)
        return false;
    m_recorder.record(action == NoticeAction::Snooze ? "notice action snooze"
                                                     : "notice action end");
    notice->act(action);
    return true;
}

bool SimDesktopNotices::dismiss()
{
    Notice* notice = top();
    if (!notice)
        return false;
    // Unlike invoke, the handler is not called, and no withdraw is recorded.
    notice->m_content.reset();
    m_recorder.record("notice dismissed");
    return true;
}

} // namespace quellor
