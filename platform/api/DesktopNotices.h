#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quellor {

// What the user can do from an alarm's notice.
enum class NoticeAction {
    Snooze,
    End,
};

// The text of an alarm's notice: a summary line, a body and the labels of its two actions.
struct NoticeContent {
    std::string summary;
    std::string body;
    std::string snoozeLabel;
    std::string endLabel;
};

// One notice of a ringing alarm on the desktop's notification service, urgent and without a
// time-out. It stays until it is withdrawn, the user dismisses it or the service drops it after
// one of its actions; show() then puts it up again. The notice is withdrawn when the object goes.
class IAlarmNotice {
public:
    virtual ~IAlarmNotice() = default;

    // Shows the notice, or replaces the one this object shows.
    virtual void show(const NoticeContent& content) = 0;
    virtual void withdraw() = 0;
};

// The desktop's notification service. Where there is none, notices show nothing and nothing is
// reported: the ringing window itself is still there.
class IDesktopNotices {
public:
    using ActionHandler = std::function<void(NoticeAction)>;

    virtual ~IDesktopNotices() = default;

    // A notice whose actions reach `onAction`, on the program's own thread, from its event loop.
    virtual std::unique_ptr<IAlarmNotice> createNotice(ActionHandler onAction) = 0;

    // Tells the user something that needs no answer (an alarm that did not ring): a notice of
    // normal urgency without actions that stays until the user dismisses it, also after the
    // program has ended. Where there is no service it is skipped without a word.
    virtual void tell(const std::string& summary, const std::string& body) = 0;
};

} // namespace quellor
