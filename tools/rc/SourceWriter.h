#pragma once

#include "tools/rc/Compilation.h"

#include <string>
#include <vector>

namespace quellor::rc {

// The texts the compiler writes. Each is the same for the same input, so that an unchanged
// result rebuilds nothing.

// The resources as bytes, with the table that BuiltInResources() searches.
std::string ResourceTableSource(const std::vector<CompiledResource>& resources);

// The string table that StringTableEntries() returns.
std::string StringTableSource(const std::vector<StringTableRow>& rows);

// The header of id names: one constant per name, grouped by the script that defines it first.
std::string IdHeaderSource(const std::vector<IdName>& names);

} // namespace quellor::rc
