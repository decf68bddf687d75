#pragma once

#include "core/TimeArithmetic.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quellor {

// Turns a time picture of the platform's syntax (HH:mm:ss, h:mm:ss tt, ...) into a format for
// FormatRuntimeTime: hh becomes %I, h %#I, HH %H, H %#H, mm %M, m %#M, ss %S, s %#S, and tt or
// t %p; a longer run is read as pairs from the left (hhh is %I%#I). "h:mm:ss tt" becomes
// "%#I:%M:%S %p". Text between single quotes is copied as it stands without its quotes, and a
// "%" anywhere is written "%%", so that literal text never turns into a conversion.
std::string ConvertTimePicture(std::string_view picture);

// Formats a time of day like the platform runtime library's wide-character time formatting,
// for every conversion that ConvertTimePicture produces: %H, %I, %M, %S and %p, where a "#"
// after the "%" drops the leading zero (%#I is 7, %I is 07), and %% for a percent sign. %p
// writes `am` for hours 0 to 11 and `pm` from 12 on. As the runtime library does, it fails
// (nothing) for any other conversion, for fields out of range and when the text and its
// terminating NUL need more than `bufferSize` UTF-16 code units.
std::optional<std::string> FormatRuntimeTime(std::string_view format, const LocalTime& time,
                                             std::string_view am, std::string_view pm,
                                             std::size_t bufferSize);

} // namespace quellor
