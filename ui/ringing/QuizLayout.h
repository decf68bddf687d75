#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/ScreenShape.h"

#include <QSize>

namespace quellor {

class CDialog;

// The quiz window's templates: portrait, landscape and square; it is created from the landscape
// one.
inline constexpr ShapeTemplates kQuizTemplates{IDD_QUIZ_PORTRAIT, IDD_QUIZ_LANDSCAPE,
                                               IDD_QUIZ_SQUARE, IDD_QUIZ_LANDSCAPE};

// The quiz window's size: 188 x 265 pixels on a portrait screen, 276 x 156 on a landscape one,
// 225 x 195 on a square one, grown with the dialog scale (376 x 530 on 480 x 640).
QSize QuizWindowSize(ScreenShape shape, double scale);

// The size handling of the arithmetic quiz, a popup that sizes itself. On every size change it
// centres itself on the screen with its current size. When the screen's shape differs from the
// one it last laid out for, it lays itself out from the shape's template and then takes the quiz
// size for the shape (QuizWindowSize), keeping its top-left corner; that resize is a size change
// of its own, which centres it again with the new size. True when it laid itself out; the quiz
// then sets its problem's font and text again.
bool QuizWindowOnSize(CDialog& window, const ShapeTemplates& templates);

} // namespace quellor
