#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/ScreenShape.h"

namespace quellor {

// The main window's templates: portrait, landscape and square; it is created from the portrait
// one.
inline constexpr ShapeTemplates kMainWindowTemplates{IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE,
                                                     IDD_MAIN_SQUARE, IDD_MAIN_PORTRAIT};

} // namespace quellor
