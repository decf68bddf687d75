/*
 * Converts between the platform's colour values (red in the low byte) and QColor, measures sRGB
 * luminance and contrast, and chooses dark or light text for a background. OnCtlColorRule applies
 * that choice to one colour request, and BindDialogTheme registers it in a dialog's message map.
 */
#include "ui/theme/Colours.h"

#include <algorithm>
#include <cmath>

namespace quellor {

QColor ColorFromValue(std::uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t ValueFromColor(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

double RelativeLuminance(std::uint32_t colour)
{
    auto linear = [](std::uint32_t channel) {
        double c = static_cast<double>(channel & 0xFF) / 255.0;
        // Standard sRGB linearisation: a channel at or below 0.04045 scales linearly, and above it
        // follows the 2.4 power curve. A channel of 255 gives c = 1 and a linear value of 1.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The shifts bring green and blue into the low byte, where the lambda masks them. For white
    // the weights sum to 1.
    return 0.2126 * linear(colour) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour >> 16);
}

double ContrastRatio(std::uint32_t first, std::uint32_t second)
{
    double a = RelativeLuminance(first), b = RelativeLuminance(second);
    // The 0.05 offset keeps black's denominator nonzero; black against white gives 1.05 / 0.05 =
    // 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t TextColorFor(std::uint32_t background)
{
    // On equal contrast, dark text wins.
    return ContrastRatio(kDarkText, background) >= ContrastRatio(kLightText, background)
               ? kDarkText
               : kLightText;
}

const QBrush* OnCtlColorRule(CtlColor& request, const QBrush& dialogBrush, std::uint32_t background)
{
    switch (request.kind()) {
    case CtlColorKind::Dialog:
        return &dialogBrush;
    case CtlColorKind::Static:
    case CtlColorKind::Button:
        request.SetTextColor(ColorFromValue(TextColorFor(background)));
        request.SetBkModeTransparent();
        return &dialogBrush;
    case CtlColorKind::Edit:
    case CtlColorKind::ListBox:
    case CtlColorKind::ScrollBar:
        break;
    }
    return nullptr;
}

void BindDialogTheme(MessageMap& map, const QBrush* brush, const std::uint32_t* background)
{
    // Both pointers are dereferenced on every request, so they must stay valid for as long as this
    // handler can run.
    map.onCtlColor([brush, background](CtlColor& request) {
        return OnCtlColorRule(request, *brush, *background);
    });
    map.onLButtonDown([](QPoint) {});
}

} // namespace quellor
