#include "platform/sim/SimDevice.h"

namespace quellor {

SimDevice::SimDevice() : m_clock(0), m_registry(":memory:") {}

SimDevice::SimDevice(const std::string& folder)
    : m_folder(folder), m_clock(SimClock::inFolder(folder)), m_registry(folder + "/registry.db"),
      m_locale(SimLocale::fromFolder(folder))
{}

std::string SimDevice::description() const
{
    return m_folder.empty() ? "simulated device in memory" : "simulated device in " + m_folder;
}

} // namespace quellor
