#pragma once

#include "ui/framework/ScreenShape.h"

namespace quellor {

// The main window's templates: portrait, landscape and square; it is created from the portrait
// one.
inline constexpr ShapeTemplates kMainWindowTemplates{102, 103, 209, 102};

} // namespace quellor
