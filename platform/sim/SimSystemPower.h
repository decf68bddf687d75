#pragma once

#include "platform/api/SystemPower.h"

#include <string>

namespace quellor {

// Counts the full-on requests; rooted in a folder, it appends a line to "power.log" there.
class SimSystemPower final : public ISystemPower {
public:
    SimSystemPower() = default;
    explicit SimSystemPower(const std::string& folder) : m_log(folder + "/power.log") {}

    void requestFullOn() override;
    int fullOnRequests() const { return m_requests; }

private:
    std::string m_log;
    int m_requests = 0;
};

} // namespace quellor
