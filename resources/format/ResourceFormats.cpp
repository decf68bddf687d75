/*
 * Reads and writes the toolbar and icon-group resource forms with two little-endian helpers.
 * ReadLe does no bounds check of its own, so each parser checks lengths before it reads. Each
 * serializer appends fields in the order its parser expects.
 */
#include "resources/format/ResourceFormats.h"

namespace quellor {

namespace {

std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    // Builds the value from the highest byte down; with width 2, the bytes 0x10 0x00 give 16. The
    // caller must ensure that at + width is within the bytes.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

void WriteLe(std::vector<std::uint8_t>& out, std::uint32_t value, int width)
{
    // Writes the low byte first and keeps only width bytes of the value.
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

int ToolbarResource::imageCount() const
{
    int count = 0;
    // Separators are 0, so the commands {101, 0, 102} give 2.
    for (int command : commands)
        count += command != 0 ? 1 : 0;
    return count;
}

std::optional<ToolbarResource> ParseToolbarResource(std::span<const std::uint8_t> bytes)
{
    // The fixed header is four 16-bit words, and its version word must be 1.
    if (bytes.size() < 8 || ReadLe(bytes, 0, 2) != 1)
        return std::nullopt;
    ToolbarResource toolbar;
    toolbar.buttonWidth = static_cast<int>(ReadLe(bytes, 2, 2));
    toolbar.buttonHeight = static_cast<int>(ReadLe(bytes, 4, 2));
    std::size_t count = ReadLe(bytes, 6, 2);
    // The size must match exactly: 3 commands need 14 bytes, and trailing bytes are refused.
    if (bytes.size() != 8 + 2 * count)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        toolbar.commands.push_back(static_cast<int>(ReadLe(bytes, 8 + 2 * i, 2)));
    return toolbar;
}

std::vector<std::uint8_t> SerializeToolbarResource(const ToolbarResource& toolbar)
{
    std::vector<std::uint8_t> out;
    WriteLe(out, 1, 2);
    WriteLe(out, static_cast<std::uint32_t>(toolbar.buttonWidth), 2);
    WriteLe(out, static_cast<std::uint32_t>(toolbar.buttonHeight), 2);
    WriteLe(out, static_cast<std::uint32_t>(toolbar.commands.size()), 2);
    for (int command : toolbar.commands)
        WriteLe(out, static_cast<std::uint32_t>(command), 2);
    return out;
}

std::optional<std::vector<std::span<const std::uint8_t>>>
ParseIconGroup(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    std::size_t count = ReadLe(bytes, 0, 2);
    std::size_t at = 2;
    std::vector<std::span<const std::uint8_t>> images;
    for (std::size_t i = 0; i < count; ++i) {
        // at never passes the size, so this subtraction cannot wrap.
        if (bytes.size() - at < 4)
            return std::nullopt;
        std::size_t length = ReadLe(bytes, at, 4);
        at += 4;
        if (bytes.size() - at < length)
            return std::nullopt;
        // The spans point into the input, which must outlive them.
        images.push_back(bytes.subspan(at, length));
        at += length;
    }
    // Bytes left after the last image make the group invalid.
    if (at != bytes.size())
        return std::nullopt;
    return images;
}

std::vector<std::uint8_t> SerializeIconGroup(const std::vector<std::vector<std::uint8_t>>& images)
{
    std::vector<std::uint8_t> out;
    WriteLe(out, static_cast<std::uint32_t>(images.size()), 2);
    for (const auto& image : images) {
        WriteLe(out, static_cast<std::uint32_t>(image.size()), 4);
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

} // namespace quellor
