#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/ScreenShape.h"

namespace quellor {

// The ringing window's templates: portrait, landscape and square; it is created from the
// portrait one.
inline constexpr ShapeTemplates kRingingWindowTemplates{IDD_RINGING_PORTRAIT, IDD_RINGING_LANDSCAPE,
                                                        IDD_RINGING_SQUARE, IDD_RINGING_PORTRAIT};

} // namespace quellor
