#include "core/RegFile.h"

#include "base/Unicode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quellor {

namespace {

constexpr std::string_view kHeaderVersion5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeaderRegedit4 = "REGEDIT4";
constexpr std::string_view kHiveName = "HKEY_CURRENT_USER";
constexpr std::string_view kHiveShortName = "HKCU";
constexpr std::string_view kOnlyNumbersAndStrings =
    "only 32-bit number and string values can be imported";
// Names and paths quoted in messages are cut to this many characters: a hostile file must not
// turn an error message into megabytes.
constexpr std::size_t kExcerptCharacters = 120;
// regedit breaks hex data once a line has reached this many characters.
constexpr std::size_t kHexWrapColumn = 77;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    return TrimRight(TrimLeft(s));
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Excerpt(std::string_view s)
{
    const std::string_view start = Utf8Prefix(s, kExcerptCharacters);
    return start.size() < s.size() ? std::string(start) + "..." : std::string(s);
}

std::string DescribeValue(std::string_view name)
{
    if (name.empty())
        return "the default value (@)";
    return "the value \"" + Excerpt(name) + "\"";
}

std::string FullKeyName(std::string_view relative)
{
    return Excerpt(std::string(kHiveName) + "\\" + std::string(relative));
}

int LineNumber(std::size_t index)
{
    return index >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(index) + 1;
}

// ---------------------------------------------------------------------------------------------
// Export

// Text that a quoted line cannot carry as it is: the C0 and C1 controls and DEL, and the two
// Unicode line separators, which some editors break lines at.
bool NeedsHex(std::u16string_view text)
{
    for (char16_t u : text)
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return true;
    return false;
}

bool HasLineBreak(std::string_view name)
{
    return name.find_first_of("\r\n") != name.npos;
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The data of a string in hex(1) form: its UTF-16LE bytes and the terminator, wrapped the way
// regedit wraps them. `column` is the length of the line so far.
void AppendHexString(std::string& out, std::u16string_view text, std::size_t column)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::string bytes = ToUtf16LeBytes(text) + std::string(2, '\0');
    out += "hex(1):";
    column += 7;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
        if (i + 1 == bytes.size())
            break;
        out.push_back(',');
        column += 3;
        if (column >= kHexWrapColumn) {
            out += "\\\r\n  ";
            column = 2;
        }
    }
}

void AppendValue(std::string& out, const std::string& name, const RegistryValue& value)
{
    const std::string prefix = (name.empty() ? std::string("@") : Quoted(name)) + "=";
    if (value.type == RegistryType::Number) {
        static constexpr char kDigits[] = "0123456789abcdef";
        out += prefix + "dword:";
        for (int shift = 28; shift >= 0; shift -= 4)
            out.push_back(kDigits[(value.number >> shift) & 0xF]);
    } else if (value.type == RegistryType::String) {
        const std::u16string text = Utf8ToUtf16Lossy(value.text);
        out += prefix;
        if (NeedsHex(text))
            AppendHexString(out, text, CodePointCount(prefix));
        else
            out += Quoted(value.text);
    } else {
        return;
    }
    out += "\r\n";
}

// ---------------------------------------------------------------------------------------------
// Import: bytes to lines

