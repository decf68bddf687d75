#pragma once

#include "tools/rc/CompiledScript.h"

#include <string>
#include <vector>

namespace quellor::rc {

// One text of the compiled string table, its id with the language offset.
struct StringTableRow {
    int id;
    std::string text;
};

// What one run of the compiler reads, put together and checked across its scripts. Each
// method that checks throws ScriptError, naming the file and line of what is wrong.
class Compilation {
public:
    // Takes one script's result: every resource type and id is defined once in the whole run,
    // and a name that several scripts define means the same number in each.
    void add(CompiledScript script);

    const std::vector<CompiledResource>& resources() const { return m_resources; }
    // Every id name once, in the order the scripts define them.
    const std::vector<IdName>& names() const { return m_names; }
    bool hasStringTable() const { return !m_blocks.empty(); }

    // The string table, sorted by id. The first block is the base language at offset 0 and holds
    // a text for every IDS_ name, no two blocks share an offset, and every other block holds
    // exactly the ids of the first, so that no language shows an empty text where another has
    // one.
    std::vector<StringTableRow> stringTable() const;

private:
    std::vector<CompiledResource> m_resources;
    std::vector<IdName> m_names;
    std::vector<StringBlock> m_blocks;
};

} // namespace quellor::rc
