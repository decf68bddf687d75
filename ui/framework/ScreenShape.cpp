/*
 * Classifies the screen and derives the dialog scale from its size. The shape picks a window's
 * template and its orientation code. A screen whose two sides are both above 600 pixels takes the
 * desktop font's scale, and a smaller one is filled from the handheld reference sizes.
 */
#include "ui/framework/ScreenShape.h"

#include "platform/api/Screen.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quellor {

ScreenShape GetScreenShape(int width, int height)
{
    if (width < height)
        return ScreenShape::Portrait;
    if (width > height)
        return ScreenShape::Landscape;
    return ScreenShape::Square;
}

ScreenShape GetScreenShape(const IScreen& screen)
{
    return GetScreenShape(screen.width(), screen.height());
}

int OrientationCode(ScreenShape shape)
{
    switch (shape) {
    case ScreenShape::Portrait:
        return 1;
    case ScreenShape::Landscape:
        return -1;
    case ScreenShape::Square:
        return 0;
    case ScreenShape::None:
        break;
    }
    return 10;
}

int ShapeTemplates::TemplateFor(ScreenShape shape) const
{
    switch (shape) {
    case ScreenShape::Portrait:
        return portrait;
    case ScreenShape::Landscape:
        return landscape;
    case ScreenShape::Square:
        return square;
    case ScreenShape::None:
        break;
    }
    return 0;
}

bool IsDesktopScreen(int width, int height)
{
    // An 800 x 600 screen is not a desktop, since its shorter side is exactly 600.
    return std::min(width, height) > 600;
}

double DialogScale(int width, int height)
{
    if (IsDesktopScreen(width, height))
        return DesktopDialogScale();
    return FillingScale(width, height);
}

double FillingScale(int width, int height)
{
    // A zero or negative size scales at 1 rather than dividing by zero.
    if (width <= 0 || height <= 0)
        return 1.0;
    double referenceWidth = 240, referenceHeight = 240;
    switch (GetScreenShape(width, height)) {
    case ScreenShape::Portrait:
        referenceHeight = 320;
        break;
    case ScreenShape::Landscape:
        referenceWidth = 320;
        break;
    default:
        break;
    }
    // The smaller ratio keeps the window inside the screen: 360 x 720 is portrait against 240 x
    // 320, so min(1.5, 2.25) = 1.5; 100 x 100 gives about 0.42, raised to 0.5.
    double scale = std::min(width / referenceWidth, height / referenceHeight);
    // Below half the handheld's size no text would be readable anyway.
    return std::max(0.5, scale);
}

double DesktopDialogScale()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kDesktopScale;
    // The handheld's dialog font, 8-point Tahoma, is 13 pixels high; the desktop's own font
    // decides how much larger the windows are drawn.
    const double height = QFontMetrics(QGuiApplication::font()).height();
    // A 20-pixel font gives about 1.54; a font under 13 pixels stays at 1.
    return std::max(1.0, height / 13.0);
}

} // namespace quellor
