/*
 * Converts text between UTF-8, UTF-16, UTF-16LE bytes and Windows-1252. One decoder reads a single
 * UTF-8 sequence and returns its length; every UTF-8 reader steps through its input with that
 * decoder. The strict readers fail on the first bad part. The lossy converter and both counters
 * take the decoder's failure length as one unit, so their results agree with each other.
 */
#include "base/Unicode.h"

#include <cstddef>
#include <cstdint>

namespace quellor {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Decoded {
    char32_t codePoint = 0;
    // On failure, length is at least 1, so every loop that skips it always moves forward.
    std::size_t length = 0; // bytes used, or the length of the ill-formed part to skip
    bool ok = false;
};

// Decodes the sequence at the start of `s`, which is not empty. The ranges of the second byte
// after E0, ED, F0 and F4 are what exclude overlong forms, surrogates and values past U+10FFFF.
// On failure `length` covers the bytes that could have begun a valid sequence, so that a
// caller skipping them never swallows a byte that starts the next character.
Decoded DecodeOne(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};

    std::size_t following = 0;
    char32_t codePoint = 0;
    // Allowed range of the second byte; after it, every later byte must lie in 80–BF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only begin overlong forms, and F5 and above exceed U+10FFFF; those leads and
    // stray continuation bytes fail with length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        codePoint = lead & 0x0F;
        // E0 needs at least A0 (E0 9F BF would be an overlong U+07FF); ED at most 9F (ED A0 80
        // would be U+D800).
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        codePoint = lead & 0x07;
        // F0 90 80 80 is U+10000, the first four-byte value; F4 8F BF BF is U+10FFFF, the last.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {0, 1, false};
    }

    for (std::size_t i = 1; i <= following; ++i) {
        // Truncated input: length i covers the lead and the valid continuations read so far, e.g.
        // a trailing E2 82 gives length 2.
        if (i >= s.size())
            return {0, i, false};
        const unsigned char c = byte(i);
        // The offending byte is not counted, so it is decoded afresh; E2 41 gives length 1, then
        // 'A'.
        if (c < low || c > high)
            return {0, i, false};
        low = 0x80;
        high = 0xBF;
        // Six bits per continuation byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    return {codePoint, following + 1, true};
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // For U+1F600: 0xF600 gives D800+0x3D = D83D and DC00+0x200 = DE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Expects a code point up to U+10FFFF; the branch chosen sets the byte count, from 1 to 4.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Windows-1252 bytes 80 to 9F; the rest of the code page is the same as Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const Decoded d = DecodeOne(text);
        if (!d.ok)
            return false;
        text.remove_prefix(d.length);
    }
    return true;
}

// Reserving the byte count is enough, since a code point never needs more UTF-16 units than UTF-8
// bytes.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded d = DecodeOne(utf8);
        if (!d.ok)
            return std::nullopt;
        AppendUtf16(out, d.codePoint);
        utf8.remove_prefix(d.length);
    }
    return out;
}

std::u16string Utf8ToUtf16Lossy(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded d = DecodeOne(utf8);
        // One U+FFFD for each failed part, whose length comes from DecodeOne.
        AppendUtf16(out, d.ok ? d.codePoint : kReplacementCharacter);
        utf8.remove_prefix(d.length);
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    while (!utf8.empty()) {
        const Decoded d = DecodeOne(utf8);
        // Code points from U+10000 up need a surrogate pair; a failed part counts as one U+FFFD.
        units += d.ok && d.codePoint >= 0x10000 ? 2 : 1;
        utf8.remove_prefix(d.length);
    }
    return units;
}

std::size_t CodePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (; !utf8.empty(); ++count)
        utf8.remove_prefix(DecodeOne(utf8).length);
    return count;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t codePoints)
{
    std::size_t bytes = 0;
    // Stops after `codePoints` steps or at the end, whichever is first; a failed part counts as
    // one step.
    for (; codePoints > 0 && bytes < utf8.size(); --codePoints)
        bytes += DecodeOne(utf8.substr(bytes)).length;
    return utf8.substr(0, bytes);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // A low surrogate with no high one before it is a lone surrogate.
        if (IsLowSurrogate(unit))
            return std::nullopt;
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(out, unit);
            continue;
        }
        if (i + 1 >= utf16.size() || !IsLowSurrogate(utf16[i + 1]))
            return std::nullopt;
        // Reverses AppendUtf16: D83D DE00 gives back U+1F600.
        const char32_t codePoint =
            0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (utf16[i + 1] - 0xDC00));
        AppendUtf8(out, codePoint);
        ++i;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Only 80–9F differ from Latin-1 and come from the table; every other byte keeps its own
        // value as its code point.
        if (b >= 0x80 && b <= 0x9F)
            AppendUtf8(out, kWindows1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string ToUtf16LeBytes(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first, as little-endian order requires.
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

std::optional<std::u16string> FromUtf16LeBytes(std::string_view bytes)
{
    // An odd count would leave half a code unit.
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return out;
}

} // namespace quellor
