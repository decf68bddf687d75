/*
 * Saves, overrides and restores five values under HKEY_LOCAL_MACHINE (two suspend timeouts and
 * three key-lock values) so the device stays awake while an alarm rings. SetAlarmMode drives the
 * sequence. On entering, Save reads each value into its Slot, the before-apply hook runs, and
 * Apply writes zeros inside one transaction. On leaving, Restore writes the slots back. Apply
 * forces the backlight on, and Restore and the destructor release it.
 */
#include "ringing/PowerManager.h"

namespace quellor {

namespace {

constexpr std::uint32_t kPowerFlags = kPowerName | kPowerForce;

// The registry takes key paths relative to the hive, without the leading separator.
std::string_view HivePath(const std::string& path)
{
    // Every leading backslash is dropped, so \System\KeyTouch becomes System\KeyTouch; the view
    // points into `path`, which must outlive it.
    std::string_view p(path);
    while (!p.empty() && p.front() == '\\')
        p.remove_prefix(1);
    return p;
}

} // namespace

CPowerManager::CPowerManager(IRegistry& registry, IPower& power)
    : m_registry(registry), m_power(power)
{}

CPowerManager::~CPowerManager()
{
    // Leaves alarm mode if still applied so the values go back before the object goes; the
    // backlight is released even when alarm mode was never entered.
    if (m_applied)
        SetAlarmMode(false);
    m_power.setDevicePower(kBacklightDevice, kPowerFlags, DevicePowerState::Release);
}

bool CPowerManager::SetAlarmMode(bool on)
{
    // Checked when leaving too, so a missing timeouts key also skips Restore and the reload event.
    if (!m_registry.keyExists(RegistryHive::LocalMachine, HivePath(m_timeoutsKeyPath)))
        return false;
    // Saving again while the values are overridden would save our own zeros and lose the
    // user's values for good.
    if (on && !m_applied) {
        Save();
        if (m_beforeApply)
            m_beforeApply();
    }
    // A second true while applied skips Save and writes the zeros again; false runs Restore, which
    // does nothing when neither saved nor applied.
    if (on)
        Apply();
    else
        Restore();
    // Sent after every call that got this far, in both directions, so the power manager rereads
    // the values just written.
    m_power.signalNamedEvent(kReloadActivityTimeoutsEvent);
    return true;
}

void CPowerManager::SetBacklightOff(bool off)
{
    m_power.setDevicePower(kBacklightDevice, kPowerFlags,
                           off ? DevicePowerState::D3 : DevicePowerState::D0);
}

std::vector<RingingRecord::SavedValue> CPowerManager::savedValues() const
{
    std::vector<RingingRecord::SavedValue> out;
    auto add = [&](const std::string& key, const Slot& slot) {
        std::optional<RegistryValue> value = slot.original;
        // A number is reported as slot.saved, the value RestoreSlot writes, so the record matches
        // a restore; other types keep their contents and a missing value stays empty.
        if (value && value->type == RegistryType::Number)
            value = RegistryValue::fromNumber(slot.saved);
        out.push_back({RegistryHive::LocalMachine, std::string(HivePath(key)), slot.name, value});
    };
    // Nothing is reported before Save has run or after Restore has cleared m_saved.
    if (!m_saved)
        return out;
    add(m_timeoutsKeyPath, m_acTimeout);
    add(m_timeoutsKeyPath, m_battTimeout);
    if (m_keyLockSaved) {
        for (const Slot* slot : {&m_autoKey, &m_onCall, &m_incoming})
            add(m_keyLockKeyPath, *slot);
    }
    return out;
}

void CPowerManager::SaveSlot(const std::string& key, Slot& slot)
{
    slot.original = m_registry.value(RegistryHive::LocalMachine, HivePath(key), slot.name);
    // A value that is not a 32-bit number cannot be read into the slot, which keeps what it has.
    if (slot.original && slot.original->type == RegistryType::Number)
        slot.saved = slot.original->number;
}

void CPowerManager::Save()
{
    SaveSlot(m_timeoutsKeyPath, m_acTimeout);
    SaveSlot(m_timeoutsKeyPath, m_battTimeout);
    // Remembered so that savedValues and Restore touch the three key-lock values only when they
    // were saved.
    m_keyLockSaved = m_registry.keyExists(RegistryHive::LocalMachine, HivePath(m_keyLockKeyPath));
    if (m_keyLockSaved) {
        SaveSlot(m_keyLockKeyPath, m_autoKey);
        SaveSlot(m_keyLockKeyPath, m_onCall);
        SaveSlot(m_keyLockKeyPath, m_incoming);
    }
    m_saved = 1;
}

void CPowerManager::Apply()
{
    {
        // The zeros are written inside one transaction, committed only after the last write.
        RegistryTransaction transaction(m_registry);
        const RegistryValue zero = RegistryValue::fromNumber(0);
        m_registry.setValue(RegistryHive::LocalMachine, HivePath(m_timeoutsKeyPath),
                            m_acTimeout.name, zero);
        m_registry.setValue(RegistryHive::LocalMachine, HivePath(m_timeoutsKeyPath),
                            m_battTimeout.name, zero);
        if (m_registry.keyExists(RegistryHive::LocalMachine, HivePath(m_keyLockKeyPath))) {
            for (const Slot* slot : {&m_autoKey, &m_onCall, &m_incoming})
                m_registry.setValue(RegistryHive::LocalMachine, HivePath(m_keyLockKeyPath),
                                    slot->name, zero);
        }
        transaction.commit();
    }
    // D0 is full power, the same state SetBacklightOff(false) asks for.
    m_power.setDevicePower(kBacklightDevice, kPowerFlags, DevicePowerState::D0);
    m_applied = 1;
}

void CPowerManager::RestoreSlot(const std::string& key, const Slot& slot)
{
    // Each value goes back to exactly what it was: a number to its saved number, anything else
    // to its old contents, and a value that was not there is removed again.
    if (!slot.original)
        m_registry.deleteValue(RegistryHive::LocalMachine, HivePath(key), slot.name);
    else if (slot.original->type == RegistryType::Number)
        m_registry.setValue(RegistryHive::LocalMachine, HivePath(key), slot.name,
                            RegistryValue::fromNumber(slot.saved));
    else
        m_registry.setValue(RegistryHive::LocalMachine, HivePath(key), slot.name, *slot.original);
}

void CPowerManager::Restore()
{
    // Neither a Save nor an Apply has happened since the last Restore, so there is nothing to put
    // back.
    if (!m_saved && !m_applied)
        return;
    {
        RegistryTransaction transaction(m_registry);
        RestoreSlot(m_timeoutsKeyPath, m_acTimeout);
        RestoreSlot(m_timeoutsKeyPath, m_battTimeout);
        // Key-lock values go back only when they were saved and the key is still there.
        if (m_keyLockSaved &&
            m_registry.keyExists(RegistryHive::LocalMachine, HivePath(m_keyLockKeyPath))) {
            for (const Slot* slot : {&m_autoKey, &m_onCall, &m_incoming})
                RestoreSlot(m_keyLockKeyPath, *slot);
        }
        transaction.commit();
    }
    m_power.setDevicePower(kBacklightDevice, kPowerFlags, DevicePowerState::Release);
    // Clearing both flags lets the next entry save fresh values and keeps the destructor from
    // restoring a second time.
    m_saved = 0;
    m_applied = 0;
}

} // namespace quellor
