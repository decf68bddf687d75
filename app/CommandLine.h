#pragma once

#include "platform/api/Device.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace quellor {

// Exit codes of the command-line tools.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the command ran and failed (unreadable file, bad import)
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// Runs the command-line tools of the quellor executable. The device is made only once a command
// needs it, so that --help and usage errors touch nothing.
int RunCommandLine(const std::vector<std::string>& args,
                   const std::function<std::unique_ptr<IDevice>()>& makeDevice, std::ostream& out,
                   std::ostream& err);

} // namespace quellor
