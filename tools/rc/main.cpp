// The resource compiler: reads the resource scripts and writes one C++ source that holds every
// resource as bytes, with the table that BuiltInResources() searches.
//
//   quellor_rc --output FILE.cpp [--depfile FILE.d] [--define NAME=VALUE]... SCRIPT.rc...

#include "tools/rc/Art.h"
#include "tools/rc/ScriptParser.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

using namespace quellor;
using namespace quellor::rc;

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

std::string Source(const std::vector<CompiledResource>& resources)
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

// Writes the file only when its text changes, so that an unchanged result does not rebuild.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, depfile;
    std::vector<std::string> scripts;
    ScriptContext context;
    std::vector<std::string> filesRead;
    context.filesRead = &filesRead;
    context.draw = DrawArt;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--output" || arg == "--depfile" || arg == "--define") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--output") {
                output = value;
            } else if (arg == "--depfile") {
                depfile = value;
            } else {
                auto eq = value.find('=');
                if (eq == std::string::npos) {
                    std::cerr << "quellor_rc: --define needs NAME=VALUE\n";
                    return 2;
                }
                context.variables[value.substr(0, eq)] = value.substr(eq + 1);
            }
        } else if (!arg.empty() && arg[0] != '-') {
            scripts.push_back(arg);
        } else {
            std::cerr << "quellor_rc: unknown argument " << arg << "\n"
                      << "usage: quellor_rc --output FILE.cpp [--depfile FILE.d] "
                         "[--define NAME=VALUE]... SCRIPT.rc...\n";
            return 2;
        }
    }
    if (output.empty() || scripts.empty()) {
        std::cerr << "usage: quellor_rc --output FILE.cpp [--depfile FILE.d] "
                     "[--define NAME=VALUE]... SCRIPT.rc...\n";
        return 2;
    }

    std::vector<CompiledResource> all;
    std::set<std::pair<ResourceType, int>> seen;
    try {
        for (const std::string& script : scripts) {
            std::ifstream in(script, std::ios::binary);
            if (!in) {
                std::cerr << "quellor_rc: cannot read " << script << "\n";
                return 1;
            }
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            filesRead.push_back(script);
            ScriptLexer lexer(script, text);
            for (CompiledResource& resource : ScriptParser(lexer, context).parse()) {
                if (!seen.insert({resource.type, resource.id}).second) {
                    std::cerr << resource.origin << ": resource " << resource.id
                              << " of this type is defined twice\n";
                    return 1;
                }
                all.push_back(std::move(resource));
            }
        }
    } catch (const ScriptError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }

    if (!WriteIfChanged(output, Source(all))) {
        std::cerr << "quellor_rc: cannot write " << output << "\n";
        return 1;
    }
    if (!depfile.empty()) {
        std::ostringstream deps;
        deps << output << ":";
        for (const std::string& file : filesRead)
            deps << " \\\n  " << file;
        deps << "\n";
        if (!WriteIfChanged(depfile, deps.str())) {
            std::cerr << "quellor_rc: cannot write " << depfile << "\n";
            return 1;
        }
    }
    return 0;
}
