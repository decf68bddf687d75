// The resource compiler run as the build runs it: what it writes from good scripts, and the file
// and line it names for broken ones, writing nothing then.

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

using quellor::test::TempDir;

// The outcome of one compiler run; the tests below compare status with 0 or 1 and search output
// for a message, so a missing or partial message shows up as a failed find.
struct CompileResult {
    int status;
    std::string output; // what it printed
    std::string source; // the C++ source it wrote, empty when none
    std::string header; // the header of id names it wrote, empty when none
};

// A file that cannot be opened reads as an empty string, which is how a run that wrote nothing
// shows in CompileResult.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compiles the scripts as a.rc, b.rc, ... in one run.
CompileResult Compile(const TempDir& dir, const std::vector<std::string>& scripts)
{
    // QUELLOR_RC comes first, as argv[0]; both output paths sit in the test's own directory and
    // the scripts follow them.
    std::vector<std::string> argv = {QUELLOR_RC, "--output", dir.file("out.cpp"), "--header",
                                     dir.file("ids.h")};
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // The index picks the letter, so scripts[0] is a.rc and scripts[1] is b.rc; these are the
        // names the expected messages cite, as in "b.rc:1".
        std::string name = dir.file(std::string(1, static_cast<char>('a' + i)) + ".rc");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the compiler starts.
        std::ofstream(name, std::ios::binary) << scripts[i];
        argv.push_back(name);
    }
    quellor::test::ChildProcess compiler(argv, true);
    std::string output, line;
    // All output is read to its end before wait, and each line gets its newline back so a message
    // can be found as printed.
    while (compiler.readLine(line))
        output += line + "\n";
    int status = compiler.wait();
    // A run that did not exit normally becomes -1, which matches neither the expected 0 nor 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ReadFile(dir.file("out.cpp")),
            ReadFile(dir.file("ids.h"))};
}

const std::string kDialog = "#define IDD_SEVEN 7 // the seventh\n"
                            "#define IDC_NAME 1021\n"
                            "IDD_SEVEN DIALOG 0, 0, 60, 40\nCAPTION \"Seven\"\nFONT 8, \"Tahoma\"\n"
                            "BEGIN\n"
                            "    LTEXT \"Name:\", IDC_NAME, 4, 4, 40, 8\n"
                            "    PUSHBUTTON \"OK\", IDOK, 4, 20, 40, 14, NOT WS_TABSTOP\n"
                            "END\n";

TEST(ResourceCompilerTest, WritesTheResourcesAndTheNamesOfTheirIds)
{
    TempDir dir;
    // A second script may give a name the same number again; the header has it once.
    CompileResult result = Compile(dir, {kDialog, "#define IDC_NAME 1021\n#define IDB_LAMP 154\n"
                                                  "IDB_LAMP BITMAP DRAWN \"lamp-red\"\n"});
    ASSERT_EQ(result.status, 0) << result.output;
    // The data arrays are numbered in the order the resources appear across the scripts: the
    // dialog from a.rc is kData0 and the bitmap from b.rc is kData1.
    EXPECT_NE(result.source.find("{ResourceType::Dialog, 7, kData0"), std::string::npos);
    EXPECT_NE(result.source.find("{ResourceType::Bitmap, 154, kData1"), std::string::npos);
    // The '=' signs line up after the longest name: IDD_SEVEN has nine letters, and the
    // eight-letter names get one extra space.
    for (const char* line :
         {"inline constexpr int IDD_SEVEN = 7;", "inline constexpr int IDC_NAME  = 1021;",
          "inline constexpr int IDB_LAMP  = 154;", "// the seventh"})
        EXPECT_NE(result.header.find(line), std::string::npos) << line << "\n" << result.header;
    // Both scripts define IDC_NAME as 1021; equal first and last positions mean the header holds
    // it once.
    EXPECT_EQ(result.header.find("IDC_NAME"), result.header.rfind("IDC_NAME"));
    EXPECT_EQ(result.header.find("IDOK"), std::string::npos); // the built-in names stay out
}

