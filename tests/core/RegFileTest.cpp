/*
 * Tests the conversion between the settings store and registry-editor files, along with the
 * Unicode helpers that conversion uses. Each test fills an in-memory SqliteRegistry through Set.
 * Exports are compared byte for byte, and imports are compared against whole-store snapshots from
 * TakeSnapshot, so any stray write shows up. Export and ExportedText turn an export result into
 * raw bytes or UTF-8 text and report a failed export as a test failure. The RegFileImport fixture
 * seeds keys inside and beside the program's root, and FailingRegistry wraps a store to make one
 * call fail partway through an import.
 */
#include "core/RegFile.h"
#include "base/Unicode.h"
#include "platform/common/SqliteRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quellor {

// Readable values in failure output. Static, so that other test files may have their own.
static void PrintTo(const RegistryValue& v, std::ostream* os)
{
    // gtest finds this overload by argument-dependent lookup because it sits in the namespace of
    // RegistryValue. Anything that is not a Number is printed as text.
    if (v.type == RegistryType::Number)
        *os << "dword " << v.number;
    else
        *os << "string \"" << v.text << '"';
}

} // namespace quellor

using namespace quellor;

namespace {

// Every key the program owns lives under kRoot in this hive. The import tests treat any key
// outside it, including the same path under LocalMachine, as out of bounds.
constexpr auto kUser = RegistryHive::CurrentUser;
// Three levels deep. The depth tests count from this.
const std::string kRoot = "Software\\Brackwell\\Quellor";
// The first two lines of every export. With no keys to write, this header is the whole file.
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Every key of both hives with its values, so that a comparison notices any write at all.
using Snapshot = std::map<std::string, std::vector<std::pair<std::string, RegistryValue>>>;

// Walks both hives depth-first with an explicit stack, starting from the hive root (the empty
// path). Each key is recorded as tag plus path, so "HKCU:" + kRoot names the root key. Because the
// result is a std::map, comparing two snapshots does not depend on the order in which keys were
// visited.
Snapshot TakeSnapshot(IRegistry& registry)
{
    Snapshot out;
    for (auto [hive, tag] : {std::pair{RegistryHive::CurrentUser, "HKCU:"},
                             std::pair{RegistryHive::LocalMachine, "HKLM:"}}) {
        // The empty path stands for the hive root, so the walk also records every intermediate key
        // such as Software.
        std::vector<std::string> pending{""};
        while (!pending.empty()) {
            std::string path = pending.back();
            pending.pop_back();
            // Records each key, even one with no values, so creating or deleting an empty key
            // changes the snapshot.
            out[tag + path] = registry.values(hive, path);
            // A failed subkeys() call counts as no children rather than stopping the walk.
            for (const std::string& child :
                 registry.subkeys(hive, path).value_or(std::vector<std::string>{}))
                pending.push_back(path.empty() ? child : path + "\\" + child);
        }
    }
    return out;
}

// UTF-16LE with a byte order mark, for input files.
std::string Utf16File(std::string_view utf8)
{
    // The byte pair in front is the UTF-16LE byte order mark. value() throws if the UTF-8 is
    // ill-formed, so callers must pass valid text.
    return "\xFF\xFE" + ToUtf16LeBytes(Utf8ToUtf16(utf8).value());
}

// Widens ASCII byte by byte, so that expected exports do not depend on the conversions under test.
std::string AsciiUtf16Le(std::string_view ascii)
{
    // Appends a zero high byte after each character. This is correct only for 7-bit input, which
    // is all the expected exports use.
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// The bytes of an export that must succeed.
std::string Export(IRegistry& registry)
{
    // The result is a variant holding either the file bytes or a RegFileError.
    auto result = ExportRegistryFile(registry);
    if (const auto* error = std::get_if<RegFileError>(&result)) {
        // ADD_FAILURE does not stop the test. The empty string returned next makes any later
        // comparison fail too, instead of aborting the test here.
        ADD_FAILURE() << "the export failed: " << error->message;
        return {};
    }
    return std::get<std::string>(std::move(result));
}

// The text of an exported file.
std::string ExportedText(IRegistry& registry)
{
    const std::string bytes = Export(registry);
    // Every export starts with the UTF-16LE byte order mark. That mark is stripped before
    // decoding.
    EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
    // The value() calls throw if the export is not valid UTF-16LE, which turns a malformed export
    // into an error in the test.
    return Utf16ToUtf8(FromUtf16LeBytes(bytes.substr(2)).value()).value();
}

// Creates the key before setting the value, since the value is written into an existing key. An
// ASSERT inside a void helper returns only from the helper, but it still marks the calling test as
// failed.
void Set(IRegistry& registry, const std::string& key, const std::string& name, RegistryValue value)
{
    ASSERT_TRUE(registry.createKey(kUser, key)) << key;
    ASSERT_TRUE(registry.setValue(kUser, key, name, value)) << key << " " << name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Unicode helpers

TEST(Unicode, StrictConversionsAcceptWellFormedTextAndRefuseTheRest)
{
    // Each pair is checked in both directions. The list includes the empty string and sequences of
    // one to four UTF-8 bytes, so every encoded length is exercised.
    const std::pair<std::string, std::u16string> good[] = {
        {"", u""},
        {"A", u"A"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x98\x80", u"\u2600"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    // IsValidUtf8, Utf8ToUtf16 and Utf16ToUtf8 must agree on every well-formed string.
    for (const auto& [utf8, utf16] : good) {
        EXPECT_TRUE(IsValidUtf8(utf8)) << utf8;
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8;
    }

    // The strict checks must reject each of these, each for the reason given beside it.
    const std::string badUtf8[] = {
        "\x80",             // continuation without a lead
        "\xC0\x80",         // overlong NUL
        "\xC1\xBF",         // overlong
        "\xE0\x80\x80",     // overlong three-byte form
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // lead byte that can never occur
        "\xE2\x98",         // cut off
        "a\xC3",            // cut off at the end
        "\xC3\x41",         // lead followed by ASCII
    };
    for (const std::string& bytes : badUtf8) {
        EXPECT_FALSE(IsValidUtf8(bytes)) << testing::PrintToString(bytes);
        // The strict conversion returns an empty optional on failure, so EXPECT_FALSE checks for
        // that.
        EXPECT_FALSE(Utf8ToUtf16(bytes)) << testing::PrintToString(bytes);
    }

    // Unpaired high or low surrogates, alone, at either end, or in the wrong order. None of them
    // has a UTF-8 form.
    const std::u16string loneSurrogates[] = {u"\xD800", u"a\xD800",
                                             u"\xD800"
                                             u"a",
                                             u"\xDC00", u"\xDC00\xD800"};
    // Utf16ToUtf8 must refuse each of them rather than encode the surrogate.
    for (const std::u16string& units : loneSurrogates)
        EXPECT_FALSE(Utf16ToUtf8(units));
}

TEST(Unicode, LossyWindows1252AndByteConversions)
{
    // One replacement for each ill-formed part, and never a swallowed ASCII byte after it.
    EXPECT_EQ(Utf8ToUtf16Lossy("a\xE2\x98"
                               "b"),
              u"a\uFFFDb");
    // The ill-formed lead and the continuation byte after it become two replacements, and the
    // ASCII byte that follows still comes through as itself.
    EXPECT_EQ(Utf8ToUtf16Lossy("\xE0\x80\x41"), u"\uFFFD\uFFFD"
                                                u"A");
    EXPECT_EQ(Utf8ToUtf16Lossy("\xF0\x9F\x98\x80"), u"\U0001F600");

    // The expected text shows that bytes the code page leaves undefined are passed through as the
    // code point of the same number, while defined high bytes are mapped.
    EXPECT_EQ(Windows1252ToUtf8("Caf\xE9 \x80\x9F\x81\x41"), "Caf\u00E9 \u20AC\u0178\u0081"
                                                             "A");
    // Built with an explicit length so the embedded NUL is kept and converted like any other byte.
    EXPECT_EQ(Windows1252ToUtf8(std::string("\0\xFF", 2)), std::string("\0\xC3\xBF", 3));

    // Each UTF-16 unit becomes two bytes, low byte first.
    EXPECT_EQ(ToUtf16LeBytes(u"A\u20AC"), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(FromUtf16LeBytes(std::string("A\0\xAC\x20", 4)), u"A\u20AC");
    // Three bytes cannot form whole 16-bit units, so the conversion fails.
    EXPECT_FALSE(FromUtf16LeBytes(std::string("A\0\xAC", 3)));
}

// Lengths agree with what the lossy conversion gives, and a prefix never cuts a sequence.
TEST(Unicode, LengthsAndPrefixes)
{
    // One row per input: its code-point count, its length in UTF-16 units, and the first two code
    // points as given by Utf8Prefix.
    struct Case {
        std::string text;
        std::size_t codePoints, utf16Units;
        std::string firstTwo;
    } cases[] = {
        {"", 0, 0, ""},
        {"ab", 2, 2, "ab"},
        {"\u00FC\u65E5\u672C", 3, 3, "\u00FC\u65E5"},
        {"\U0001F600x", 2, 3, "\U0001F600x"},
        {"a\xE2\x98"
         "b",
         3, 3, "a\xE2\x98"},
        {"\x80\x80\xC3", 3, 3, "\x80\x80"},
    };
    // An ill-formed part counts as one code point, as in the lossy conversion. For example, "a", a
    // cut-off sequence and "b" give 3, and the prefix of two keeps the cut-off bytes whole.
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(c.text);
        EXPECT_EQ(CodePointCount(c.text), c.codePoints) << what;
        EXPECT_EQ(Utf16Length(c.text), c.utf16Units) << what;
        // Utf16Length must always match the size of the lossy conversion, however ill-formed the
        // input.
        EXPECT_EQ(Utf16Length(c.text), Utf8ToUtf16Lossy(c.text).size()) << what;
        EXPECT_EQ(Utf8Prefix(c.text, 2), c.firstTwo) << what;
    }
}

// ---------------------------------------------------------------------------------------------
// Export

TEST(RegFileExport, WritesTheExactBytesOfASmallTree)
{
    // Each SqliteRegistry built with ":memory:" starts empty and is separate from every other one.
    SqliteRegistry reg(":memory:");
    Set(reg, kRoot, "", RegistryValue::fromText("default"));
    // Inserted before 3456031 on purpose. The expected file lists subkeys in sorted order, not
    // insertion order.
    Set(reg, kRoot + "\\Brackwell", "language", RegistryValue::fromNumber(1000));
    // Values are inserted as activated, message, big, but the file writes them sorted as
    // activated, big, message.
    Set(reg, kRoot + "\\3456031", "activated", RegistryValue::fromNumber(1));
    Set(reg, kRoot + "\\3456031", "message", RegistryValue::fromText("Wake \"up\" C:\\x"));
    Set(reg, kRoot + "\\3456031", "big", RegistryValue::fromNumber(0xABCDEF12));
    // A key with no values still gets its own bracketed line.
    ASSERT_TRUE(reg.createKey(kUser, kRoot + "\\3456031\\Sub"));
    // Neighbours of the program's keys stay out of the file.
    Set(reg, "Software\\Brackwell\\QuellorX", "x", RegistryValue::fromNumber(1));
    // A LocalMachine key at the program's path is also kept out of the file.
    ASSERT_TRUE(reg.createKey(RegistryHive::LocalMachine, kRoot));

    // The default value is written as @. Numbers are written as eight lower-case hex digits, so
    // 1000 becomes 000003e8. Quotes and backslashes inside strings are escaped. Each key section
    // ends with a blank line.
    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor]\r\n"
        "@=\"default\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\3456031]\r\n"
        "\"activated\"=dword:00000001\r\n"
        "\"big\"=dword:abcdef12\r\n"
        "\"message\"=\"Wake \\\"up\\\" C:\\\\x\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\3456031\\Sub]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Brackwell]\r\n"
        "\"language\"=dword:000003e8\r\n"
        "\r\n";
    // The expected bytes are built by widening ASCII, independently of the Unicode helpers under
    // test.
    EXPECT_EQ(Export(reg), "\xFF\xFE" + AsciiUtf16Le(expected));
}

TEST(RegFileExport, WithoutTheRootKeyThereIsOnlyTheHeader)
{
    // The parent key exists, but the root below it does not.
    SqliteRegistry reg(":memory:");
    ASSERT_TRUE(reg.createKey(kUser, "Software\\Brackwell"));
    // Nothing is written for keys outside the root, so only the header remains.
    EXPECT_EQ(Export(reg), "\xFF\xFE" + AsciiUtf16Le(kHeader));
}

TEST(RegFileExport, TextWithControlCharactersIsWrittenAsWrappedHex)
{
    // A string containing a line break cannot go inside quotes, so it is written as hex(1), with
    // two bytes per character plus a two-byte zero terminator.
    SqliteRegistry reg(":memory:");
    Set(reg, kRoot, "n", RegistryValue::fromText("a\nb"));
    Set(reg, kRoot, "note", RegistryValue::fromText(std::string(40, 'x') + "\r\nend"));

    const std::string text = ExportedText(reg);
    // Searching with the CRLF before and after the line makes sure the value stands on a line of
    // its own.
    EXPECT_NE(text.find("\r\n\"n\"=hex(1):61,00,0a,00,62,00,00,00\r\n"), std::string::npos) << text;

    // The long one spans several lines: each but the last ends with ",\", the next ones are
    // indented by two spaces, and no line is far off regedit's width.
    const std::size_t start = text.find("\"note\"=hex(1):");
    ASSERT_NE(start, std::string::npos) << text;
    std::vector<std::string> lines;
    // Collects the value's physical lines. Each one ending in a backslash is continued on the next
    // line, after its CRLF.
    for (std::size_t pos = start;;) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        // The first line without a trailing backslash is the last line of the value.
        if (!lines.back().ends_with("\\"))
            break;
        pos = end + 2;
    }
    // Forty-odd characters become well over 70 bytes of hex, so the value must wrap at least once.
    ASSERT_GE(lines.size(), 2u) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].ends_with(",\\")) << lines[i];
            // Only continued lines must be nearly full. This keeps short lines from passing as
            // wrapping.
            EXPECT_GE(lines[i].size(), 70u) << lines[i];
        }
        if (i > 0) {
            EXPECT_TRUE(lines[i].starts_with("  ")) << lines[i];
            // Exactly two spaces of indent: the third character must already be data.
            EXPECT_NE(lines[i][2], ' ') << lines[i];
        }
    }
    EXPECT_TRUE(lines.back().ends_with(",00,00")) << "the terminator is written";
}

