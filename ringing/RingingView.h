#pragma once

#include "platform/api/DesktopNotices.h"

#include <optional>

namespace quellor {

// What a ringing alarm shows and asks through its window. The ringing window is one; a ringing
// without a display has a view that shows nothing, runs no dialogs and ends on the notice's
// actions.
class IRingingView {
public:
    virtual ~IRingingView() = default;

    // The snooze label: the seconds left in the snooze, or nothing.
    virtual void showSnoozeRemaining(std::optional<int> seconds) = 0;
    // The volume slider's position, 0 to 100, and the vibration box's check state.
    virtual void setSlider(int position) = 0;
    virtual void setVibrationBox(bool checked) = 0;
    // Runs the arithmetic quiz of a level modally; returns once it is closed, however.
    virtual void runQuiz(int level) = 0;
    // Runs the close confirmation modally; true when the user said yes.
    virtual bool runConfirmation() = 0;
    // Tells the user that no media player could be made; the alarm rings on without sound.
    virtual void showPlayerFailure() = 0;
    // The user chose an action on the alarm's desktop notice.
    virtual void onNoticeAction(NoticeAction action) = 0;
    // A snooze ran out too long ago to ring (the computer slept through it): the ringing has
    // ended without a sound and the user was told. The view ends as a closed window does.
    virtual void endMissed() = 0;
};

} // namespace quellor