TEST(ResourceCompilerTest, RefusesBrokenScriptsWithTheirPlace)
{
    // The message is a part of the output to find, not the whole of it, so a case can check only
    // the place or only the wording.
    struct Case {
        const char* what;
        std::vector<std::string> scripts;
        std::string message;
    };
    const Case cases[] = {
        {"an unknown name",
         {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", IDNOPE, 0, 0, 1, 1\nEND\n"},
         "a.rc:3: unknown name 'IDNOPE'"},
        {"a string without its end",
         {"1 DIALOG 0, 0, 10, 10\nCAPTION \"Quell\n"},
         "a.rc:2: string is not closed"},
        {"no END",
         {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 5, 0, 0, 1, 1\n"},
         "END is missing"},
        {"a resource twice",
         {kDialog, "7 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"},
         "b.rc:1: resource 7 of this type is defined twice"},
        {"an unknown drawing", {"5 BITMAP DRAWN \"nope\"\n"}, "a.rc:1: there is no drawing 'nope'"},
        {"a coordinate out of range",
         {"1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n"},
         "a.rc:1: coordinate out of range"},
        {"a name used before its #define",
         {"IDD_A DIALOG 0, 0, 1, 1\nBEGIN\nEND\n#define IDD_A 3\n"},
         "a.rc:1: unknown name 'IDD_A'"},
        {"a name defined twice",
         {"#define IDC_A 1\n\n#define IDC_A 1\n"},
         "a.rc:3: IDC_A is defined twice (first on line 1)"},
        {"a name with two numbers in two scripts",
         {kDialog, "\n#define IDC_NAME 1022\n"},
         "b.rc:2: IDC_NAME is 1022 here but 1021 in"},
        {"a name that is no id name", {"#define Clock 1021\n"}, "a.rc:1: 'Clock' is no id name"},
        {"a built-in name", {"#define IDOK 3\n"}, "a.rc:1: 'IDOK' is a built-in name"},
        {"a #define without its number",
         {"#define IDC_A\n7 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n"},
         "a.rc:1: #define needs a name and a number"},
        {"a #define with more", {"#define IDC_A 1 2\n"}, "a.rc:1: #define takes one number"},
        {"an id out of range", {"#define IDC_A 65536\n"}, "a.rc:1: id out of range"},
        {"an unknown directive", {"#include \"ids.h\"\n"}, "a.rc:1: unknown directive #include"},
    };
    // Each case gets a fresh directory, so an out.cpp or ids.h from an earlier case cannot be
    // mistaken for this run's output.
    for (const Case& c : cases) {
        TempDir dir;
        CompileResult result = Compile(dir, c.scripts);
        // Exactly 1 is required; a crash gives -1 and fails here.
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.output.find(c.message), std::string::npos)
            << c.what << ": " << result.output;
        // An error anywhere leaves both files unwritten, not just the one the error belongs to.
        EXPECT_TRUE(result.source.empty() && result.header.empty()) << c.what;
    }
}

// The string table goes through the same compiler: the texts with the language offsets added,
// sorted by id, as the program's table; their names in the header.
TEST(ResourceCompilerTest, CompilesStringTables)
{
    TempDir dir;
    // The English block has offset 0 and the French one 1000. The English ids come out of order
    // (IDS_TWO before IDS_ONE), and the French block uses the bare number 2 as well as a name.
    CompileResult result = Compile(dir, {"#define IDS_ONE 1\n#define IDS_TWO 2\n"
                                         "STRINGTABLE LANGUAGE \"english\", 0\nBEGIN\n"
                                         "    IDS_TWO \"Two\\u00A0!\"\n"
                                         "    IDS_ONE, \"say \"\"one\"\"\\nnow\"\n"
                                         "END\n"
                                         "STRINGTABLE LANGUAGE \"fran\xC3\xA7"
                                         "aise\", 1000\n"
                                         "BEGIN\n"
                                         "    IDS_ONE \"un\"\n"
                                         "    2 \"deux \\\\ \\\"trois\\\"\"\n"
                                         "END\n"});
    ASSERT_EQ(result.status, 0) << result.output;
    // Rows are sorted by final id: 1 and 2, then 1001 and 1002 from the French block. Text is
    // written as escaped C strings: the doubled quote becomes \", the newline \012, and U+00A0 its
    // two UTF-8 bytes as octal \302\240.
    const std::string rows = "    {1, \"say \\\"one\\\"\\012now\"},\n"
                             "    {2, \"Two\\302\\240!\"},\n"
                             "    {1001, \"un\"},\n"
                             "    {1002, \"deux \\\\ \\\"trois\\\"\"},\n";
    EXPECT_NE(result.source.find(rows), std::string::npos) << result.source;
    EXPECT_NE(result.source.find("StringTableEntries()"), std::string::npos);
    // A run of string tables alone leaves the resource table to the other library.
    EXPECT_EQ(result.source.find("kBuiltInResources"), std::string::npos);
    // Both names have seven letters, so one space comes before '='.
    EXPECT_NE(result.header.find("inline constexpr int IDS_TWO = 2;"), std::string::npos);
}

