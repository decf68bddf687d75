#pragma once

#include "ui/framework/CtlColor.h"
#include "ui/framework/MessageMap.h"

#include <QBrush>
#include <QColor>

#include <cstdint>

namespace quellor {

// The colours of the program's dialogs. One setting, the background colour, paints every dialog
// but the file picker: its surface, its static texts and its check boxes, with a dark or light
// text colour so that the text stays readable. Edits, lists and push buttons keep the
// platform's own colours.

// Colour values of the platform: red in the low byte, then green, then blue.
inline constexpr std::uint32_t kDarkText = 332820;    // red 20, green 20, blue 5
inline constexpr std::uint32_t kLightText = 16443110; // red 230, green 230, blue 250

QColor ColorFromValue(std::uint32_t value);
std::uint32_t ValueFromColor(const QColor& colour);

// The text colour that reads best on the background: dark or light text, whichever has the
// higher contrast against it by the relative luminance of sRGB colours (the measure of the web
// content accessibility guidelines). Only black and the darkest colours get light text; the
// default light blue gets dark text.
std::uint32_t TextColorFor(std::uint32_t background);

// Relative luminance of a colour value, 0 for black to 1 for white, and the contrast ratio of
// two colours, 1 (none) to 21 (black on white).
double RelativeLuminance(std::uint32_t colour);
double ContrastRatio(std::uint32_t first, std::uint32_t second);

// The colour rule, for a dialog's colour handler: the dialog itself gets the dialog's brush;
// statics and buttons get the brush, the text colour for the background and transparent text;
// every other kind keeps the default (null).
const QBrush* OnCtlColorRule(CtlColor& request, const QBrush& dialogBrush,
                             std::uint32_t background);

// Binds what every coloured dialog has in its message map: the colour rule with the dialog's
// brush and the current background colour (both read at every request, so a dialog that
// replaces its brush repaints in the new colour), and the empty handler for taps on the
// dialog's surface, which also keeps tap and hold from raising a context menu.
void BindDialogTheme(MessageMap& map, const QBrush* brush, const std::uint32_t* background);

} // namespace quellor
