#pragma once

#include "core/RingingRecord.h"
#include "platform/api/Power.h"
#include "platform/api/Registry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quellor {

// Keeps the device awake and its screen usable while an alarm rings. Entering alarm mode saves
// the power manager's suspend timeouts and the key/touch-lock options from HKEY_LOCAL_MACHINE,
// writes 0 into all of them, tells the power manager to reload its timeouts and forces the
// backlight on; leaving it writes the saved values back and gives the backlight free. The
// ringing window holds one by value, so its destruction always puts the device back.
class CPowerManager {
public:
    CPowerManager(IRegistry& registry, IPower& power);
    virtual ~CPowerManager();
    CPowerManager(const CPowerManager&) = delete;
    CPowerManager& operator=(const CPowerManager&) = delete;

    // Enters (true) or leaves (false) alarm mode. False when the timeouts key cannot be opened;
    // then nothing happens at all.
    bool SetAlarmMode(bool on);
    // false forces the backlight to full power, true forces it off.
    void SetBacklightOff(bool off);

    // Called on entering alarm mode once the values are saved and before any is overridden, so
    // that the caller can record durably what a restore will write (savedValues).
    void setBeforeApply(std::function<void()> hook) { m_beforeApply = std::move(hook); }
    // What a restore puts back: each overridden value as it was, or as missing.
    std::vector<RingingRecord::SavedValue> savedValues() const;
    bool isApplied() const { return m_applied != 0; }

private:
    // One of the five values this class overrides, and what it held before.
    struct Slot {
        std::string name;
        std::uint32_t saved; // what a restore writes when the value was a number
        std::optional<RegistryValue> original;
    };

    void Save();
    void Apply();
    void Restore();
    void SaveSlot(const std::string& key, Slot& slot);
    void RestoreSlot(const std::string& key, const Slot& slot);

    IRegistry& m_registry;
    IPower& m_power;
    int m_applied = 0;
    int m_saved = 0;
    // Key paths as the handheld registry spells them, below HKEY_LOCAL_MACHINE.
    const std::string m_timeoutsKeyPath = "\\System\\CurrentControlSet\\Control\\Power\\Timeouts";
    const std::string m_keyLockKeyPath = "\\System\\KeyTouch";
    // Suspend timeouts in seconds; 180 and 300 stand in for values that cannot be read.
    Slot m_acTimeout{"ACSuspendTimeout", 180, {}};
    Slot m_battTimeout{"BattSuspendTimeout", 300, {}};
    Slot m_autoKey{"AutoKey", 0, {}};
    Slot m_onCall{"OnCallToday", 0, {}};
    Slot m_incoming{"OnIncoming", 0, {}};
    // Whether the key-lock key was there when the values were saved.
    bool m_keyLockSaved = false;
    std::function<void()> m_beforeApply;
};

} // namespace quellor