// A line break in a name has no way into the format; writing it would spoil the whole file.
TEST(RegFileExport, NamesWithLineBreaksAreLeftOut)
{
    SqliteRegistry reg(":memory:");
    Set(reg, kRoot, "good", RegistryValue::fromNumber(1));
    // This value's name contains a line feed, so it must be dropped from the export while "good"
    // in the same key is kept.
    Set(reg, kRoot, "bad\nname", RegistryValue::fromNumber(2));
    // Both the key with a line break in its name and its child are dropped, because the child's
    // path passes through it.
    Set(reg, kRoot + "\\bad\r\nkey\\child", "v", RegistryValue::fromNumber(3));

    SqliteRegistry target(":memory:");
    // Importing the export must succeed. That shows the dropped names did not leave broken lines
    // in the file.
    ASSERT_EQ(ImportRegistryFile(target, Export(reg)), std::nullopt);
    EXPECT_EQ(target.values(kUser, kRoot), (std::vector<std::pair<std::string, RegistryValue>>{
                                               {"good", RegistryValue::fromNumber(1)}}));
    // The root ends up with no subkeys at all, so no part of the bad key came through.
    EXPECT_EQ(target.subkeys(kUser, kRoot), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Round trip

TEST(RegFileRoundTrip, ImportingAnExportRebuildsTheSameKeysAndValues)
{
    SqliteRegistry source(":memory:");
    // Non-ASCII text in the default value must survive UTF-16 export and import.
    Set(source, kRoot, "", RegistryValue::fromText("Wecker \u2600 \u00E7\u011F\u0131\u015F"));
    Set(source, kRoot, "quotes", RegistryValue::fromText("say \"hi\" \\ C:\\dir\\"));
    Set(source, kRoot, "newline", RegistryValue::fromText("line1\nline2"));
    Set(source, kRoot, "tab and crlf", RegistryValue::fromText("a\r\n\tb"));
    Set(source, kRoot, "empty", RegistryValue::fromText(""));
    Set(source, kRoot, "max", RegistryValue::fromNumber(0xFFFFFFFF));
    Set(source, kRoot, "zero", RegistryValue::fromNumber(0));
    // The name contains a quote, a backslash and '=', and the value is "@". This makes sure names
    // and data are escaped separately from the markers for the default value and for assignment.
    Set(source, kRoot, "we\"ird\\name=", RegistryValue::fromText("@"));
    Set(source, kRoot + "\\Brackwell", "language", RegistryValue::fromNumber(1000));
    Set(source, kRoot + "\\3456031\\Nested\\Deep", "long",
        RegistryValue::fromText(std::string(150, 'y') + "\n" + std::string(150, 'z')));
    // The key name contains non-ASCII letters and a ']', which must not end the bracketed key line
    // on import.
    Set(source, kRoot + "\\\u00FCn\u00EFc\u00F6d\u00E9 odd]name", "\u2600",
        RegistryValue::fromNumber(7));
    // A key with no values must come back too.
    ASSERT_TRUE(source.createKey(kUser, kRoot + "\\Empty"));
    // This key lies outside the root, so the export leaves it out and the target never receives
    // it.
    Set(source, "Software\\Brackwell\\Other", "x", RegistryValue::fromNumber(1));

    const std::string exported = Export(source);
    SqliteRegistry target(":memory:");
    ASSERT_EQ(ImportRegistryFile(target, exported), std::nullopt);

    Snapshot expected = TakeSnapshot(source);
    // The one key that should not arrive. Intermediate keys such as Software\Brackwell are still
    // expected, because creating the root in the target creates them.
    expected.erase("HKCU:Software\\Brackwell\\Other");
    EXPECT_EQ(TakeSnapshot(target), expected);
    // A second export of the target must match the first byte for byte, so the export is stable
    // across a round trip.
    EXPECT_EQ(Export(target), exported);
}

// The deepest key the registry holds, with the longest name, goes out and comes back.
TEST(RegFileRoundTrip, KeysAtTheDepthLimit)
{
    SqliteRegistry source(":memory:");
    // Adding levels 4 to 511 gives 511 levels, and the 255-character leaf makes 512. That is the
    // deepest key the import accepts (compare tooDeep below).
    std::string deepest = kRoot; // 3 levels
    for (int level = 4; level < 512; ++level)
        deepest += "\\k";
    // The leaf name is 255 characters, the longest key name the import accepts.
    Set(source, deepest + "\\" + std::string(255, 'n'), "v", RegistryValue::fromNumber(1));
    const std::string exported = Export(source);
    SqliteRegistry target(":memory:");
    ASSERT_EQ(ImportRegistryFile(target, exported), std::nullopt);
    EXPECT_EQ(TakeSnapshot(target), TakeSnapshot(source));
}

// ---------------------------------------------------------------------------------------------
// Import

class RegFileImport : public ::testing::Test {
protected:
    // Seeds keys inside the root and two neighbours outside it. Import tests can then check both
    // that changes arrive and that nothing outside the root is touched.
    RegFileImport()
    {
        Set(reg, kRoot, "keep", RegistryValue::fromNumber(1));
        Set(reg, kRoot, "drop", RegistryValue::fromText("old"));
        Set(reg, kRoot + "\\Seeded", "v", RegistryValue::fromNumber(2));
        Set(reg, kRoot + "\\Seeded\\Child", "w", RegistryValue::fromNumber(3));
        Set(reg, kRoot + "\\Other", "o", RegistryValue::fromNumber(4));
        // Shares the prefix of kRoot, so it catches any root check that compares only the start of
        // the path.
        Set(reg, "Software\\Brackwell\\QuellorX", "x", RegistryValue::fromNumber(5));
        Set(reg, "Software\\Other", "y", RegistryValue::fromNumber(6));
    }

    // Reads a value in the current-user hive from a path given relative to kRoot, so "" means the
    // root itself.
    std::optional<RegistryValue> value(const std::string& key, const std::string& name)
    {
        return reg.value(kUser, kRoot + key, name);
    }

    // Each test gets its own fresh in-memory store, seeded by the constructor.
    SqliteRegistry reg{":memory:"};
};

TEST(RegFileImportEncoding, ReadsEveryEncodingAndLineEnd)
{
    // The same key and value in each encoding and with each line ending. The cr variant also has
    // no line break at the end of the file.
    const std::string body = "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Enc]\r\n"
                             "\"v\"=\"Caf\u00E9 \u2600\"\r\n";
    const std::string lf = "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Enc]\n"
                           "\"v\"=\"Caf\u00E9 \u2600\"\n";
    const std::string cr = "Windows Registry Editor Version 5.00\r\r"
                           "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Enc]\r"
                           "\"v\"=\"Caf\u00E9 \u2600\"";
    // Each case pairs raw file bytes with the text the value must have after import.
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"UTF-8, CRLF", kHeader + body, "Caf\u00E9 \u2600"},
        {"UTF-8, LF", lf, "Caf\u00E9 \u2600"},
        {"UTF-8 with BOM, CR", "\xEF\xBB\xBF" + cr, "Caf\u00E9 \u2600"},
        {"UTF-16LE, CRLF", Utf16File(kHeader + body), "Caf\u00E9 \u2600"},
        {"UTF-16LE, LF", Utf16File(lf), "Caf\u00E9 \u2600"},
        {"REGEDIT4 in Windows-1252",
         "REGEDIT4\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Enc]\r\n"
         "\"v\"=\"Caf\xE9 \x80\"\r\n",
         "Caf\u00E9 \u20AC"},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so one case's value cannot satisfy a later case.
        SqliteRegistry fresh(":memory:");
        EXPECT_EQ(ImportRegistryFile(fresh, c.bytes), std::nullopt) << c.what;
        EXPECT_EQ(fresh.value(kUser, kRoot + "\\Enc", "v"), RegistryValue::fromText(c.expected))
            << c.what;
    }
}

