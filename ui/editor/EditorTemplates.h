#pragma once

#include "ui/framework/ScreenShape.h"

namespace quellor {

// The alarm editor's templates: portrait, landscape and square; it is created from the portrait
// one.
inline constexpr ShapeTemplates kEditorTemplates{130, 131, 207, 130};

} // namespace quellor
