#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace quellor {

// The kinds of resources the program carries, each numbered by its own ids.
enum class ResourceType {
    Dialog,  // a dialog template (DialogTemplate.h)
    Bitmap,  // a PNG image
    Icon,    // a group of PNG images of one icon in several sizes (IconGroup.h)
    Toolbar, // a toolbar's button layout (ToolbarResource.h)
    Wave,    // a RIFF WAVE sound
    Data,    // raw bytes
};

struct ResourceEntry {
    ResourceType type;
    int id;
    const std::uint8_t* data;
    std::size_t size;
};

// A set of resources to look up by type and id. The program's own set is compiled in at build
// time; tests put single entries in front of it to try broken or missing resources.
class ResourceSet {
public:
    virtual ~ResourceSet() = default;

    // Empty when there is no such resource.
    virtual std::span<const std::uint8_t> find(ResourceType type, int id) const = 0;
    bool contains(ResourceType type, int id) const { return find(type, id).data() != nullptr; }
};

// The resources compiled into the program from the scripts in resources/ (defined by the
// quellor_resources library).
const ResourceSet& BuiltInResources();

// Every id of one type in the built-in set, ascending.
std::vector<int> BuiltInResourceIds(ResourceType type);

// A set that answers from its own entries first and from another set after them. An entry can
// also hide a resource of the set behind it.
class ResourceOverlay final : public ResourceSet {
public:
    explicit ResourceOverlay(const ResourceSet& behind = BuiltInResources()) : m_behind(behind) {}

    void put(ResourceType type, int id, std::vector<std::uint8_t> bytes);
    void hide(ResourceType type, int id);

    std::span<const std::uint8_t> find(ResourceType type, int id) const override;

private:
    struct Entry {
        bool hidden = false;
        std::vector<std::uint8_t> bytes;
    };
    const ResourceSet& m_behind;
    std::map<std::pair<ResourceType, int>, Entry> m_entries;
};

} // namespace quellor
