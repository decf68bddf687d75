#pragma once

#include "platform/api/Registry.h"

#include <string_view>

namespace quellor {

// Everything this program keeps lies below this key of HKEY_CURRENT_USER: the settings key and
// one key per alarm, nothing else.
inline constexpr RegistryHive kProgramHive = RegistryHive::CurrentUser;
inline constexpr std::string_view kRootKey = "Software\\Brackwell\\Quellor";
inline constexpr std::string_view kSettingsSection = "Brackwell";

} // namespace quellor
