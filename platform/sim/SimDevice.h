#pragma once

#include "platform/api/Device.h"
#include "platform/common/FileShell.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimLocale.h"

#include <string>

namespace quellor {

// The simulated device of the tests. Without a folder it lives in memory (files it must have,
// such as the startup entry, go to a temporary folder removed with it); with one, its state
// (registry, clock file, locale file, notification table, startup folder, power log, runtime
// folder) lies
// in that folder so that several processes share one device.
class SimDevice final : public IDevice {
public:
    SimDevice();                                   // in memory, clock at 0
    explicit SimDevice(const std::string& folder); // rooted in a folder
    ~SimDevice() override;

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    INotifications& notifications() override { return m_notifications; }
    IShell& shell() override { return m_shell; }
    ISystemPower& systemPower() override { return m_power; }
    std::string runtimeFolder() override;
    ILocale& locale() override { return m_locale; }
    std::string description() const override;

    SimClock& simClock() { return m_clock; }
    SqliteRegistry& sqliteRegistry() { return m_registry; }
    SimNotifications& simNotifications() { return m_notifications; }
    SimSystemPower& simPower() { return m_power; }
    const std::string& folder() const { return m_folder; }
    SimLocale& simLocale() { return m_locale; }

private:
    std::string m_folder;
    std::string m_scratch; // the temporary folder of a device in memory
    SimClock m_clock;
    SqliteRegistry m_registry;
    SimNotifications m_notifications;
    FileShell m_shell;
    SimSystemPower m_power;
    SimLocale m_locale;
};

} // namespace quellor
