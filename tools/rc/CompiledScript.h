#pragma once

#include "resources/format/ResourceSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quellor::rc {

struct CompiledResource {
    ResourceType type;
    int id;
    std::vector<std::uint8_t> bytes;
    std::string file; // where the resource is written, for messages about duplicates
    int line;
};

// A number given a name with "#define NAME number". The names go into the header that the
// program's code includes, so that it says IDC_CLOCK where the script says 1021.
struct IdName {
    std::string name;
    int value;
    std::string comment; // the comment on the #define's line, carried into the header
    std::string file;
    int line;
};

// One text of a string table block, its id given without the language offset.
struct StringEntry {
    int id;
    std::string name; // the id's name where the script used one, for messages
    std::string text; // UTF-8
};

// One language's block of the string table ("STRINGTABLE LANGUAGE "deutsch", 1000").
struct StringBlock {
    std::string language;
    int offset;
    std::string file;
    int line;
    std::vector<StringEntry> entries;
};

// What one script holds, in the order it is written.
struct CompiledScript {
    std::vector<CompiledResource> resources;
    std::vector<StringBlock> stringBlocks;
    std::vector<IdName> names;
};

} // namespace quellor::rc
