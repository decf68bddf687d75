#pragma once

#include <QString>

#include <string_view>

namespace quellor {

// A time picture of the platform's syntax (h:mm:ss tt, HH:mm:ss, ...) as a display format for
// Qt's time editors: h, hh, H, HH, m, mm, s and ss stand as they are, t and tt become Qt's AM/PM
// field, text between single quotes stays literal, and every other letter is quoted so that Qt
// does not read it as a field of its own (d, M, y, z, ...).
QString QtTimeDisplayFormat(std::string_view picture);

} // namespace quellor
