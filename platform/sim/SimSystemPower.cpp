/*
 * Counts full-on requests and, when a folder is set, appends "full-on" to its log.
 */
#include "platform/sim/SimSystemPower.h"

#include <fstream>

namespace quellor {

void SimSystemPower::requestFullOn()
{
    ++m_requests;
    if (!m_log.empty())
        std::ofstream(m_log, std::ios::app) << "full-on\n";
}

} // namespace quellor
