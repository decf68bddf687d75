/*
 * Parses one tokenized resource script into a CompiledScript. parse loops over top-level
 * statements: it hands #define lines to define, STRINGTABLE blocks to stringTable, and "id TYPE
 * ..." statements to dialog, toolbar, drawn or file, each of which serialises its resource to
 * bytes. Small helpers such as number, comma, takeIf and atEnd consume tokens from the shared
 * lexer and throw ScriptError where input is wrong. Names defined so far live in m_names, so a
 * #define must come before the first use of its name. Keywords match in any case, while #define
 * names and built-in names match exactly.
 */
#include "tools/rc/ScriptParser.h"

#include "base/Unicode.h"
#include "resources/format/ResourceFormats.h"
#include "resources/format/WindowStyles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace quellor::rc {

using namespace quellor::style;

namespace {

std::string Upper(std::string text)
{
    // The cast to unsigned char keeps toupper defined for bytes above 127; only ASCII letters
    // change.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The statements that open a resource or a control; a name that is one of them is never a
// constant.
const char* const kKeywords[] = {
    "DIALOG",    "BITMAP",       "ICON",     "TOOLBAR",     "WAVE",       "RCDATA",
    "STYLE",     "EXSTYLE",      "CAPTION",  "FONT",        "BEGIN",      "END",
    "CONTROL",   "LTEXT",        "CTEXT",    "RTEXT",       "PUSHBUTTON", "DEFPUSHBUTTON",
    "CHECKBOX",  "AUTOCHECKBOX", "EDITTEXT", "LISTBOX",     "COMBOBOX",   "BUTTON",
    "SEPARATOR", "DRAWN",        "NOT",      "STRINGTABLE", "LANGUAGE",
};

// Capitals, digits and underscores after "ID".
bool IsIdName(const std::string& name)
{
    return name.size() > 2 && name.compare(0, 2, "ID") == 0 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isupper(c) || std::isdigit(c) || c == '_';
           });
}

bool IsBuiltInName(const std::string& name)
{
    // A #define may not take a name that number() would otherwise resolve from NamedValues.
    auto values = NamedValues();
    return std::any_of(values.begin(), values.end(),
                       [&](const NamedValue& v) { return v.name == name; });
}

// The largest language offset: the block's ids stay within the platform's 16-bit ids.
constexpr std::int64_t kLargestOffset = 64000;
// Each language block spans 1000 ids: entries lie below 1000 and offsets are multiples of 1000. So
// 0 to 64000 allows 65 blocks, the highest id being 64999.
constexpr std::int64_t kIdsPerLanguage = 1000;

} // namespace

ScriptParser::ScriptParser(ScriptLexer& lexer, const ScriptContext& context)
    : m_lexer(lexer), m_context(context)
{}

bool ScriptParser::isKeyword(const std::string& name) const
{
    // This is case-insensitive, so "begin" can never name a constant either.
    std::string upper = Upper(name);
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](const char* keyword) { return upper == keyword; });
}

CompiledScript ScriptParser::parse()
{
    CompiledScript out;
    while (m_lexer.peek().kind != Token::End) {
        const Token& next = m_lexer.peek();
        if (next.kind == Token::Directive) {
            define();
            continue;
        }
        if (next.kind == Token::Name && Upper(next.text) == "STRINGTABLE") {
            out.stringBlocks.push_back(stringTable());
            continue;
        }
        // The line of the id token is kept for messages about duplicates.
        int line = next.line;
        // The id may be a number or a defined name, e.g. IDD_MAIN after "#define IDD_MAIN 100". A
        // leading '-' is accepted by number and then rejected by the range check.
        std::int64_t id = number();
        if (id < 0 || id > 0xFFFF)
            m_lexer.fail("resource id out of range");
        Token type = m_lexer.take();
        // A type token that is not a name becomes "" and ends in the unknown-type error.
        std::string keyword = type.kind == Token::Name ? Upper(type.text) : "";
        if (keyword == "DIALOG") {
            out.resources.push_back(dialog(static_cast<int>(id), line));
        } else if (keyword == "TOOLBAR") {
            out.resources.push_back(toolbar(static_cast<int>(id), line));
        } else if (keyword == "BITMAP" || keyword == "ICON") {
            out.resources.push_back(
                drawn(keyword == "ICON" ? ResourceType::Icon : ResourceType::Bitmap,
                      static_cast<int>(id), line));
        } else if (keyword == "WAVE" || keyword == "RCDATA") {
            out.resources.push_back(
                file(keyword == "WAVE" ? ResourceType::Wave : ResourceType::Data,
                     static_cast<int>(id), line));
        } else {
            throw ScriptError(m_lexer.file(), type.line,
                              "unknown resource type '" + type.text + "'");
        }
    }
    // Names are copied after the loop so that every define of the script is included.
    out.names = m_names;
    return out;
}

