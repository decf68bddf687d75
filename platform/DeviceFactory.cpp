/*
 * Chooses the process's device implementation from an environment variable.
 */
#include "platform/DeviceFactory.h"

#include "platform/linux/LinuxDevice.h"
#include "platform/sim/SimDevice.h"

#include <cstdlib>

namespace quellor {

std::unique_ptr<IDevice> CreateDevice()
{
    // An unset and an empty variable both fall through to the Linux device.
    const char* folder = std::getenv("QUELLOR_DEVICE");
    if (folder && *folder)
        return std::make_unique<SimDevice>(folder);
    return std::make_unique<LinuxDevice>();
}

} // namespace quellor
