#include "resources/format/ResourceSet.h"

namespace quellor {

void ResourceOverlay::put(ResourceType type, int id, std::vector<std::uint8_t> bytes)
{
    m_entries[{type, id}] = Entry{false, std::move(bytes)};
}

void ResourceOverlay::hide(ResourceType type, int id)
{
    m_entries[{type, id}] = Entry{true, {}};
}

std::span<const std::uint8_t> ResourceOverlay::find(ResourceType type, int id) const
{
    auto it = m_entries.find({type, id});
    if (it == m_entries.end())
        return m_behind.find(type, id);
    if (it->second.hidden)
        return {};
    // An empty entry still counts as found: a zero-length blob is a broken resource, not a
    // missing one, so it must not look like the span of a missing resource.
    static const std::uint8_t kEmpty = 0;
    if (it->second.bytes.empty())
        return {&kEmpty, 0};
    return {it->second.bytes.data(), it->second.bytes.size()};
}

} // namespace quellor