// "#define NAME number", all on one line.
void ScriptParser::define()
{
    // The lexer only yields the "define" directive; its line anchors the rest of the statement.
    const int line = m_lexer.take().line;
    auto onThisLine = [&] {
        // The End token is excluded so that a #define at the end of the file cannot match it.
        return m_lexer.peek().kind != Token::End && m_lexer.peek().line == line;
    };
    if (!onThisLine() || m_lexer.peek().kind != Token::Name)
        throw ScriptError(m_lexer.file(), line, "#define needs a name and a number");
    std::string name = m_lexer.take().text;
    if (!IsIdName(name))
        throw ScriptError(m_lexer.file(), line,
                          "'" + name + "' is no id name: capitals, digits and _ after ID");
    if (IsBuiltInName(name))
        throw ScriptError(m_lexer.file(), line, "'" + name + "' is a built-in name");
    // This checks for duplicates within this script only; Compilation::add checks across scripts.
    auto earlier = std::find_if(m_names.begin(), m_names.end(),
                                [&](const IdName& n) { return n.name == name; });
    if (earlier != m_names.end())
        throw ScriptError(m_lexer.file(), line,
                          name + " is defined twice (first on line " +
                              std::to_string(earlier->line) + ")");
    if (!onThisLine())
        throw ScriptError(m_lexer.file(), line, "#define needs a name and a number");
    // number also resolves names defined earlier, so "#define IDC_B IDC_A" gives IDC_B the value
    // of IDC_A.
    std::int64_t value = number();
    if (value < 0 || value > 0xFFFF)
        throw ScriptError(m_lexer.file(), line, "id out of range");
    // A further token on the line, as in "#define IDC_A 5 6", is an error. A "//" comment is no
    // token, so it passes and is picked up just below.
    if (onThisLine())
        throw ScriptError(m_lexer.file(), line, "#define takes one number");
    m_names.push_back(
        {name, static_cast<int>(value), m_lexer.lineComment(line), m_lexer.file(), line});
}

StringBlock ScriptParser::stringTable()
{
    StringBlock block;
    block.file = m_lexer.file();
    // This consumes the STRINGTABLE name itself.
    block.line = m_lexer.take().line;
    if (!takeIf("LANGUAGE"))
        m_lexer.fail("LANGUAGE \"name\", offset was expected");
    Token language = m_lexer.take();
    if (language.kind != Token::String || language.text.empty())
        throw ScriptError(m_lexer.file(), language.line, "the language's name was expected");
    block.language = language.text;
    comma();
    std::int64_t offset = number();
    // 1000 passes; 1500 and 65000 fail.
    if (offset < 0 || offset > kLargestOffset || offset % kIdsPerLanguage != 0)
        throw ScriptError(m_lexer.file(), block.line,
                          "a language offset is a multiple of 1000 from 0 to 64000");
    block.offset = static_cast<int>(offset);
    expectBegin();
    // atEnd consumes the closing END or '}'.
    while (!atEnd()) {
        const Token& next = m_lexer.peek();
        const int line = next.line;
        StringEntry entry;
        // The name is read before number() consumes the token; for a numeric id it stays empty.
        entry.name = next.kind == Token::Name ? next.text : "";
        std::int64_t id = number();
        if (id < 0 || id >= kIdsPerLanguage)
            throw ScriptError(m_lexer.file(), line,
                              "string ids are given without the language offset (below 1000)");
        entry.id = static_cast<int>(id);
        // The comma between id and text is optional.
        takeIf(",");
        Token text = m_lexer.take();
        if (text.kind != Token::String)
            throw ScriptError(m_lexer.file(), text.line, "a quoted text was expected");
        entry.text = std::move(text.text);
        auto earlier = std::find_if(block.entries.begin(), block.entries.end(),
                                    [&](const StringEntry& e) { return e.id == entry.id; });
        if (earlier != block.entries.end())
            throw ScriptError(m_lexer.file(), line,
                              (entry.name.empty() ? "id " + std::to_string(entry.id) : entry.name) +
                                  " is given twice in block " + block.language);
        block.entries.push_back(std::move(entry));
    }
    return block;
}

