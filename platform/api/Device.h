#pragma once

#include "platform/api/Clock.h"
#include "platform/api/Locale.h"
#include "platform/api/Registry.h"

#include <string>

namespace quellor {

// Hands the device services to the rest of the program. The entry point builds one device (the
// Linux one, or the simulated one in tests) and passes it, or the services it needs, down.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual IClock& clock() = 0;
    virtual IRegistry& registry() = 0;
    virtual ILocale& locale() = 0;

    // One line for people: which device this is and where it keeps its state.
    virtual std::string description() const = 0;
};

} // namespace quellor
