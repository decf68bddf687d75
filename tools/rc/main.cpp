// The resource compiler: reads resource scripts and writes one C++ source that holds what they
// define (the resources as bytes with the table that BuiltInResources() searches, or the string
// table that StringTableEntries() returns), and a header with the names of their ids.
//
//   quellor_rc --output FILE.cpp [--header FILE.h] [--depfile FILE.d] [--define NAME=VALUE]...
//              SCRIPT.rc...
//
// It stops at the first error with "file:line: message" and exit code 1, writing nothing.

#include "tools/rc/Art.h"
#include "tools/rc/Compilation.h"
#include "tools/rc/ScriptParser.h"
#include "tools/rc/SourceWriter.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

using namespace quellor;
using namespace quellor::rc;

namespace {

constexpr const char* kUsage = "usage: quellor_rc --output FILE.cpp [--header FILE.h] "
                               "[--depfile FILE.d] [--define NAME=VALUE]... SCRIPT.rc...\n";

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
    std::string output, header, depfile;
    std::vector<std::string> scripts;
    ScriptContext context;
    std::vector<std::string> filesRead;
    context.filesRead = &filesRead;
    context.draw = DrawArt;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--output" || arg == "--header" || arg == "--depfile" || arg == "--define") &&
            i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--output") {
                output = value;
            } else if (arg == "--header") {
                header = value;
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
            std::cerr << "quellor_rc: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (output.empty() || scripts.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    std::string source;
    Compilation compilation;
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
            compilation.add(ScriptParser(lexer, context).parse());
        }
        // A run of string tables alone makes the string table's source only, so that it can be
        // a library of its own.
        if (!compilation.resources().empty() || !compilation.hasStringTable())
            source += ResourceTableSource(compilation.resources());
        if (compilation.hasStringTable())
            source += StringTableSource(compilation.stringTable());
    } catch (const ScriptError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }

    if (!WriteIfChanged(output, source)) {
        std::cerr << "quellor_rc: cannot write " << output << "\n";
        return 1;
    }
    if (!header.empty() && !WriteIfChanged(header, IdHeaderSource(compilation.names()))) {
        std::cerr << "quellor_rc: cannot write " << header << "\n";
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
