#pragma once

#include "core/RegistryLayout.h"
#include "platform/api/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quellor {

// Registry files in the text format of regedit: the program's settings and alarms exported as
// a file, and such a file read back in. Only the program's own keys take part:
// HKEY_CURRENT_USER\Software\Brackwell\Quellor and everything below it.

// Why a file cannot be imported. `line` is 1-based; 0 means the file as a whole (its encoding,
// an empty file, or a failure of the settings store that belongs to no line). `message` is a
// sentence for the user without the line number, which the caller shows beside it.
struct RegFileError {
    int line = 0;
    std::string message;
    bool operator==(const RegFileError&) const = default;
};

// One change a file asks for. Keys are relative to kProgramHive and always start with
// kRootKey in that spelling, whatever case the file used for it.
struct RegFileOperation {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    int line = 0; // where the key or value line begins
    std::string key;
    std::string name;    // SetValue and DeleteValue; empty for the default value
    RegistryValue value; // SetValue
    bool operator==(const RegFileOperation&) const = default;
};

// The file's bytes: "Windows Registry Editor Version 5.00" text in UTF-16LE behind the byte
// order mark FF FE, with CRLF line ends. Keys are written depth-first in the registry's
// enumeration order, values in the registry's order. Text that cannot stand on one quoted line
// (line breaks and other control characters) is written as hex(1) data. A key or value whose
// name holds a line break cannot be written in this format at all and is left out, a key with
// everything below it. Without the root key the file holds only its header. The walk reads one
// consistent state of the store; when the store cannot be read, or holds a key that the file
// could not carry, the result is the error instead of a file that lacks it.
std::variant<std::string, RegFileError> ExportRegistryFile(IRegistry& registry);

// Reads a whole file into the changes it asks for, in file order, or the first error in it.
// Accepts UTF-16LE with its byte order mark, UTF-8 with or without one, and, when the bytes are
// not UTF-8, Windows-1252 as old REGEDIT4 files were written.
std::variant<std::vector<RegFileOperation>, RegFileError> ParseRegistryFile(std::string_view bytes);

// Applies the changes inside one registry transaction: all of them, or none when any fails.
std::optional<RegFileError>
ApplyRegistryOperations(IRegistry& registry, const std::vector<RegFileOperation>& operations);

// Parses and applies a file. Nothing is written unless the whole file is valid and every change
// succeeds. Returns the first error, or nothing on success.
std::optional<RegFileError> ImportRegistryFile(IRegistry& registry, std::string_view bytes);

} // namespace quellor
