#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quellor {

// One text of the string table. The id includes the language offset.
struct StringTableEntry {
    int id;
    std::string_view text; // UTF-8
};

// Every text of every language, sorted by id. Built from resources/strings.rc.
std::span<const StringTableEntry> StringTableEntries();

// The text with that id (language offset included), or nothing when the table has none.
std::optional<std::string_view> FindStringTableText(int id);

} // namespace quellor
