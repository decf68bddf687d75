/*
 * Sizes the quiz popup for the screen's shape and centres it, laying it out again only when the
 * shape changes.
 */
#include "ui/ringing/QuizLayout.h"

#include "ui/framework/Dialog.h"
#include "ui/framework/Relayout.h"

#include <cmath>

namespace quellor {

QSize QuizWindowSize(ScreenShape shape, double scale)
{
    QSize base;
    switch (shape) {
    case ScreenShape::Portrait:
        base = {188, 265};
        break;
    case ScreenShape::Landscape:
        base = {276, 156};
        break;
    case ScreenShape::Square:
        base = {225, 195};
        break;
    case ScreenShape::None:
        // No shape gives an empty size.
        return {};
    }
    // lround rounds halves away from zero: at scale 1.5, 265 becomes 397.5 and then 398.
    return {static_cast<int>(std::lround(base.width() * scale)),
            static_cast<int>(std::lround(base.height() * scale))};
}

bool QuizWindowOnSize(CDialog& window, const ShapeTemplates& templates)
{
    // Centring comes before the shape check, so every size change centres the window, including
    // the one that SetWindowSize below causes.
    window.CenterOnScreen();
    ScreenShape shape = window.GetScreenShape();
    if (shape == window.layoutShape())
        return false;
    window.setLayoutShape(shape);
    RelayoutFromTemplate(window, templates.TemplateFor(shape));
    window.SetWindowSize(QuizWindowSize(shape, window.dialogScale()));
    return true;
}

} // namespace quellor