TEST_F(RegFileImport, ReadsEveryValueForm)
{
    // Exercises what the reader tolerates: a leading blank line, surrounding whitespace, a
    // comment, a lower-case abbreviated hive, an upper-case path, a short dword, upper-case hex,
    // hex(4) in little-endian order, hex(1) with and without a terminator, data wrapped with odd
    // spacing, escaped quotes and backslashes in a name, empty values, and an overwrite of the
    // seeded "keep".
    const std::string file = "\n"
                             "  Windows Registry Editor Version 5.00  \n"
                             "; a comment\n"
                             "   \t\n"
                             "  [hkcu\\SOFTWARE\\brackwell\\QUELLOR\\Forms]  \n"
                             "\"short\"=dword:7\n"
                             "\"upper\"=DWORD:ABCDEF01\n"
                             "\"le\"=hex(4):78,56,34,12\n"
                             "\"text\"=HEX(1):48,00,69,00,00,00\n"
                             "\"no terminator\"=hex(1):48,00,69,00\n"
                             "\"wrapped\"=hex(1):41,00,\\\n"
                             "    42,00 , 43,00,\\\n"
                             "  00,00\n"
                             "\t@=\"default\"\n"
                             "\"spaced\" = \"x\" \n"
                             "\"esc\\\"name\\\\\"=\"v\"\n"
                             "\"empty\"=\"\"\n"
                             "\"empty hex\"=hex(1):\n"
                             "\"keep\"=dword:0\n";
    ASSERT_EQ(ImportRegistryFile(reg, file), std::nullopt);

    // "le" shows hex(4) bytes read low byte first. "keep" replaces the seeded 1 with 0.
    const std::pair<std::string, RegistryValue> expected[] = {
        {"short", RegistryValue::fromNumber(7)},
        {"upper", RegistryValue::fromNumber(0xABCDEF01)},
        {"le", RegistryValue::fromNumber(0x12345678)},
        {"text", RegistryValue::fromText("Hi")},
        {"no terminator", RegistryValue::fromText("Hi")},
        {"wrapped", RegistryValue::fromText("ABC")},
        {"", RegistryValue::fromText("default")},
        {"spaced", RegistryValue::fromText("x")},
        {"esc\"name\\", RegistryValue::fromText("v")},
        {"empty", RegistryValue::fromText("")},
        {"empty hex", RegistryValue::fromText("")},
        {"keep", RegistryValue::fromNumber(0)},
    };
    for (const auto& [name, v] : expected)
        EXPECT_EQ(value("\\Forms", name), v) << name;
    // The count makes sure nothing beyond the listed values was created.
    EXPECT_EQ(reg.values(kUser, kRoot + "\\Forms").size(), std::size(expected));
    // Whatever case the file used, keys are given in the program's own spelling of the root.
    const auto parsed = ParseRegistryFile(file);
    ASSERT_TRUE(std::holds_alternative<std::vector<RegFileOperation>>(parsed));
    EXPECT_EQ(std::get<std::vector<RegFileOperation>>(parsed).front().key, kRoot + "\\Forms");
}