CompiledResource ScriptParser::dialog(int id, int line)
{
    DialogTemplate dialog;
    dialog.x = coordinate();
    comma();
    dialog.y = coordinate();
    comma();
    dialog.cx = coordinate();
    comma();
    dialog.cy = coordinate();
    // This is the style when no STYLE is given. STYLE applies its value to 0 rather than to this
    // default, so the default is dropped entirely.
    dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    for (;;) {
        const Token& next = m_lexer.peek();
        std::string keyword = next.kind == Token::Name ? Upper(next.text) : "";
        if (keyword == "STYLE") {
            m_lexer.take();
            dialog.style = styleExpression().apply(0);
        } else if (keyword == "EXSTYLE") {
            m_lexer.take();
            dialog.exStyle = styleExpression().apply(0);
        } else if (keyword == "CAPTION") {
            m_lexer.take();
            dialog.title = text();
        } else if (keyword == "FONT") {
            m_lexer.take();
            std::int64_t points = number();
            // The range check rejects zero and negative sizes, as well as sizes above 0x7FFF.
            if (points <= 0 || points > 0x7FFF)
                m_lexer.fail("font size out of range");
            dialog.pointSize = static_cast<std::uint16_t>(points);
            comma();
            dialog.faceName = text();
        } else {
            break;
        }
    }
    // The flag is added after the option loop, so a STYLE written after FONT cannot drop it.
    if (dialog.pointSize != 0)
        dialog.style |= DS_SETFONT;
    expectBegin();
    while (!atEnd()) {
        Token keyword = m_lexer.take();
        if (keyword.kind != Token::Name)
            throw ScriptError(m_lexer.file(), keyword.line, "a control statement was expected");
        // The keyword is upper-cased once here, and control compares it exactly.
        dialog.items.push_back(control(Upper(keyword.text)));
        // The control count has to fit in 16 bits.
        if (dialog.items.size() > 0xFFFF)
            m_lexer.fail("too many controls");
    }
    return {ResourceType::Dialog, id, SerializeDialogTemplate(dialog), m_lexer.file(), line};
}