template <typename Char>
std::vector<std::basic_string_view<Char>> SplitLines(std::basic_string_view<Char> text)
{
    std::vector<std::basic_string_view<Char>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Char('\r') && text[i] != Char('\n'))
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Decodes the file into UTF-8 lines. Encoding faults inside a line are reported at that line,
// so that the user can find the character at fault.
std::optional<RegFileError> DecodeLines(std::string_view bytes, std::vector<std::string>& lines)
{
    if (bytes.starts_with("\xFE\xFF"))
        return RegFileError{0, "UTF-16 big-endian files are not supported"};

    if (bytes.starts_with("\xFF\xFE")) {
        const std::optional<std::u16string> units = FromUtf16LeBytes(bytes.substr(2));
        if (!units)
            return RegFileError{0, "the file is UTF-16 text with an odd number of bytes, so it is "
                                   "cut off or damaged"};
        const auto split = SplitLines(std::u16string_view(*units));
        lines.reserve(split.size());
        for (std::size_t i = 0; i < split.size(); ++i) {
            std::optional<std::string> line = Utf16ToUtf8(split[i]);
            if (!line)
                return RegFileError{LineNumber(i),
                                    "the line holds a UTF-16 surrogate without its partner"};
            lines.push_back(std::move(*line));
        }
        return std::nullopt;
    }

    const bool hasBom = bytes.starts_with("\xEF\xBB\xBF");
    if (hasBom)
        bytes.remove_prefix(3);
    // Without a byte order mark, bytes that are not UTF-8 are taken for the ANSI code page that
    // old REGEDIT4 files were written in.
    std::string decoded;
    if (!hasBom && !IsValidUtf8(bytes)) {
        decoded = Windows1252ToUtf8(bytes);
        bytes = decoded;
    }
    const auto split = SplitLines(bytes);
    lines.reserve(split.size());
    for (std::size_t i = 0; i < split.size(); ++i) {
        if (hasBom && !IsValidUtf8(split[i]))
            return RegFileError{LineNumber(i), "the line is not valid UTF-8 text, although the "
                                               "file starts with a UTF-8 byte order mark"};
        lines.emplace_back(split[i]);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Import: lines to operations

class Parser {
public:
    explicit Parser(const std::vector<std::string>& lines) : m_lines(lines) {}

    std::optional<RegFileError> run(std::vector<RegFileOperation>& operations);

private:
    enum class State { BeforeKey, InKey, AfterKeyDeletion };

    std::optional<RegFileError> parseKeyLine(std::string_view text, int line,
                                             std::vector<RegFileOperation>& operations);
    std::optional<RegFileError> parseValueLine(std::string_view text, int line,
                                               std::vector<RegFileOperation>& operations);
    std::optional<RegFileError> parseHexData(std::string_view data, int line, std::string& bytes);

    const std::vector<std::string>& m_lines;
    std::size_t m_next = 0; // index of the next line to read
    State m_state = State::BeforeKey;
    std::string m_key;
};

// Reads a quoted name or string starting at text[pos], which is '"'. Only \\ and \" are escapes,
// as in regedit's own files; any other backslash is a mistake worth reporting rather than a
// character to keep. On success `pos` is just past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos, std::string& out,
                                      std::string_view what)
{
    out.clear();
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            if (out.find('\0') != std::string::npos)
                return std::string(what) + " contains a NUL character";
            return std::nullopt;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 >= text.size())
            break;
        const char next = text[i + 1];
        if (next == '\\' || next == '"') {
            out.push_back(next);
            ++i;
            continue;
        }
        return std::string(what) + " has the unknown escape \"\\" +
               std::string(Utf8Prefix(text.substr(i + 1), 1)) +
               "\"; only \\\\ and \\\" can be used";
    }
    return std::string(what) + " has no closing quote";
}

std::optional<RegFileError> Parser::run(std::vector<RegFileOperation>& operations)
{
    while (m_next < m_lines.size() && Trim(m_lines[m_next]).empty())
        ++m_next;
    if (m_next == m_lines.size())
        return RegFileError{0, "the file is empty"};
    const std::string_view header = Trim(m_lines[m_next]);
    if (header != kHeaderVersion5 && header != kHeaderRegedit4)
        return RegFileError{LineNumber(m_next), "the file does not start with \"" +
                                                    std::string(kHeaderVersion5) + "\" or \"" +
                                                    std::string(kHeaderRegedit4) + "\""};
    ++m_next;

    while (m_next < m_lines.size()) {
        const int line = LineNumber(m_next);
        const std::string_view text = TrimLeft(m_lines[m_next++]);
        std::optional<RegFileError> error;
        if (text.empty() || text.front() == ';')
            continue;
        if (text.front() == '[')
            error = parseKeyLine(text, line, operations);
        else if (text.front() == '"' || text.front() == '@')
            error = parseValueLine(text, line, operations);
        else
            error = RegFileError{line, "the line is not a key in [brackets], a value or a comment"};
        if (error)
            return error;
    }
    return std::nullopt;
}

