#pragma once

#include "platform/api/Device.h"

#include <iosfwd>

namespace quellor {

// Writes the stored alarms with their next occurrences, for people or as JSON. Returns false
// when the settings store cannot be used at all.
bool WriteStatus(IDevice& device, bool json, std::ostream& out, std::ostream& err);

} // namespace quellor
