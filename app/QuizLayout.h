#pragma once

namespace quellor {

class CDialog;
struct ShapeTemplates;

// The size handling of the arithmetic quiz, a popup that sizes itself. On every size change it
// centres itself on the screen with its current size. When the screen's shape differs from the
// one it last laid out for, it lays itself out from the shape's template and then takes the quiz
// size for the shape (QuizWindowSize), keeping its top-left corner; that resize is a size change
// of its own, which centres it again with the new size. True when it laid itself out; the quiz
// then sets its problem's font and text again.
bool QuizWindowOnSize(CDialog& window, const ShapeTemplates& templates);

} // namespace quellor
