#pragma once

#include "resources/format/DialogTemplate.h"
#include "resources/format/ResourceSet.h"
#include "tools/rc/ScriptLexer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quellor::rc {

struct CompiledResource {
    ResourceType type;
    int id;
    std::vector<std::uint8_t> bytes;
    std::string origin; // "file:line", for messages about duplicates
};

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
//   id DIALOG x, y, cx, cy   STYLE ..  CAPTION ".."  FONT points, "face"  BEGIN controls END
//   id BITMAP DRAWN "name"        id ICON DRAWN "name"
//   id TOOLBAR width, height  BEGIN BUTTON command ... SEPARATOR ... END
//   id WAVE "file"                id RCDATA "file"      (paths relative to the script)
//
// Controls: CONTROL, LTEXT, CTEXT, RTEXT, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX,
// EDITTEXT, LISTBOX, COMBOBOX and ICON, with the platform's default styles; a style written
// after the rectangle is added to them, and NOT removes bits.
class ScriptParser {
public:
    ScriptParser(ScriptLexer& lexer, const ScriptContext& context);

    std::vector<CompiledResource> parse();

private:
    struct Style {
        std::uint32_t set = 0;
        std::uint32_t cleared = 0;
        std::uint32_t apply(std::uint32_t defaults) const { return (defaults | set) & ~cleared; }
    };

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
};

} // namespace quellor::rc