TEST_F(RegFileImport, DeletesKeysAndValues)
{
    // Snapshot before the import. The expected result is built from it by editing only the keys
    // the file touches.
    const Snapshot before = TakeSnapshot(reg);
    // Deleting Seeded must also remove its child. Deleting a value that was never there is not an
    // error. Other is deleted and then recreated, so only "fresh" remains in it. Deleting a key
    // that does not exist is not an error either.
    const std::string file = kHeader +
                             "[-HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Seeded]\n"
                             "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor]\n"
                             "\"drop\"=-\n"
                             "\"never there\"=-\n"
                             "[-HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Other]\n"
                             "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Other]\n"
                             "\"fresh\"=dword:1\n"
                             "[-HKCU\\Software\\Brackwell\\Quellor\\Not\\There]\n";
    ASSERT_EQ(ImportRegistryFile(reg, file), std::nullopt);

    Snapshot expected = before;
    expected.erase("HKCU:" + kRoot + "\\Seeded");
    expected.erase("HKCU:" + kRoot + "\\Seeded\\Child");
    // The root keeps "keep" and loses "drop". The file does not list "keep" again, so untouched
    // values stay.
    expected["HKCU:" + kRoot] = {{"keep", RegistryValue::fromNumber(1)}};
    expected["HKCU:" + kRoot + "\\Other"] = {{"fresh", RegistryValue::fromNumber(1)}};
    EXPECT_EQ(TakeSnapshot(reg), expected);

    // Deleting the root takes everything of the program and nothing of its neighbours.
    ASSERT_EQ(
        ImportRegistryFile(reg, kHeader + "[-HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor]"),
        std::nullopt);
    expected.erase("HKCU:" + kRoot);
    expected.erase("HKCU:" + kRoot + "\\Other");
    EXPECT_EQ(TakeSnapshot(reg), expected);
}

