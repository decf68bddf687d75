/*
 * Recentres the quiz window on each size change and lays it out again only when the screen's shape
 * differs from the one it last laid out for.
 */
#include "app/QuizLayout.h"

#include "app/Dialog.h"
#include "app/Relayout.h"

namespace quellor {

bool QuizWindowOnSize(CDialog& window, const ShapeTemplates& templates)
{
    window.CenterOnScreen();
    ScreenShape shape = window.GetScreenShape();
    if (shape == window.layoutShape())
        return false;
    // Stored before the resize, so the size change that SetWindowSize causes finds the shape equal
    // and only recentres.
    window.setLayoutShape(shape);
    RelayoutFromTemplate(window, templates.TemplateFor(shape));
    window.SetWindowSize(QuizWindowSize(shape, window.dialogScale()));
    return true;
}

} // namespace quellor