// A damaged table stops the build instead of compiling a block with holes.
TEST(ResourceCompilerTest, RefusesDamagedStringTables)
{
    const std::string names = "#define IDS_ONE 1\n#define IDS_TWO 2\n";
    const std::string english =
        "STRINGTABLE LANGUAGE \"english\", 0\nBEGIN\n IDS_ONE \"One\"\n IDS_TWO \"Two\"\nEND\n";
    // The lines are the two #defines, the STRINGTABLE line (3), BEGIN (4), IDS_ONE (5), IDS_TWO
    // (6) and END (7).
    const std::string good = names + english; // lines 1 to 7
    auto german = [](const std::string& entries, int offset = 1000) {
        return "STRINGTABLE LANGUAGE \"deutsch\", " + std::to_string(offset) + "\nBEGIN\n" +
               entries + "END\n";
    };
    auto text = [&](const std::string& literal) {
        return names + "STRINGTABLE LANGUAGE \"english\", 0\nBEGIN\n IDS_ONE " + literal +
               "\n IDS_TWO \"Two\"\nEND\n"; // the literal on line 5
    };
    struct Case {
        const char* what;
        std::vector<std::string> scripts;
        std::string message;
    };
    const Case cases[] = {
        {"a missing id",
         {good + german(" IDS_ONE \"Eins\"\n")},
         "a.rc:8: block deutsch misses IDS_TWO"},
        {"a missing id in another script",
         {good, german(" 1 \"Eins\"\n")},
         "b.rc:1: block deutsch misses IDS_TWO"},
        {"an extra id",
         {good + german(" IDS_ONE \"a\"\n IDS_TWO \"b\"\n 3 \"c\"\n")},
         "a.rc:8: block deutsch has ids that english lacks: 3"},
        {"an id twice",
         {good + german(" IDS_ONE \"a\"\n IDS_ONE \"b\"\n IDS_TWO \"c\"\n")},
         "a.rc:11: IDS_ONE is given twice in block deutsch"},
        {"an offset twice",
         {good + german(" IDS_ONE \"a\"\n IDS_TWO \"b\"\n", 0)},
         "a.rc:8: offset 0 is used by another block"},
        {"an offset between languages",
         {good + german(" IDS_ONE \"a\"\n IDS_TWO \"b\"\n", 1500)},
         "a.rc:8: a language offset is a multiple of 1000"},
        {"no base block",
         {names + german(" IDS_ONE \"a\"\n IDS_TWO \"b\"\n")},
         "a.rc:3: the first block is the base language, at offset 0"},
        {"a named id without text",
         {"#define IDS_THREE 3\n" + good},
         "a.rc:1: IDS_THREE has no text in block english"},
        {"an id with its offset",
         {good + german(" IDS_ONE \"a\"\n 1002 \"b\"\n")},
         "a.rc:11: string ids are given without the language offset (below 1000)"},
        {"no END",
         {good + "STRINGTABLE LANGUAGE \"deutsch\", 1000\nBEGIN\n IDS_ONE \"a\"\n"},
         "END is missing"},
        {"an unknown escape", {text("\"a\\q\"")}, "a.rc:5: unknown escape \\q"},
        {"a bare quote", {text("\"a\"b\"")}, "a.rc:5: "},
        {"a short \\u", {text("\"a\\u0A\"")}, "a.rc:5: \\u needs four hexadecimal digits"},
        {"a surrogate", {text("\"\\uD800\"")}, "a.rc:5: \\uD800 is not a character"},
        {"a NUL", {text("\"a\\u0000b\"")}, "a.rc:5: \\u0000 is not a character"},
        {"not UTF-8", {text("\"\xC3\x28\"")}, "a.rc:5: the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CompileResult result = Compile(dir, c.scripts);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.output.find(c.message), std::string::npos)
            << c.what << ": " << result.output;
        // As with the script errors, a damaged table leaves neither the source nor the header
        // written.
        EXPECT_TRUE(result.source.empty() && result.header.empty()) << c.what;
    }
}

} // namespace