// Each bad file first asks for valid changes (deleting a seeded key, creating a key, setting a
// value), so that a partial import would show in the registry.
TEST_F(RegFileImport, BadFilesAreRefusedWithTheirLineAndWriteNothing)
{
    const std::string valid = kHeader + // lines 1-2
                              "[-HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\Seeded]\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor\\New]\r\n"
                              "\"fresh\"=dword:00000001\r\n"; // line 5
    // Appends the bad part after the valid changes, keeping the byte string as given, including
    // any embedded NUL.
    const auto bad = [&](std::string_view lines) { return valid + std::string(lines); };
    const std::string outside =
        " is outside Quellor's keys (HKEY_CURRENT_USER\\Software\\Brackwell\\Quellor)";
    const std::string types = "only 32-bit number and string values can be imported";
    // 3 root levels plus 510 more gives 513 levels, one past the limit of 512.
    std::string tooDeep = "[HKCU\\Software\\Brackwell\\Quellor"; // 3 levels, then 510 more
    for (int level = 0; level < 510; ++level)
        tooDeep += "\\k";

    // line is the one-based line the error must name, or 0 for a fault in the file as a whole,
    // such as its encoding or emptiness.
    struct Case {
        const char* what;
        std::string bytes;
        int line;
        // Each expected message is only a part of the real one and is found with find().
        std::string message; // a part of it
    } cases[] = {
        {"another program's key", bad("[HKEY_CURRENT_USER\\Software\\Other]"), 6,
         "the key HKEY_CURRENT_USER\\Software\\Other" + outside},
        {"the parent key", bad("[HKEY_CURRENT_USER\\Software\\Brackwell]"), 6, outside},
        {"deleting the parent", bad("[-HKCU\\Software\\Brackwell]"), 6, outside},
        {"another hive", bad("[HKEY_LOCAL_MACHINE\\Software]"), 6,
         "the key HKEY_LOCAL_MACHINE\\Software" + outside},
        {"our path in another hive", bad("[HKLM\\Software\\Brackwell\\Quellor]"), 6, outside},
        {"a sibling sharing the prefix", bad("[HKEY_CURRENT_USER\\Software\\Brackwell\\QuellorX]"),
         6, "QuellorX" + outside},
        {"a key below the sibling", bad("[HKCU\\Software\\Brackwell\\QuellorX\\a]"), 6, outside},
        {"an empty key name", bad("[HKCU\\Software\\Brackwell\\Quellor\\\\a]"), 6,
         "two backslashes in a row"},
        {"a trailing backslash", bad("[HKCU\\Software\\Brackwell\\Quellor\\]"), 6,
         "ends with a backslash"},
        {"no closing bracket", bad("[HKCU\\Software\\Brackwell\\Quellor\\a"), 6, "no closing ']'"},
        {"text after the bracket", bad("[HKCU\\Software\\Brackwell\\Quellor] x"), 6,
         "after the ']'"},
        {"an over-long key name",
         bad("[HKCU\\Software\\Brackwell\\Quellor\\" + std::string(256, 'k') + "]"), 6,
         "longer than 255 characters"},
        {"a key nested too deep", bad(tooDeep + "]"), 6, "nested more than 512 levels deep"},
        {"binary data", bad("\"b\"=hex:01,02"), 6, types},
        {"an expandable string", bad("\"e\"=hex(2):25,00,00,00"), 6, types},
        {"a multi-string", bad("\"m\"=hex(7):00,00"), 6, types},
        {"a 64-bit number", bad("\"q\"=hex(b):00,00,00,00,00,00,00,00"), 6, types},
        {"a typeless value", bad("\"n\"=hex(0):"), 6, types},
        {"a qword word", bad("\"q\"=qword:1"), 6, types},
        {"a bad escape", bad("\"s\"=\"C:\\temp\""), 6, "unknown escape \"\\t\""},
        {"a bad escape in a name", bad("\"a\\nb\"=\"x\""), 6, "unknown escape"},
        {"a value before any key",
         kHeader + "\"v\"=dword:1\r\n[HKCU\\Software\\Brackwell\\Quellor]", 3, "before any key"},
        {"a value after a key deletion", bad("[-HKCU\\Software\\Brackwell\\Quellor\\x]\r\n\"v\"=-"),
         7, "deletion of a key"},
        {"nine digits", bad("\"d\"=dword:000000001"), 6, "1 to 8 hex digits"},
        {"no digits", bad("\"d\"=dword:"), 6, "1 to 8 hex digits"},
        {"a non-hex digit", bad("\"d\"=dword:0000000g"), 6, "1 to 8 hex digits"},
        {"a hex(4) of three bytes", bad("\"d\"=hex(4):01,02,03"), 6, "3 bytes instead of 4"},
        {"a hex(1) of odd length", bad("\"s\"=hex(1):41,00,42"), 6, "odd number of bytes"},
        {"a NUL inside hex(1) text", bad("\"s\"=hex(1):41,00,00,00,42,00"), 6, "NUL"},
        {"a lone surrogate in hex(1)", bad("\"s\"=hex(1):00,d8,41,00"), 6, "surrogate"},
        {"a NUL in a string", bad(std::string("\"s\"=\"a\0b\"", 9)), 6, "NUL"},
        {"an unterminated string", bad("\"s\"=\"abc"), 6, "no closing quote"},
        {"an unterminated name", bad("\"s=dword:1"), 6, "no closing quote"},
        {"text after a string", bad("\"s\"=\"abc\" x"), 6, "after the closing quote"},
        {"a missing '='", bad("\"s\" dword:1"), 6, "not followed by '='"},
        {"no data", bad("\"s\"="), 6, "no data"},
        {"bare data", bad("\"s\"=12"), 6, "not understood"},
        {"garbage", bad("hello"), 6, "not a key"},
        {"a bad byte in a continuation", bad("\"s\"=hex(1):41,00,\\\r\n  42,zz"), 7,
         "not a hex digit"},
        {"an error after wrapped data", bad("\"s\"=hex(1):41,00,\\\r\n  42,00\r\n\"d\"=dword:x"), 8,
         "1 to 8 hex digits"},
        {"data continuing past the end", bad("\"s\"=hex(1):41,00,\\"), 6, "past the end"},
        {"hex ending with a comma", bad("\"s\"=hex(1):41,00,"), 6, "ends with a ','"},
        {"a bad header", "Windows Registry Editor Version 4.00\r\n\r\n[HKCU\\Software]", 1,
         "does not start with"},
        {"a comment before the header", "; hi\r\nREGEDIT4\r\n", 1, "does not start with"},
        {"an empty file", "  \r\n\r\n", 0, "empty"},
        {"UTF-16 of odd length", Utf16File(bad("\"s\"=\"x\"")) + "\n", 0, "odd number of bytes"},
        {"UTF-16 big-endian", "\xFE\xFF" + std::string("\0W", 2), 0,
         "UTF-16 big-endian files are not supported"},
        {"a lone surrogate in UTF-16", Utf16File(valid) + std::string("\"\0\0\xD8\"\0", 6), 6,
         "surrogate"},
        {"bad UTF-8 behind a UTF-8 BOM", "\xEF\xBB\xBF" + bad("\"s\"=\"\xE9\""), 6, "UTF-8"},
    };

    // One snapshot serves every case, because each case must leave the store exactly as it was
    // seeded.
    const Snapshot before = TakeSnapshot(reg);
    for (const Case& c : cases) {
        const std::optional<RegFileError> error = ImportRegistryFile(reg, c.bytes);
        // An ASSERT stops the whole loop at the first file that is wrongly accepted.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->line, c.line) << c.what << ": " << error->message;
        EXPECT_NE(error->message.find(c.message), std::string::npos)
            << c.what << ": " << error->message;
        // The line number is carried in its own field and is not repeated at the front of the
        // message.
        EXPECT_FALSE(error->message.starts_with("line")) << c.what;
        EXPECT_EQ(TakeSnapshot(reg), before) << c.what;
    }
}