std::optional<RegFileError> Parser::parseKeyLine(std::string_view text, int line,
                                                 std::vector<RegFileOperation>& operations)
{
    const auto fail = [line](std::string message) {
        return RegFileError{line, std::move(message)};
    };
    // The last ']' closes the key, so that names holding a ']' survive an export and import.
    const std::size_t close = text.rfind(']');
    if (close == text.npos)
        return fail("the key line [" + Excerpt(TrimRight(text.substr(1))) + " has no closing ']'");
    std::string_view path = text.substr(1, close - 1);
    const bool deletion = path.starts_with('-');
    if (deletion)
        path.remove_prefix(1);
    if (!TrimLeft(text.substr(close + 1)).empty())
        return fail("there is more text after the ']' that closes the key " + Excerpt(path));
    if (path.empty())
        return fail("the line [" + std::string(deletion ? "-" : "") + "] names no key");
    if (path.find('\0') != path.npos)
        return fail("the key " + Excerpt(path) + " contains a NUL character");

    // The registry refuses keys deeper or with longer names than its limits; saying so while
    // parsing names the line at fault. The first name is the hive's.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        if (parts.size() > kMaxKeyDepth)
            return fail("the key " + Excerpt(path) + " is nested more than " +
                        std::to_string(kMaxKeyDepth) + " levels deep");
        const std::size_t end = path.find('\\', start);
        parts.push_back(path.substr(start, end == path.npos ? path.npos : end - start));
        if (end == path.npos)
            break;
        start = end + 1;
    }
    for (std::string_view part : parts) {
        if (part.empty()) {
            const char* why = path.front() == '\\'  ? "starts with a backslash"
                              : path.back() == '\\' ? "ends with a backslash"
                                                    : "has two backslashes in a row";
            return fail("the key " + Excerpt(path) + " is malformed: it " + why);
        }
        if (CodePointCount(part) > kMaxKeyNameLength)
            return fail("the key " + Excerpt(path) + " has a name longer than " +
                        std::to_string(kMaxKeyNameLength) + " characters");
    }

    // Whole names are compared, so that Software\Brackwell\QuellorX is not taken for ours.
    static constexpr std::array<std::string_view, 3> kRootParts = {"Software", "Brackwell",
                                                                   "Quellor"};
    bool inside = (EqualsNoCase(parts[0], kHiveName) || EqualsNoCase(parts[0], kHiveShortName)) &&
                  parts.size() > kRootParts.size();
    for (std::size_t i = 0; inside && i < kRootParts.size(); ++i)
        inside = EqualsNoCase(parts[i + 1], kRootParts[i]);
    if (!inside)
        return fail("the key " + Excerpt(path) + " is outside Quellor's keys (" +
                    std::string(kHiveName) + "\\" + std::string(kRootKey) + ")");

    std::string key(kRootKey);
    for (std::size_t i = kRootParts.size() + 1; i < parts.size(); ++i) {
        key.push_back('\\');
        key.append(parts[i]);
    }
    RegFileOperation op;
    op.kind = deletion ? RegFileOperation::Kind::DeleteKey : RegFileOperation::Kind::CreateKey;
    op.line = line;
    op.key = key;
    operations.push_back(std::move(op));
    m_state = deletion ? State::AfterKeyDeletion : State::InKey;
    m_key = std::move(key);
    return std::nullopt;
}

