/*
 * Formats sizes for the picker's Size column and orders file records by a signed sort code. The
 * code's magnitude picks the column and its sign the direction; NextSortCode produces the codes
 * that CompareFiles consumes.
 */
#include "editor/FileOrder.h"

#include <cstdlib>
#include <limits>

namespace quellor {

std::string SizeText(std::uint64_t size)
{
    constexpr std::uint64_t kilo = 1024, mega = 1024 * 1024;
    if (size > mega)
        return std::to_string(size / mega) + "M";
    if (size > kilo)
        return std::to_string(size / kilo) + "K";
    return std::to_string(size);
}

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares byte by byte after ASCII lowercasing, as unsigned values. When one name is a prefix of
// the other, the shorter goes first.
int CompareNames(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class T> int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareFiles(const FileRecord& a, const FileRecord& b, int sortCode)
{
    int order = 0;
    switch (std::abs(sortCode)) {
    case kSortByName:
        order = CompareNames(a.name, b.name);
        break;
    case kSortBySize:
        // Whole sizes: files of 4 GiB and more keep their place.
        order = Compare(a.size, b.size);
        break;
    case kSortByDate:
        // A record without a known time counts as the earliest possible time, so it sorts first
        // ascending and last descending.
        order = Compare(a.lastWriteKnown ? a.lastWrite : std::numeric_limits<std::int64_t>::min(),
                        b.lastWriteKnown ? b.lastWrite : std::numeric_limits<std::int64_t>::min());
        break;
    // An unknown code orders every pair as equal.
    default:
        break;
    }
    return sortCode < 0 ? -order : order;
}

int NextSortCode(int sortCode, int column)
{
    // Column 0 under code 1 gives -1; under -1 or any other code it gives 1.
    return sortCode == column + 1 ? -(column + 1) : column + 1;
}

} // namespace quellor