TEST_F(RegFileImport, HostileInputIsRefusedOrReadWithoutHarm)
{
    const Snapshot before = TakeSnapshot(reg);

    std::string hugeLine = kHeader + "[" + std::string(1 << 20, 'a');
    EXPECT_EQ(ImportRegistryFile(reg, hugeLine).value_or(RegFileError{}).line, 3);

    EXPECT_EQ(ImportRegistryFile(reg, std::string(1 << 20, '\0')).value_or(RegFileError{}).line, 1);

    // A megabyte-long name followed by text after the value. Any error message that quoted the
    // name in full would be enormous.
    std::string hugeName = kHeader + "[HKCU\\Software\\Brackwell\\Quellor]\n\"" +
                           std::string(1 << 20, 'n') + "\"=\"x\" junk";
    const auto nameError = ImportRegistryFile(reg, hugeName);
    ASSERT_TRUE(nameError);
    EXPECT_LT(nameError->message.size(), 400u) << "names in messages are cut short";
    EXPECT_EQ(TakeSnapshot(reg), before);

    // Data wrapped over very many lines is read in a loop, not by recursion.
    std::string manyLines = kHeader + "[HKCU\\Software\\Brackwell\\Quellor]\n\"long\"=hex(1):";
    // 200000 continued lines plus the final line give 200001 letters. The data has no terminator,
    // which the import accepts.
    for (int i = 0; i < 200000; ++i)
        manyLines += "41,00,\\\n";
    manyLines += "41,00\n";
    ASSERT_EQ(ImportRegistryFile(reg, manyLines), std::nullopt);
    // The value lives directly in the root, so its relative key is "".
    EXPECT_EQ(value("", "long"), RegistryValue::fromText(std::string(200001, 'A')));
}

