#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quellor {

// Conversions between the UTF-8 the program keeps its text in and the UTF-16 of files made for
// and by the handheld platform. The strict conversions refuse malformed input instead of
// guessing: overlong UTF-8 forms, encoded surrogates, code points above U+10FFFF, sequences cut
// off at the end, and lone UTF-16 surrogates all make them fail.

bool IsValidUtf8(std::string_view text);

// Nothing when `utf8` is not well-formed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// Like Utf8ToUtf16, but puts U+FFFD in place of every malformed part, one for each maximal
// ill-formed subsequence as Unicode recommends. For text that has to be shown or written out
// whatever it holds.
std::u16string Utf8ToUtf16Lossy(std::string_view utf8);

// Lengths as the platform's UTF-16 text would have them, and in code points. Each malformed part
// counts as the one U+FFFD that Utf8ToUtf16Lossy puts in its place.
std::size_t Utf16Length(std::string_view utf8);
std::size_t CodePointCount(std::string_view utf8);
// The start of `utf8` up to `codePoints` code points, never cutting a sequence in two.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t codePoints);

// Nothing when `utf16` holds a lone surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16);

// Every byte is one Windows-1252 character. The five bytes that code page leaves undefined
// (81, 8D, 8F, 90, 9D) become the C1 control characters of the same number, as Windows itself
// converts them, so that no byte is lost.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16 code units as little-endian bytes, and back. FromUtf16LeBytes gives nothing for an odd
// number of bytes; it does not check surrogates (Utf16ToUtf8 does).
std::string ToUtf16LeBytes(std::u16string_view text);
std::optional<std::u16string> FromUtf16LeBytes(std::string_view bytes);

} // namespace quellor