std::optional<RegFileError> Parser::parseValueLine(std::string_view text, int line,
                                                   std::vector<RegFileOperation>& operations)
{
    const auto fail = [line](std::string message) {
        return RegFileError{line, std::move(message)};
    };
    if (m_state == State::BeforeKey)
        return fail("a value comes before any key; values belong below a [key] line");
    if (m_state == State::AfterKeyDeletion)
        return fail("a value follows the deletion of a key; values belong below a [key] line "
                    "that does not start with '-'");

    std::string name;
    std::size_t pos = 1;
    if (text.front() == '"') {
        pos = 0;
        if (auto error = ReadQuoted(text, pos, name, "the value name"))
            return fail(*error);
    }
    const std::string what = DescribeValue(name);
    std::string_view rest = TrimLeft(text.substr(pos));
    if (!rest.starts_with('='))
        return fail(what + " is not followed by '='");
    const std::string_view data = TrimLeft(rest.substr(1));

    RegFileOperation op;
    op.kind = RegFileOperation::Kind::SetValue;
    op.line = line;
    op.key = m_key;
    op.name = name;

    if (data.starts_with('-')) {
        if (!TrimLeft(data.substr(1)).empty())
            return fail("there is more text after the '-' that deletes " + what);
        op.kind = RegFileOperation::Kind::DeleteValue;
    } else if (data.starts_with('"')) {
        std::size_t end = 0;
        std::string textValue;
        if (auto error = ReadQuoted(data, end, textValue, "the string of " + what))
            return fail(*error);
        if (!TrimLeft(data.substr(end)).empty())
            return fail("there is more text after the closing quote of the string of " + what);
        op.value = RegistryValue::fromText(std::move(textValue));
    } else if (StartsWithNoCase(data, "dword:")) {
        const std::string_view digits = TrimRight(data.substr(6));
        std::uint32_t number = 0;
        bool ok = !digits.empty() && digits.size() <= 8;
        for (std::size_t i = 0; ok && i < digits.size(); ++i) {
            const int d = HexDigit(digits[i]);
            ok = d >= 0;
            number = (number << 4) | static_cast<std::uint32_t>(d & 0xF);
        }
        if (!ok)
            return fail("the number of " + what + " is not 1 to 8 hex digits after dword:");
        op.value = RegistryValue::fromNumber(number);
    } else if (StartsWithNoCase(data, "hex")) {
        // hex: is binary data; hex(n): gives the type as a hex number.
        std::string_view after = data.substr(3);
        std::uint32_t type = 3;
        if (after.starts_with('(')) {
            const std::size_t closing = after.find(')');
            const std::string_view digits =
                closing == after.npos ? std::string_view() : after.substr(1, closing - 1);
            bool ok = !digits.empty();
            type = 0;
            for (char c : digits) {
                const int d = HexDigit(c);
                ok = ok && d >= 0;
                // Saturates instead of overflowing; any huge number is simply not a type we take.
                type = type > 0xFFFFFFF ? 0xFFFFFFFF
                                        : (type << 4) | static_cast<std::uint32_t>(d & 0xF);
            }
            if (!ok)
                return fail("the type of " + what + " is not understood");
            after = after.substr(closing + 1);
        }
        if (!after.starts_with(':'))
            return fail("the type of " + what + " is not understood");
        if (type != static_cast<std::uint32_t>(RegistryType::String) &&
            type != static_cast<std::uint32_t>(RegistryType::Number))
            return fail(what + " cannot be imported: " + std::string(kOnlyNumbersAndStrings));

        std::string bytes;
        if (auto error = parseHexData(after.substr(1), line, bytes))
            return error;
        if (type == static_cast<std::uint32_t>(RegistryType::Number)) {
            if (bytes.size() != 4)
                return fail("the number of " + what + " has " + std::to_string(bytes.size()) +
                            " bytes instead of 4");
            std::uint32_t number = 0;
            for (int i = 3; i >= 0; --i)
                number = (number << 8) | static_cast<unsigned char>(bytes[i]);
            op.value = RegistryValue::fromNumber(number);
        } else {
            std::optional<std::u16string> units = FromUtf16LeBytes(bytes);
            if (!units)
                return fail("the string of " + what +
                            " has an odd number of bytes; UTF-16 text has two bytes a character");
            // The terminator is optional, and tools that pad with more than one are harmless.
            while (!units->empty() && units->back() == u'\0')
                units->pop_back();
            if (units->find(u'\0') != std::u16string::npos)
                return fail("the string of " + what + " contains a NUL character");
            std::optional<std::string> utf8 = Utf16ToUtf8(*units);
            if (!utf8)
                return fail("the string of " + what +
                            " holds a UTF-16 surrogate without its partner");
            op.value = RegistryValue::fromText(std::move(*utf8));
        }
    } else if (data.empty()) {
        return fail(what + " has no data after '='");
    } else {
        // A word and a colon is how the format names a type (qword:, str(2):, ...).
        std::size_t i = 0;
        while (i < data.size() &&
               ((data[i] >= 'a' && data[i] <= 'z') || (data[i] >= 'A' && data[i] <= 'Z') ||
                (data[i] >= '0' && data[i] <= '9') || data[i] == '(' || data[i] == ')'))
            ++i;
        if (i > 0 && i < data.size() && data[i] == ':')
            return fail(what + " cannot be imported: " + std::string(kOnlyNumbersAndStrings));
        return fail("the data of " + what +
                    " is not understood; it should be a \"string\", dword:, hex(1):, hex(4): or -");
    }
    operations.push_back(std::move(op));
    return std::nullopt;
}