DialogItem ScriptParser::control(const std::string& keyword)
{
    DialogItem item;
    auto rectangle = [&] {
        item.x = coordinate();
        comma();
        item.y = coordinate();
        comma();
        item.cx = coordinate();
        comma();
        item.cy = coordinate();
    };
    auto controlId = [&] {
        std::int64_t id = number();
        // -1 is allowed and stored as 0xFFFF by the cast.
        if (id < -1 || id > 0xFFFF)
            m_lexer.fail("control id out of range");
        item.id = static_cast<std::uint16_t>(id);
    };
    // The optional style and extended style after the rectangle.
    auto tail = [&](std::uint32_t defaults) {
        Style style;
        if (takeIf(","))
            style = styleExpression();
        // apply is called with the defaults whether or not a style was written.
        item.style = style.apply(defaults);
        if (takeIf(","))
            item.exStyle = styleExpression().apply(0);
    };
    auto atom = [](ControlAtom value) {
        return NameOrOrdinal::Ordinal(static_cast<std::uint16_t>(value));
    };
    // Every control form builds its defaults on these child bits.
    const std::uint32_t child = WS_CHILD | WS_VISIBLE;

    // The CONTROL order is text, id, class, style, rectangle and an optional extended style; there
    // the style comes before the rectangle and is required.
    if (keyword == "CONTROL") {
        item.title = textOrOrdinal();
        comma();
        controlId();
        comma();
        Token cls = m_lexer.take();
        if (cls.kind != Token::String)
            throw ScriptError(m_lexer.file(), cls.line, "a class name was expected");
        // Known class names match in any case and become predefined atoms; any other name is kept
        // as UTF-16 text.
        static const std::pair<const char*, ControlAtom> kAtoms[] = {
            {"BUTTON", ControlAtom::Button},       {"EDIT", ControlAtom::Edit},
            {"STATIC", ControlAtom::Static},       {"LISTBOX", ControlAtom::ListBox},
            {"SCROLLBAR", ControlAtom::ScrollBar}, {"COMBOBOX", ControlAtom::ComboBox},
        };
        auto found = std::find_if(std::begin(kAtoms), std::end(kAtoms), [&](const auto& entry) {
            return Upper(cls.text) == entry.first;
        });
        if (found != std::end(kAtoms)) {
            item.windowClass = atom(found->second);
        } else {
            auto name = Utf8ToUtf16(cls.text);
            if (!name || name->empty())
                throw ScriptError(m_lexer.file(), cls.line, "bad class name");
            item.windowClass = NameOrOrdinal::Name(*name);
        }
        comma();
        item.style = styleExpression().apply(child);
        comma();
        rectangle();
        if (takeIf(","))
            item.exStyle = styleExpression().apply(0);
        return item;
    }

    struct Short {
        const char* keyword;
        ControlAtom atom;
        std::uint32_t defaults;
        bool hasText;
    };
    // Statements with hasText false start directly with the control id.
    static const Short kShort[] = {
        {"LTEXT", ControlAtom::Static, WS_GROUP | SS_LEFT, true},
        {"CTEXT", ControlAtom::Static, WS_GROUP | SS_CENTER, true},
        {"RTEXT", ControlAtom::Static, WS_GROUP | SS_RIGHT, true},
        {"PUSHBUTTON", ControlAtom::Button, WS_TABSTOP | BS_PUSHBUTTON, true},
        {"DEFPUSHBUTTON", ControlAtom::Button, WS_TABSTOP | BS_DEFPUSHBUTTON, true},
        {"CHECKBOX", ControlAtom::Button, WS_TABSTOP | BS_CHECKBOX, true},
        {"AUTOCHECKBOX", ControlAtom::Button, WS_TABSTOP | BS_AUTOCHECKBOX, true},
        {"EDITTEXT", ControlAtom::Edit, WS_TABSTOP | WS_BORDER | ES_LEFT, false},
        {"LISTBOX", ControlAtom::ListBox, WS_BORDER | LBS_NOTIFY, false},
        {"COMBOBOX", ControlAtom::ComboBox, WS_TABSTOP, false},
    };
    auto found = std::find_if(std::begin(kShort), std::end(kShort),
                              [&](const Short& entry) { return keyword == entry.keyword; });
    if (found != std::end(kShort)) {
        item.windowClass = atom(found->atom);
        if (found->hasText) {
            item.title = textOrOrdinal();
            comma();
        }
        controlId();
        comma();
        rectangle();
        tail(child | found->defaults);
        return item;
    }

    // ICON's size is optional. Because cx and cy are taken whenever a comma follows y, a style can
    // only be written after a full size, as in ICON 1, IDC_I, 5, 5, 16, 16, SS_CENTERIMAGE.
    if (keyword == "ICON") {
        item.windowClass = atom(ControlAtom::Static);
        item.title = textOrOrdinal();
        comma();
        controlId();
        comma();
        item.x = coordinate();
        comma();
        item.y = coordinate();
        if (takeIf(",")) {
            item.cx = coordinate();
            comma();
            item.cy = coordinate();
        }
        tail(child | SS_ICON);
        return item;
    }
    // fail never returns, so no return is needed after it.
    m_lexer.fail("unknown control statement '" + keyword + "'");
}