// Damaged copies of real files must give a result with a plausible line, never a crash; under
// the sanitizers this also checks every read stays inside the input.
TEST(RegFileParse, DamagedFilesNeverCrash)
{
    SqliteRegistry source(":memory:");
    Set(source, kRoot, "", RegistryValue::fromText("x\ny"));
    Set(source, kRoot + "\\1", "message", RegistryValue::fromText("Wake \"up\" \u2600"));
    Set(source, kRoot + "\\1", "n", RegistryValue::fromNumber(42));
    // The same small store as raw UTF-16 and as UTF-8 text. Damaging each one tests both the
    // decoder and the parser.
    const std::string utf16 = Export(source);
    const std::string utf8 = ExportedText(source);

    // A fixed seed, so every run makes the same edits and a failure can be reproduced.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        // Odd rounds damage the UTF-16 bytes and even rounds damage the UTF-8 text.
        std::string bytes = round % 2 ? utf16 : utf8;
        // One to four edits per round. The loop also stops early once the bytes are empty.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            // Overwrites a byte, erases one to eight bytes, inserts one character from the
            // format's syntax, or truncates the input at the chosen position.
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes.erase(at, 1 + random() % 8);
                break;
            case 2:
                // The literal holds ten characters, the last of which is an explicit NUL, so index
                // 0 to 9 always picks one of them.
                bytes.insert(at, 1, "\\\"[]-,:\r\n\0"[random() % 10]);
                break;
            default:
                bytes.resize(at);
                break;
            }
        }
        // Only parsing is done here, so no store is involved. Files the parser accepts are not
        // checked further.
        const auto result = ParseRegistryFile(bytes);
        if (const auto* error = std::get_if<RegFileError>(&result)) {
            EXPECT_GE(error->line, 0);
            // A file of n bytes has at most n + 1 lines, so a larger line number would point past
            // the input.
            EXPECT_LE(static_cast<std::size_t>(error->line), bytes.size() + 1);
            EXPECT_FALSE(error->message.empty());
        }
    }
}

