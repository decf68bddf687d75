#pragma once

#include <string>
#include <vector>

namespace quellor {

// The Exec value of a desktop entry that runs `program` with `arguments`: each argument quoted
// where it needs to be, with the characters that quoting, field codes and the entry's string
// escapes give a meaning written so that they come out as they were.
std::string DesktopExecValue(const std::string& program, const std::vector<std::string>& arguments);

// An autostart entry that runs the command at every start of the session.
std::string AutostartEntry(const std::string& name, const std::string& comment,
                           const std::string& program, const std::vector<std::string>& arguments);

} // namespace quellor
