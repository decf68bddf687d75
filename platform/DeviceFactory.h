#pragma once

#include "platform/api/Device.h"

#include <memory>

namespace quellor {

// The device for this process: the simulated device rooted in $QUELLOR_DEVICE when that names a
// folder, the Linux device otherwise.
std::unique_ptr<IDevice> CreateDevice();

} // namespace quellor
