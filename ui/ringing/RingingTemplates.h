#pragma once

#include "ui/framework/ScreenShape.h"

namespace quellor {

// The ringing window's templates: portrait, landscape and square; it is created from the
// portrait one.
inline constexpr ShapeTemplates kRingingWindowTemplates{129, 132, 208, 129};

} // namespace quellor
