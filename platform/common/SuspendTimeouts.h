#pragma once

#include "platform/api/Registry.h"

namespace quellor {

// True when both suspend timeouts of the power manager are stored as 0, which means that the
// device must not go to sleep on its own. A missing or unreadable value counts as a timeout.
bool SuspendTimeoutsDisabled(IRegistry& registry);

} // namespace quellor
