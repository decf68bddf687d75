#include "ui/theme/Colours.h"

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

std::uint32_t TextColorFor(std::uint32_t background)
{
    std::uint32_t mean =
        ((background & 0xFF) + ((background >> 8) & 0xFF) + ((background >> 16) & 0xFF)) / 3;
    return mean > 190 ? kDarkText : kLightText;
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
    map.onCtlColor([brush, background](CtlColor& request) {
        return OnCtlColorRule(request, *brush, *background);
    });
    map.onLButtonDown([](QPoint) {});
}

} // namespace quellor
