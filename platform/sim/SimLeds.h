#pragma once

#include "platform/api/NotificationLeds.h"
#include "platform/sim/SimRecorder.h"

#include <vector>

namespace quellor {

// Simulated notification LEDs: one by default (the vibration motor).
class SimLeds final : public INotificationLeds {
public:
    explicit SimLeds(SimRecorder& recorder) : m_recorder(recorder), m_states(1, 0) {}

    std::optional<int> count() override;
    bool setDevice(const LedSettings& settings) override;

    // Gives the device `n` LEDs, all off; nothing makes the count fail.
    void setCount(std::optional<int> n);
    // OffOnBlink of each LED as last set.
    const std::vector<int>& states() const { return m_states; }
    int countQueries() const { return m_countQueries; }

private:
    SimRecorder& m_recorder;
    std::vector<int> m_states;
    bool m_countFails = false;
    int m_countQueries = 0;
};

} // namespace quellor
