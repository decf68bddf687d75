/*
 * Converts a standard dialog template between its byte form and the DialogTemplate structure.
 * ParseDialogTemplate pulls fields through a Reader whose failure sticks: after the first read
 * past the end, every later read returns zero or empty. So the parser can read the whole header
 * unchecked and test ok() once, then test it again after each item. SerializeDialogTemplate pushes
 * the same fields in the same order through a Writer that only appends, padding before each item
 * just as the Reader skips.
 */
#include "resources/format/DialogTemplate.h"

namespace quellor {

namespace {

// Reads little-endian fields and stops for good at the first read past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    std::size_t offset() const { return m_pos; }

    std::uint16_t word()
    {
        if (!need(2))
            return 0;
        // The first byte is the low one, so the bytes 0x34 0x12 give 0x1234.
        std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        m_pos += 2;
        return value;
    }
    std::uint32_t dword()
    {
        // The low word comes first, so 78 56 34 12 gives 0x12345678; if the first word fails, the
        // second also returns 0 and the result is 0.
        std::uint32_t low = word();
        std::uint32_t high = word();
        return low | high << 16;
    }
    std::int16_t shortValue() { return static_cast<std::int16_t>(word()); }

    // Reads units up to a zero terminator, which is not stored; when the bytes end first, the
    // partial text comes back with ok() false, so callers must check ok().
    std::u16string string()
    {
        std::u16string text;
        while (m_ok) {
            char16_t unit = static_cast<char16_t>(word());
            if (!m_ok || unit == 0)
                break;
            text.push_back(unit);
        }
        return text;
    }

    // A menu, class or title field: 0 for none, 0xFFFF and an ordinal, or a text.
    NameOrOrdinal nameOrOrdinal()
    {
        std::uint16_t first = word();
        if (!m_ok || first == 0)
            return {};
        if (first == 0xFFFF)
            return NameOrOrdinal::Ordinal(word());
        // The word already read was the name's first unit, so it is put back at the front before
        // the rest is read.
        std::u16string text(1, static_cast<char16_t>(first));
        text += string();
        return NameOrOrdinal::Name(std::move(text));
    }

    std::vector<std::uint8_t> bytes(std::size_t count)
    {
        if (!need(count))
            return {};
        std::vector<std::uint8_t> out(m_bytes.begin() + m_pos, m_bytes.begin() + m_pos + count);
        m_pos += count;
        return out;
    }

    void alignTo4()
    {
        // Rounds up to the next multiple of four: offset 37 becomes 40, and 40 stays 40.
        std::size_t aligned = (m_pos + 3) & ~std::size_t{3};
        // The last item may end unpadded; padding is only needed before another item.
        if (aligned > m_bytes.size()) {
            m_ok = false;
            return;
        }
        m_pos = aligned;
    }

private:
    bool need(std::size_t count)
    {
        // m_pos never passes the size, because it only advances after need succeeds or alignTo4
        // checks, so the subtraction cannot wrap.
        if (!m_ok || m_bytes.size() - m_pos < count) {
            m_ok = false;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Appends fields little-endian with no limits; the mirror of Reader.
class Writer {
public:
    void word(std::uint16_t value)
    {
        m_out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        m_out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void dword(std::uint32_t value)
    {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void shortValue(std::int16_t value) { word(static_cast<std::uint16_t>(value)); }
    void string(const std::u16string& text)
    {
        for (char16_t unit : text)
            word(static_cast<std::uint16_t>(unit));
        word(0);
    }
    void nameOrOrdinal(const NameOrOrdinal& field)
    {
        if (field.isOrdinal) {
            word(0xFFFF);
            word(field.ordinal);
        } else {
            // An empty name writes only its terminator, the single zero word that means none.
            string(field.name);
        }
    }
    void alignTo4()
    {
        while (m_out.size() % 4 != 0)
            m_out.push_back(0);
    }
    void bytes(const std::vector<std::uint8_t>& data)
    {
        m_out.insert(m_out.end(), data.begin(), data.end());
    }

    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    DialogTemplate dialog;
    dialog.style = in.dword();
    dialog.exStyle = in.dword();
    std::uint16_t count = in.word();
    dialog.x = in.shortValue();
    dialog.y = in.shortValue();
    dialog.cx = in.shortValue();
    dialog.cy = in.shortValue();
    dialog.menu = in.nameOrOrdinal();
    dialog.windowClass = in.nameOrOrdinal();
    dialog.title = in.string();
    // The font fields are present only when the style carries DS_SETFONT, so the style must be
    // read first.
    if (dialog.hasFont()) {
        dialog.pointSize = in.word();
        dialog.faceName = in.string();
    }
    if (!in.ok())
        return std::nullopt;

    // Each item needs at least its fixed 18 bytes, so a count larger than the rest can hold is
    // refused before anything is reserved for it.
    if (count > (bytes.size() - in.offset()) / 18)
        return std::nullopt;
    // Safe only after the check above has capped count by the bytes that remain.
    dialog.items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Applies before the first item too, since the header's strings can end off a four-byte
        // boundary.
        in.alignTo4();
        DialogItem item;
        item.style = in.dword();
        item.exStyle = in.dword();
        item.x = in.shortValue();
        item.y = in.shortValue();
        item.cx = in.shortValue();
        item.cy = in.shortValue();
        item.id = in.word();
        item.windowClass = in.nameOrOrdinal();
        item.title = in.nameOrOrdinal();
        // The size of the creation data counts its own size word.
        std::uint16_t extra = in.word();
        // A size of 1 would be smaller than the size word itself; 0 means no data, and 6 means
        // four data bytes.
        if (extra == 1)
            return std::nullopt;
        if (extra >= 2)
            item.creationData = in.bytes(extra - 2u);
        if (!in.ok())
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

std::vector<std::uint8_t> SerializeDialogTemplate(const DialogTemplate& dialog)
{
    Writer out;
    out.dword(dialog.style);
    out.dword(dialog.exStyle);
    out.word(static_cast<std::uint16_t>(dialog.items.size()));
    out.shortValue(dialog.x);
    out.shortValue(dialog.y);
    out.shortValue(dialog.cx);
    out.shortValue(dialog.cy);
    // The explicit zero gives the same bytes as nameOrOrdinal writes for an empty name.
    if (dialog.menu.isEmpty())
        out.word(0);
    else
        out.nameOrOrdinal(dialog.menu);
    if (dialog.windowClass.isEmpty())
        out.word(0);
    else
        out.nameOrOrdinal(dialog.windowClass);
    out.string(dialog.title);
    if (dialog.hasFont()) {
        out.word(dialog.pointSize);
        out.string(dialog.faceName);
    }
    for (const DialogItem& item : dialog.items) {
        out.alignTo4();
        out.dword(item.style);
        out.dword(item.exStyle);
        out.shortValue(item.x);
        out.shortValue(item.y);
        out.shortValue(item.cx);
        out.shortValue(item.cy);
        out.word(item.id);
        out.nameOrOrdinal(item.windowClass);
        out.nameOrOrdinal(item.title);
        if (item.creationData.empty()) {
            out.word(0);
        } else {
            // The stored size counts its own word: four data bytes are written as 6.
            out.word(static_cast<std::uint16_t>(item.creationData.size() + 2));
            out.bytes(item.creationData);
        }
    }
    // Moves the buffer out, so this is the Writer's last use.
    return out.take();
}

} // namespace quellor
