#pragma once

#include "resources/format/ResourceSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quellor::rc {

// The program's pictures, drawn here in code: the list lamps, the header arrows, the file
// picker's toolbar and the program icon. A bitmap comes back as PNG bytes, an icon as an icon
// group of PNGs; an unknown name or a wrong type gives nothing.
std::vector<std::uint8_t> DrawArt(ResourceType type, const std::string& name);

} // namespace quellor::rc
