#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace quellor {

// The font of a dialog and the dialog units it defines.
//
// A dialog unit is a quarter of the font's average character width across and an eighth of its
// height down, so a template keeps its proportions with any font. The handheld platform's
// dialogs use 8-point Tahoma, whose units on its 96-dpi screens are 6 x 13 pixels. Here the
// dialog font is the largest size of the template's face (or a narrow sans face where that is
// missing) whose units do not exceed 6 x 13 pixels times the screen's dialog scale, so every
// template fits the screen it was drawn for.
QFont DialogFont(const QString& face, int pointSize, double scale);

// The font's base units in pixels, the way the platform measures them: the average width of the
// 52 letters A-Z and a-z, rounded, and the font's height.
QSize DialogBaseUnits(const QFont& font);

// Converts a length in dialog units with a base unit, rounding halves away from zero.
int DialogUnitsToPixels(int units, int base, int divisor);

} // namespace quellor
