#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quellor {

// The handheld platform's standard (not extended) dialog template: a DLGTEMPLATE header followed
// by one DLGITEMTEMPLATE per control, little-endian, strings in UTF-16. The resource compiler
// writes this form and the windows read it back, both to create their controls and to lay them
// out again when the screen turns.

// Atoms of the predefined window classes, as a class field names them.
enum class ControlAtom : std::uint16_t {
    Button = 0x0080,
    Edit = 0x0081,
    Static = 0x0082,
    ListBox = 0x0083,
    ScrollBar = 0x0084,
    ComboBox = 0x0085,
};

// A field that holds either a 16-bit ordinal (a class atom or a resource id) or a text.
struct NameOrOrdinal {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string name;

    static NameOrOrdinal Ordinal(std::uint16_t value) { return {true, value, {}}; }
    static NameOrOrdinal Name(std::u16string text) { return {false, 0, std::move(text)}; }
    bool isEmpty() const { return !isOrdinal && name.empty(); }
    bool operator==(const NameOrOrdinal&) const = default;
};

struct DialogItem {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    std::vector<std::uint8_t> creationData; // without its leading size word

    bool isAtom(ControlAtom atom) const
    {
        return windowClass.isOrdinal && windowClass.ordinal == static_cast<std::uint16_t>(atom);
    }
    bool operator==(const DialogItem&) const = default;
};

struct DialogTemplate {
    static constexpr std::uint32_t kSetFont = 0x40; // DS_SETFONT: the header carries a font

    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    std::uint16_t pointSize = 0;
    std::u16string faceName;
    std::vector<DialogItem> items;

    bool hasFont() const { return (style & kSetFont) != 0; }
    bool operator==(const DialogTemplate&) const = default;
};

// Reads a template. Nothing when the bytes are cut short, a string runs off the end, or the
// item count promises more items than the bytes hold: every read is checked against the end.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);

// Writes a template in the form ParseDialogTemplate reads, with every item on a 32-bit boundary.
std::vector<std::uint8_t> SerializeDialogTemplate(const DialogTemplate& dialog);

} // namespace quellor
