#pragma once

#include <QSize>

namespace quellor {

class IScreen;

// The shape of the screen, which decides the template a principal window is laid out from.
// None is the shape a window holds before its first layout; it matches no screen.
enum class ScreenShape { None, Portrait, Landscape, Square };

// Portrait when the screen is narrower than it is high, landscape when wider, square when both
// are equal.
ScreenShape GetScreenShape(int width, int height);
ScreenShape GetScreenShape(const IScreen& screen);

// The numbers the windows keep for a shape: 1 portrait, -1 landscape, 0 square, 10 none.
int OrientationCode(ScreenShape shape);

// The three templates of a principal window, one per screen shape.
struct ShapeTemplates {
    int portrait;
    int landscape;
    int square;
    int created; // the one the window is created from

    // The template for a shape; 0 for none.
    int TemplateFor(ScreenShape shape) const;
};

// Screens of desktops and tablets (both sides above 600 pixels) show the windows as ordinary
// windows sized to their templates; smaller screens (handhelds, phones) give each full-screen
// window the whole screen.
bool IsDesktopScreen(int width, int height);

// How much larger than on the handheld platform's 240 x 320, 320 x 240 and 240 x 240 screens
// the windows are drawn: 1 there, 2 on 480 x 640, 1.5 on a 360 x 720 phone. Dialog fonts and the
// few sizes given in pixels grow by it. On a desktop the windows are drawn with the desktop's
// own interface font (DesktopDialogScale).
double DialogScale(int width, int height);

// The scale on a desktop: the application font's height against the handheld's 13-pixel dialog
// font, at least 1; kDesktopScale where there is no graphical application to ask.
double DesktopDialogScale();
inline constexpr double kDesktopScale = 1.5;

} // namespace quellor
