// The lookup in the compiled-in resources. It lives beside the generated table rather than with
// the resource formats, so that a program that links the formats alone (the resource compiler)
// needs no table, and one that links the table finds its lookup after it whatever the linker's
// order of static libraries.
#include "resources/format/ResourceSet.h"

#include <algorithm>

namespace quellor {

// Written by the resource compiler at build time.
extern const ResourceEntry kBuiltInResources[];
extern const std::size_t kBuiltInResourceCount;

namespace {

class BuiltInSet final : public ResourceSet {
public:
    std::span<const std::uint8_t> find(ResourceType type, int id) const override
    {
        for (std::size_t i = 0; i < kBuiltInResourceCount; ++i) {
            const ResourceEntry& entry = kBuiltInResources[i];
            if (entry.type == type && entry.id == id)
                return {entry.data, entry.size};
        }
        return {};
    }
};

} // namespace

const ResourceSet& BuiltInResources()
{
    static const BuiltInSet set;
    return set;
}

std::vector<int> BuiltInResourceIds(ResourceType type)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < kBuiltInResourceCount; ++i) {
        if (kBuiltInResources[i].type == type)
            ids.push_back(kBuiltInResources[i].id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace quellor
