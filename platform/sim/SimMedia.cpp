/*
 * Reports Pending for the first loadChecks calls to status(), then the entry's outcome. duration()
 * is 0 until the item has loaded, and stays 0 if it is unplayable.
 */
#include "platform/sim/SimMedia.h"

namespace quellor {

double SimMedia::duration() const
{
    return loaded() && m_info.playable ? m_info.duration : 0.0;
}

IMedia::Status SimMedia::status() const
{
    // The count rises before the check. With loadChecks 2, the first and second calls return
    // Pending and the third returns the outcome. duration() does not advance the count.
    ++m_checks;
    if (!loaded())
        return Status::Pending;
    return m_info.playable ? Status::Playable : Status::Unplayable;
}

} // namespace quellor
