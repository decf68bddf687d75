#pragma once

#include "editor/FolderListing.h"

#include <cstdint>
#include <string>

namespace quellor {

// How the sound file picker writes and orders its files.

// The Size column: bytes up to 1024, whole kilobytes above that, whole megabytes above one
// megabyte, with no space before the letter. 1024 gives 1024, 1025 gives 1K, 1048576 gives
// 1024K and one byte more gives 1M.
std::string SizeText(std::uint64_t size);

// Sort codes: +1/-1 by name ascending/descending (ignoring case), +2/-2 by size, +3/-3 by the
// time of the last change (older first when ascending).
inline constexpr int kSortByName = 1;
inline constexpr int kSortBySize = 2;
inline constexpr int kSortByDate = 3;

// Below, equal or above 0 as `a` goes before, with or after `b` under the sort code.
int CompareFiles(const FileRecord& a, const FileRecord& b, int sortCode);

// The sort code after a click on the header of column 0, 1 or 2: the first click on a column
// sorts ascending, the next descending, the next ascending again.
int NextSortCode(int sortCode, int column);

} // namespace quellor