namespace {

// A registry that fails one kind of call on request, to see a failure in the middle of an import
// undo what came before it.
class FailingRegistry final : public IRegistry {
public:
    // None passes every call through. SetValue fails only a write of the value named "poison".
    // Commit rolls back and reports failure.
    enum class Fail { None, SetValue, Commit };
    explicit FailingRegistry(IRegistry& inner, Fail fail) : m_inner(inner), m_fail(fail) {}

    // Every method except setValue and commitTransaction forwards to the wrapped store unchanged.
    bool createKey(RegistryHive h, std::string_view p) override { return m_inner.createKey(h, p); }
    bool keyExists(RegistryHive h, std::string_view p) override { return m_inner.keyExists(h, p); }
    std::optional<std::vector<std::string>> subkeys(RegistryHive h, std::string_view p) override
    {
        return m_inner.subkeys(h, p);
    }
    std::optional<RegistryValue> value(RegistryHive h, std::string_view p,
                                       std::string_view n) override
    {
        return m_inner.value(h, p, n);
    }
    std::vector<std::pair<std::string, RegistryValue>> values(RegistryHive h,
                                                              std::string_view p) override
    {
        return m_inner.values(h, p);
    }
    bool setValue(RegistryHive h, std::string_view p, std::string_view n,
                  const RegistryValue& v) override
    {
        // Only the named value fails, so the writes that come before it in the file go through
        // first.
        if (m_fail == Fail::SetValue && n == "poison")
            return false;
        return m_inner.setValue(h, p, n, v);
    }
    bool deleteValue(RegistryHive h, std::string_view p, std::string_view n) override
    {
        return m_inner.deleteValue(h, p, n);
    }
    bool deleteKey(RegistryHive h, std::string_view p) override { return m_inner.deleteKey(h, p); }
    bool beginTransaction() override { return m_inner.beginTransaction(); }
    bool commitTransaction() override
    {
        // A failed commit leaves nothing behind, as in the real store.
        if (m_fail == Fail::Commit) {
            // Rolls back through the inner store itself, so the wrapped store is left with no open
            // transaction.
            m_inner.rollbackTransaction();
            return false;
        }
        return m_inner.commitTransaction();
    }
    void rollbackTransaction() override { m_inner.rollbackTransaction(); }
    bool flush() override { return m_inner.flush(); }
    std::string problem() const override { return m_inner.problem(); }

private:
    // Holds a reference, so the wrapped store must outlive this object. The test creates both in
    // the same scope.
    IRegistry& m_inner;
    Fail m_fail;
};

} // namespace

TEST_F(RegFileImport, AFailingStoreRollsBackEveryChange)
{
    const std::string file = kHeader + "[-HKCU\\Software\\Brackwell\\Quellor\\Seeded]\n"
                                       "[HKCU\\Software\\Brackwell\\Quellor\\New]\n"
                                       "\"fresh\"=dword:1\n"
                                       "\"poison\"=\"x\"\n"
                                       "\"later\"=dword:2\n";
    const struct {
        FailingRegistry::Fail fail;
        int line;
        const char* message;
    } cases[] = {
        {FailingRegistry::Fail::SetValue, 0,
         "the settings store could not save the value \"poison\" (line 6)"},
        {FailingRegistry::Fail::Commit, 0, "could not be saved in the settings store"},
    };
    const Snapshot before = TakeSnapshot(reg);
    for (const auto& c : cases) {
        // Each case wraps the same seeded store, so the snapshot check is made on the wrapped
        // store.
        FailingRegistry failing(reg, c.fail);
        const auto error = ImportRegistryFile(failing, file);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->line, c.line);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
        // Neither the deletion of Seeded nor the new key may remain after the failure.
        EXPECT_EQ(TakeSnapshot(reg), before) << c.message;
    }
    // The store is usable afterwards: no transaction was left open.
    EXPECT_EQ(ImportRegistryFile(reg, file), std::nullopt);
    // The value after "poison" arrives, so the whole file was applied this time.
    EXPECT_EQ(value("\\New", "later"), RegistryValue::fromNumber(2));
}
