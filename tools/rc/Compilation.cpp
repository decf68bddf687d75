/*
 * Gathers the results of several compiled scripts into one run and checks them across scripts. add
 * merges each script's resources and id names at once, and rejects a type and id pair defined
 * twice or a name given two different numbers. It only collects the string blocks. stringTable
 * later checks every block against the first one added and flattens them into rows. Which block
 * counts as the base language therefore depends on the order of the add calls.
 */
#include "tools/rc/Compilation.h"

#include "tools/rc/ScriptLexer.h"

#include <algorithm>
#include <set>

namespace quellor::rc {

namespace {

// The ids of `block` that `other` lacks, by the names `block` gives them.
std::string IdsMissingFrom(const StringBlock& block, const StringBlock& other)
{
    // Each entry of block is looked up by a linear search of other. The result joins the missing
    // ones with ", ", by name where the script gave one and by number otherwise, e.g. "IDS_OK, 7".
    std::string list;
    for (const StringEntry& entry : block.entries) {
        bool found = std::any_of(other.entries.begin(), other.entries.end(),
                                 [&](const StringEntry& e) { return e.id == entry.id; });
        if (found)
            continue;
        // The separator goes only between entries, so an empty result means nothing is missing.
        list += list.empty() ? "" : ", ";
        list += entry.name.empty() ? std::to_string(entry.id) : entry.name;
    }
    return list;
}

} // namespace

void Compilation::add(CompiledScript script)
{
    for (CompiledResource& resource : script.resources) {
        // This checks against everything added so far, including earlier resources of the same
        // script. The same id under two different types is allowed.
        bool twice = std::any_of(m_resources.begin(), m_resources.end(), [&](const auto& r) {
            return r.type == resource.type && r.id == resource.id;
        });
        if (twice)
            throw ScriptError(resource.file, resource.line,
                              "resource " + std::to_string(resource.id) +
                                  " of this type is defined twice");
        m_resources.push_back(std::move(resource));
    }
    for (IdName& name : script.names) {
        auto earlier = std::find_if(m_names.begin(), m_names.end(),
                                    [&](const IdName& n) { return n.name == name.name; });
        // A name repeated with the same value is kept once, at its first place, which gives
        // names() its order of first definition.
        if (earlier == m_names.end()) {
            m_names.push_back(std::move(name));
        } else if (earlier->value != name.value) {
            throw ScriptError(name.file, name.line,
                              name.name + " is " + std::to_string(name.value) + " here but " +
                                  std::to_string(earlier->value) + " in " + earlier->file + ":" +
                                  std::to_string(earlier->line));
        }
    }
    // Blocks are only collected here, because their checks need every block of the run.
    for (StringBlock& block : script.stringBlocks)
        m_blocks.push_back(std::move(block));
}

std::vector<StringTableRow> Compilation::stringTable() const
{
    std::vector<StringTableRow> rows;
    // A run without string blocks gives an empty table and no error; hasStringTable lets callers
    // tell the two apart.
    if (m_blocks.empty())
        return rows;
    const StringBlock& base = m_blocks.front();
    if (base.offset != 0)
        throw ScriptError(base.file, base.line,
                          "the first block is the base language, at offset 0");
    if (base.entries.empty())
        throw ScriptError(base.file, base.line, "block " + base.language + " holds no text");
    // A named string id without its text would show an empty label in every language.
    for (const IdName& name : m_names) {
        // The name's value is compared with the entry id without any offset, so an IDS_ name
        // defined as 5 is matched by entry 5 of the base block.
        bool text = std::any_of(base.entries.begin(), base.entries.end(),
                                [&](const StringEntry& e) { return e.id == name.value; });
        if (name.name.compare(0, 4, "IDS_") == 0 && !text)
            throw ScriptError(name.file, name.line,
                              name.name + " has no text in block " + base.language);
    }
    std::set<int> offsets;
    for (const StringBlock& block : m_blocks) {
        // insert's second is false when the offset was already seen.
        if (!offsets.insert(block.offset).second)
            throw ScriptError(block.file, block.line,
                              "offset " + std::to_string(block.offset) +
                                  " is used by another block");
        // Checking both directions makes every block hold exactly the base ids. The base block
        // compared with itself passes both checks.
        if (std::string missing = IdsMissingFrom(base, block); !missing.empty())
            throw ScriptError(block.file, block.line,
                              "block " + block.language + " misses " + missing);
        if (std::string extra = IdsMissingFrom(block, base); !extra.empty())
            throw ScriptError(block.file, block.line,
                              "block " + block.language + " has ids that " + base.language +
                                  " lacks: " + extra);
        // The final id is offset plus entry id, e.g. entry 5 in the block at offset 1000 becomes
        // 1005.
        for (const StringEntry& entry : block.entries)
            rows.push_back({block.offset + entry.id, entry.text});
    }
    // Sorting by final id makes the order independent of block order. Ids below 1000 and distinct
    // offsets that are multiples of 1000 keep the final ids distinct.
    std::sort(rows.begin(), rows.end(),
              [](const StringTableRow& a, const StringTableRow& b) { return a.id < b.id; });
    return rows;
}

} // namespace quellor::rc
