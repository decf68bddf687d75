#include "tools/rc/SourceWriter.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace quellor::rc {

namespace {

const char* TypeName(ResourceType type)
{
    switch (type) {
    case ResourceType::Dialog:
        return "ResourceType::Dialog";
    case ResourceType::Bitmap:
        return "ResourceType::Bitmap";
    case ResourceType::Icon:
        return "ResourceType::Icon";
    case ResourceType::Toolbar:
        return "ResourceType::Toolbar";
    case ResourceType::Wave:
        return "ResourceType::Wave";
    case ResourceType::Data:
        return "ResourceType::Data";
    }
    return "";
}

// A C++ string literal of UTF-8 bytes: printable ASCII as it is, every other byte as a
// three-digit octal escape, which never swallows a digit that follows.
std::string Literal(const std::string& text)
{
    std::ostringstream out;
    out << '"';
    for (unsigned char byte : text) {
        if (byte == '"' || byte == '\\')
            out << '\\' << byte;
        else if (byte >= 0x20 && byte < 0x7F)
            out << byte;
        else
            out << '\\' << std::oct << std::setw(3) << std::setfill('0') << int(byte) << std::dec;
    }
    out << '"';
    return out.str();
}

} // namespace

std::string ResourceTableSource(const std::vector<CompiledResource>& resources)
{
    std::ostringstream out;
    out << "// Written by quellor_rc from the resource scripts. Do not edit.\n\n"
        << "#include \"resources/format/ResourceSet.h\"\n\nnamespace quellor {\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out << "const std::uint8_t kData" << i << "[] = {";
        const auto& bytes = resources[i].bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            out << (b % 16 == 0 ? "\n    " : " ") << static_cast<int>(bytes[b]) << ",";
        }
        out << "\n};\n\n";
    }
    out << "} // namespace\n\nextern const ResourceEntry kBuiltInResources[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out << "    {" << TypeName(resources[i].type) << ", " << resources[i].id << ", kData" << i
            << ", sizeof kData" << i << "},\n";
    }
    out << "};\n\nextern const std::size_t kBuiltInResourceCount = " << resources.size()
        << ";\n\n} // namespace quellor\n";
    return out.str();
}

std::string StringTableSource(const std::vector<StringTableRow>& rows)
{
    std::ostringstream out;
    out << "// Written by quellor_rc from the string table script. Do not edit.\n\n"
        << "#include \"resources/format/StringTable.h\"\n\nnamespace quellor {\n\nnamespace {\n\n"
        << "constexpr StringTableEntry kEntries[] = {\n";
    for (const StringTableRow& row : rows)
        out << "    {" << row.id << ", " << Literal(row.text) << "},\n";
    out << "};\n\n} // namespace\n\nstd::span<const StringTableEntry> StringTableEntries()\n{\n"
        << "    return kEntries;\n}\n\n} // namespace quellor\n";
    return out.str();
}

std::string IdHeaderSource(const std::vector<IdName>& names)
{
    std::size_t width = 0;
    for (const IdName& name : names)
        width = std::max(width, name.name.size());
    std::ostringstream out;
    out << "// Written by quellor_rc from the #define lines of the resource scripts. Do not "
           "edit.\n\n#pragma once\n\nnamespace quellor {\n";
    std::string group;
    for (const IdName& name : names) {
        std::string script = std::filesystem::path(name.file).filename().string();
        if (script != group) {
            out << "\n// " << script << "\n";
            group = script;
        }
        std::ostringstream line;
        line << "inline constexpr int " << std::left << std::setw(static_cast<int>(width))
             << name.name << " = " << name.value << ";";
        std::string text = line.str();
        if (!name.comment.empty()) {
            // The comments start in one column: after the longest name and a five-digit value.
            text.resize(std::max(text.size(), width + 30), ' ');
            text += " // " + name.comment;
        }
        out << text << "\n";
    }
    out << "\n} // namespace quellor\n";
    return out.str();
}

} // namespace quellor::rc
