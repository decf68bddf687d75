/*
 * Checks the AC and battery suspend timeouts in the local machine's registry, requiring both to
 * exist as numbers equal to zero.
 */
#include "platform/common/SuspendTimeouts.h"

#include "platform/api/Power.h"

namespace quellor {

bool SuspendTimeoutsDisabled(IRegistry& registry)
{
    for (std::string_view name : {kAcSuspendTimeoutValue, kBattSuspendTimeoutValue}) {
        std::optional<RegistryValue> v =
            registry.value(RegistryHive::LocalMachine, kPowerTimeoutsKey, name);
        // A textual "0" also fails.
        if (!v || v->type != RegistryType::Number || v->number != 0)
            return false;
    }
    return true;
}

} // namespace quellor
