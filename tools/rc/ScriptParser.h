#pragma once

#include "resources/format/DialogTemplate.h"
#include "tools/rc/CompiledScript.h"
#include "tools/rc/ScriptLexer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quellor::rc {

// What a script may refer to outside itself.
struct ScriptContext {
    // Values for @NAME@ in strings (for example the version).
    std::map<std::string, std::string> variables;
    // Draws the named picture: a PNG for a bitmap, an icon group for an icon. Empty when there
    // is no drawing of that name.
    std::function<std::vector<std::uint8_t>(ResourceType, const std::string&)> draw;
    // Files the script read, for the build's dependency list.
    std::vector<std::string>* filesRead = nullptr;
};

// Compiles one resource script, a subset of the platform's resource script language:
//
//   #define NAME number           a name for an id, usable below it in the same script
//   id DIALOG x, y, cx, cy   STYLE ..  CAPTION ".."  FONT points, "face"  BEGIN controls END
//   id BITMAP DRAWN "name"        id ICON DRAWN "name"
//   id TOOLBAR width, height  BEGIN BUTTON command ... SEPARATOR ... END
//   id WAVE "file"                id RCDATA "file"      (paths relative to the script)
//   STRINGTABLE LANGUAGE "name", offset  BEGIN id "text" ... END
//
// Controls: CONTROL, LTEXT, CTEXT, RTEXT, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX,
// EDITTEXT, LISTBOX, COMBOBOX and ICON, with the platform's default styles; a style written
// after the rectangle is added to them, and NOT removes bits.
//
// Id names are capitals starting with ID (IDD_ dialog templates, IDC_ controls, IDS_ strings,
// IDB_ bitmaps, IDI_ icons, IDR_ other resources, ID_ commands), so that the header written from
// them cannot clash with anything else in C++. A string table block gives its ids without the
// language offset (below 1000); the offset, a multiple of 1000, is added when the table is
// built.
class ScriptParser {
public:
    ScriptParser(ScriptLexer& lexer, const ScriptContext& context);

    CompiledScript parse();

private:
    struct Style {
        std::uint32_t set = 0;
        std::uint32_t cleared = 0;
        std::uint32_t apply(std::uint32_t defaults) const { return (defaults | set) & ~cleared; }
    };

    void define();
    StringBlock stringTable();
    CompiledResource dialog(int id, int line);
    DialogItem control(const std::string& keyword);
    CompiledResource toolbar(int id, int line);
    CompiledResource drawn(ResourceType type, int id, int line);
    CompiledResource file(ResourceType type, int id, int line);

    std::int64_t number();
    std::int16_t coordinate();
    Style styleExpression();
    std::uint32_t styleValue();
    std::u16string text();
    NameOrOrdinal textOrOrdinal();
    std::string expandVariables(const std::string& text);
    void comma();
    bool takeIf(const std::string& punctOrKeyword);
    void expectBegin();
    bool atEnd();
    bool isKeyword(const std::string& name) const;

    ScriptLexer& m_lexer;
    const ScriptContext& m_context;
    std::vector<IdName> m_names;
};

} // namespace quellor::rc
