#pragma once

#include "platform/api/Device.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimLocale.h"

#include <string>

namespace quellor {

// The simulated device of the tests. Without a folder it lives in memory; with one, its state
// (registry database, clock file, locale file, and later the other services' records) lies in that
// folder so that several processes share one device.
class SimDevice final : public IDevice {
public:
    SimDevice();                                   // in memory, clock at 0
    explicit SimDevice(const std::string& folder); // rooted in a folder

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    ILocale& locale() override { return m_locale; }
    std::string description() const override;

    SimClock& simClock() { return m_clock; }
    SqliteRegistry& sqliteRegistry() { return m_registry; }
    const std::string& folder() const { return m_folder; }
    SimLocale& simLocale() { return m_locale; }

private:
    std::string m_folder;
    SimClock m_clock;
    SqliteRegistry m_registry;
    SimLocale m_locale;
};

} // namespace quellor
