#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/ScreenShape.h"

namespace quellor {

// The alarm editor's templates: portrait, landscape and square; it is created from the portrait
// one.
inline constexpr ShapeTemplates kEditorTemplates{IDD_EDITOR_PORTRAIT, IDD_EDITOR_LANDSCAPE,
                                                 IDD_EDITOR_SQUARE, IDD_EDITOR_PORTRAIT};

} // namespace quellor
