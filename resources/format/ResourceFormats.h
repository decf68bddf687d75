#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quellor {

// The small binary forms of the toolbar and icon resources. Both are written by the resource
// compiler and read by the windows; the readers check every length against the bytes they get.

// A toolbar: the size of its buttons and their command ids in order, 0 standing for a separator
// (the platform's toolbar resource: version 1, width, height, count, then the ids, all 16-bit).
struct ToolbarResource {
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<int> commands;

    // The number of images the toolbar's bitmap holds: one per command that is no separator.
    int imageCount() const;
    bool operator==(const ToolbarResource&) const = default;
};

std::optional<ToolbarResource> ParseToolbarResource(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeToolbarResource(const ToolbarResource& toolbar);

// An icon: the same picture drawn at several sizes, each a PNG file (a 16-bit count, then for
// each image a 32-bit length and its bytes).
std::optional<std::vector<std::span<const std::uint8_t>>>
ParseIconGroup(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeIconGroup(const std::vector<std::vector<std::uint8_t>>& images);

} // namespace quellor