// Reads comma-separated hex bytes. A line that ends with a backslash continues on the next one,
// as regedit wraps long data; errors name the line they are on.
std::optional<RegFileError> Parser::parseHexData(std::string_view data, int line,
                                                 std::string& bytes)
{
    bool afterComma = false;
    int current = line;
    std::string_view segment = data;
    while (true) {
        segment = Trim(segment);
        const bool continued = segment.ends_with('\\');
        if (continued)
            segment.remove_suffix(1);
        for (std::size_t i = 0; i < segment.size();) {
            const char c = segment[i];
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            if (c == ',') {
                if (bytes.empty() || afterComma)
                    return RegFileError{current, "the hex data has a ',' without a byte before it"};
                afterComma = true;
                ++i;
                continue;
            }
            int value = HexDigit(c);
            if (value < 0)
                return RegFileError{current, "the hex data has a character that is not a hex "
                                             "digit; write bytes as two hex digits and commas"};
            if (!bytes.empty() && !afterComma)
                return RegFileError{current, "the hex bytes need a ',' between them"};
            ++i;
            if (i < segment.size() && HexDigit(segment[i]) >= 0)
                value = value * 16 + HexDigit(segment[i++]);
            if (i < segment.size() && HexDigit(segment[i]) >= 0)
                return RegFileError{current, "the hex data has a byte of more than two digits"};
            bytes.push_back(static_cast<char>(value));
            afterComma = false;
        }
        if (!continued)
            break;
        if (m_next >= m_lines.size())
            return RegFileError{current, "the value continues past the end of the file"};
        current = LineNumber(m_next);
        segment = m_lines[m_next++];
    }
    if (afterComma)
        return RegFileError{current, "the hex data ends with a ','"};
    return std::nullopt;
}

} // namespace

