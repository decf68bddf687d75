// The lookup lives beside the generated table rather than with the formats, so that whatever
// links the table finds its lookup after it whatever the linker's order of static libraries.
#include "resources/format/StringTable.h"

#include <algorithm>

namespace quellor {

std::optional<std::string_view> FindStringTableText(int id)
{
    const auto entries = StringTableEntries();
    const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const StringTableEntry& e, int key) { return e.id < key; });
    if (it == entries.end() || it->id != id)
        return std::nullopt;
    return it->text;
}

} // namespace quellor