CompiledResource ScriptParser::toolbar(int id, int line)
{
    ToolbarResource toolbar;
    toolbar.buttonWidth = coordinate();
    comma();
    toolbar.buttonHeight = coordinate();
    if (toolbar.buttonWidth <= 0 || toolbar.buttonHeight <= 0)
        m_lexer.fail("toolbar buttons need a size");
    expectBegin();
    while (!atEnd()) {
        Token keyword = m_lexer.take();
        std::string upper = keyword.kind == Token::Name ? Upper(keyword.text) : "";
        if (upper == "SEPARATOR") {
            // 0 stands for a separator, which is why BUTTON commands must be above 0.
            toolbar.commands.push_back(0);
        } else if (upper == "BUTTON") {
            std::int64_t command = number();
            if (command <= 0 || command > 0xFFFF)
                m_lexer.fail("toolbar command out of range");
            toolbar.commands.push_back(static_cast<int>(command));
        } else {
            throw ScriptError(m_lexer.file(), keyword.line, "BUTTON or SEPARATOR was expected");
        }
    }
    return {ResourceType::Toolbar, id, SerializeToolbarResource(toolbar), m_lexer.file(), line};
}

CompiledResource ScriptParser::drawn(ResourceType type, int id, int line)
{
    Token keyword = m_lexer.take();
    if (keyword.kind != Token::Name || Upper(keyword.text) != "DRAWN")
        throw ScriptError(m_lexer.file(), keyword.line, "DRAWN \"name\" was expected");
    Token name = m_lexer.take();
    if (name.kind != Token::String)
        throw ScriptError(m_lexer.file(), name.line, "the drawing's name was expected");
    std::vector<std::uint8_t> bytes;
    // Without a draw callback, bytes stays empty and the drawing counts as unknown.
    if (m_context.draw)
        bytes = m_context.draw(type, name.text);
    if (bytes.empty())
        throw ScriptError(m_lexer.file(), name.line, "there is no drawing '" + name.text + "'");
    return {type, id, std::move(bytes), m_lexer.file(), line};
}

CompiledResource ScriptParser::file(ResourceType type, int id, int line)
{
    Token name = m_lexer.take();
    if (name.kind != Token::String)
        throw ScriptError(m_lexer.file(), name.line, "a file name was expected");
    // The file is found next to the script, not in the working directory.
    std::filesystem::path path = std::filesystem::path(m_lexer.file()).parent_path() / name.text;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(m_lexer.file(), name.line, "cannot read " + path.string());
    // The extra parentheses keep this a variable definition rather than a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The path is recorded only when the caller asked for it.
    if (m_context.filesRead)
        m_context.filesRead->push_back(path.string());
    return {type, id, std::move(bytes), m_lexer.file(), line};
}

std::int64_t ScriptParser::number()
{
    // "-5" and "- 5" both give -5, since '-' is a token of its own; "-IDC_A" negates the defined
    // value.
    bool negative = takeIf("-");
    Token token = m_lexer.take();
    std::int64_t value = 0;
    if (token.kind == Token::Number) {
        value = token.number;
    } else if (token.kind == Token::Name && !isKeyword(token.text)) {
        auto defined = std::find_if(m_names.begin(), m_names.end(),
                                    [&](const IdName& n) { return n.name == token.text; });
        if (defined != m_names.end())
            return negative ? -defined->value : defined->value;
        // When no #define matches, the built-in names from NamedValues are tried.
        auto values = NamedValues();
        auto found = std::find_if(values.begin(), values.end(),
                                  [&](const NamedValue& v) { return v.name == token.text; });
        if (found == values.end())
            throw ScriptError(m_lexer.file(), token.line, "unknown name '" + token.text + "'");
        value = found->value;
    } else {
        throw ScriptError(m_lexer.file(), token.line, "a number was expected");
    }
    return negative ? -value : value;
}