std::variant<std::string, RegFileError> ExportRegistryFile(IRegistry& registry)
{
    // One transaction for the whole walk, so that the file is one consistent state of the store
    // even while another process saves, and so that a store that cannot be read at all is
    // noticed before anything is written.
    RegistryTransaction snapshot(registry);
    if (!snapshot.isOpen())
        return RegFileError{0, "the settings store cannot be read"};

    // Each key's lines go into the file as soon as they are made: the whole text is never held
    // a second time in another encoding. Names and strings that are not valid UTF-8 cannot be
    // stored as they are in a UTF-16 file; the replacement character shows where they were
    // damaged.
    std::string file = "\xFF\xFE";
    std::string block = std::string(kHeaderVersion5) + "\r\n\r\n";
    const auto writeBlock = [&] {
        file += ToUtf16LeBytes(Utf8ToUtf16Lossy(block));
        block.clear();
    };
    writeBlock();

    // Depth-first with a stack of its own, so that however deep the keys go no recursion grows
    // with them. Each entry is the path to ask the registry for, with its depth below the hive.
    std::vector<std::pair<std::string, std::size_t>> pending;
    pending.emplace_back(
        kRootKey, static_cast<std::size_t>(std::count(kRootKey.begin(), kRootKey.end(), '\\')) + 1);
    bool root = true;
    while (!pending.empty()) {
        auto [path, depth] = std::move(pending.back());
        pending.pop_back();
        const std::optional<std::vector<std::string>> children =
            registry.subkeys(kProgramHive, path);
        if (!children) {
            if (root)
                break; // the root was never created: nothing to write but the header
            return RegFileError{0, "the key " + FullKeyName(path) +
                                       " cannot be read from the settings store"};
        }
        root = false;
        block += "[" + std::string(kHiveName) + "\\" + path + "]\r\n";
        for (const auto& [name, value] : registry.values(kProgramHive, path))
            if (!HasLineBreak(name))
                AppendValue(block, name, value);
        block += "\r\n";
        writeBlock();
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            if (HasLineBreak(*it))
                continue;
            // Only a store written before keys had a depth limit can hold such a key; the
            // file could not be read back, so it is not written at all.
            if (depth == kMaxKeyDepth)
                return RegFileError{0, "the key " + FullKeyName(path) +
                                           " has subkeys deeper than " +
                                           std::to_string(kMaxKeyDepth) +
                                           " levels, which a registry file cannot hold"};
            pending.emplace_back(path + "\\" + *it, depth + 1);
        }
    }
    snapshot.commit();
    return file;
}

std::variant<std::vector<RegFileOperation>, RegFileError> ParseRegistryFile(std::string_view bytes)
{
    std::vector<std::string> lines;
    if (auto error = DecodeLines(bytes, lines))
        return *error;
    std::vector<RegFileOperation> operations;
    Parser parser(lines);
    if (auto error = parser.run(operations))
        return *error;
    return operations;
}

std::optional<RegFileError> ApplyRegistryOperations(IRegistry& registry,
                                                    const std::vector<RegFileOperation>& operations)
{
    RegistryTransaction transaction(registry);
    if (!transaction.isOpen())
        return RegFileError{0, "the settings store cannot be written"};
    // The file was checked whole before this point: every change it asks for is one the store
    // takes. A change that fails is the store's failure (read-only, full disk), not the line's,
    // and the message says so; the line only tells how far the import came.
    for (const RegFileOperation& op : operations) {
        bool ok = false;
        std::string failure;
        switch (op.kind) {
        case RegFileOperation::Kind::CreateKey:
            ok = registry.createKey(kProgramHive, op.key);
            failure = "create the key " + FullKeyName(op.key);
            break;
        case RegFileOperation::Kind::DeleteKey:
            ok = registry.deleteKey(kProgramHive, op.key);
            failure = "delete the key " + FullKeyName(op.key);
            break;
        case RegFileOperation::Kind::SetValue:
            ok = registry.setValue(kProgramHive, op.key, op.name, op.value);
            failure = "save " + DescribeValue(op.name);
            break;
        case RegFileOperation::Kind::DeleteValue:
            ok = registry.deleteValue(kProgramHive, op.key, op.name);
            failure = "delete " + DescribeValue(op.name);
            break;
        }
        // Leaving the scope uncommitted rolls every earlier change of the file back.
        if (!ok)
            return RegFileError{0, "the settings store could not " + failure + " (line " +
                                       std::to_string(op.line) + "); nothing was imported"};
    }
    if (!transaction.commit())
        return RegFileError{0, "the changes could not be saved in the settings store; nothing "
                               "was imported"};
    return std::nullopt;
}

std::optional<RegFileError> ImportRegistryFile(IRegistry& registry, std::string_view bytes)
{
    auto parsed = ParseRegistryFile(bytes);
    if (auto* error = std::get_if<RegFileError>(&parsed))
        return *error;
    return ApplyRegistryOperations(registry, std::get<std::vector<RegFileOperation>>(parsed));
}

} // namespace quellor