std::int16_t ScriptParser::coordinate()
{
    std::int64_t value = number();
    // Coordinates are 16-bit signed, from -32768 to 32767.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        m_lexer.fail("coordinate out of range");
    return static_cast<std::int16_t>(value);
}

ScriptParser::Style ScriptParser::styleExpression()
{
    Style style;
    // NOT covers one value only: "WS_CHILD | NOT WS_VISIBLE" puts WS_CHILD into set and WS_VISIBLE
    // into cleared.
    do {
        const Token& next = m_lexer.peek();
        if (next.kind == Token::Name && Upper(next.text) == "NOT") {
            m_lexer.take();
            style.cleared |= styleValue();
        } else {
            style.set |= styleValue();
        }
    } while (takeIf("|"));
    return style;
}

std::uint32_t ScriptParser::styleValue()
{
    std::int64_t value = number();
    // A negative value is rejected, so -1 cannot be written as a style.
    if (value < 0 || value > 0xFFFFFFFFll)
        m_lexer.fail("style out of range");
    return static_cast<std::uint32_t>(value);
}

std::u16string ScriptParser::text()
{
    Token token = m_lexer.take();
    if (token.kind != Token::String)
        throw ScriptError(m_lexer.file(), token.line, "a quoted text was expected");
    // Variables are expanded before the UTF-8 check, so inserted values are checked too.
    auto converted = Utf8ToUtf16(expandVariables(token.text));
    if (!converted)
        throw ScriptError(m_lexer.file(), token.line, "the text is not valid UTF-8");
    return *converted;
}

NameOrOrdinal ScriptParser::textOrOrdinal()
{
    // A quoted string becomes a name; anything else must be a number or a defined name and becomes
    // an ordinal.
    if (m_lexer.peek().kind == Token::String)
        return NameOrOrdinal::Name(text());
    std::int64_t ordinal = number();
    if (ordinal < 0 || ordinal > 0xFFFF)
        m_lexer.fail("resource id out of range");
    return NameOrOrdinal::Ordinal(static_cast<std::uint16_t>(ordinal));
}

std::string ScriptParser::expandVariables(const std::string& text)
{
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // Each pair of '@' is replaced by its variable's value, e.g. "About @APP@" with APP set to
        // "Quellor" gives "About Quellor". A lone last '@' is kept as text, and inserted values
        // are not scanned again.
        std::size_t open = text.find('@', pos);
        std::size_t close = open == std::string::npos ? open : text.find('@', open + 1);
        if (close == std::string::npos) {
            out += text.substr(pos);
            return out;
        }
        std::string name = text.substr(open + 1, close - open - 1);
        auto found = m_context.variables.find(name);
        if (found == m_context.variables.end())
            m_lexer.fail("unknown variable @" + name + "@");
        out += text.substr(pos, open - pos) + found->second;
        pos = close + 1;
    }
}

void ScriptParser::comma()
{
    if (!takeIf(","))
        m_lexer.fail("',' was expected");
}

bool ScriptParser::takeIf(const std::string& punctOrKeyword)
{
    const Token& next = m_lexer.peek();
    // Keywords are compared in upper case, so callers pass them in capitals; "end" matches "END".
    bool match = (next.kind == Token::Punct && next.text == punctOrKeyword) ||
                 (next.kind == Token::Name && Upper(next.text) == punctOrKeyword);
    if (match)
        m_lexer.take();
    return match;
}

void ScriptParser::expectBegin()
{
    // BEGIN and '{' are interchangeable, and atEnd accepts either closer whichever opener was
    // used.
    if (!takeIf("BEGIN") && !takeIf("{"))
        m_lexer.fail("BEGIN was expected");
}

bool ScriptParser::atEnd()
{
    if (takeIf("END") || takeIf("}"))
        return true;
    // Running out of tokens throws here, since every block loop stops only at a closer.
    if (m_lexer.peek().kind == Token::End)
        m_lexer.fail("END is missing");
    return false;
}

} // namespace quellor::rc
