/*
 * Grows the slider metrics of the wrapped style with the control's size across, never going below
 * the base style's own value.
 */
#include "ui/framework/TrackbarStyle.h"

#include <QSlider>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quellor {

int TrackbarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric != PM_SliderThickness && metric != PM_SliderControlThickness &&
        metric != PM_SliderLength)
        return base;
    // The styles ask with the slider's option alone, whose rectangle is the control's.
    QRect area = widget ? widget->rect() : option ? option->rect : QRect();
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool horizontal =
        slider ? slider->orientation == Qt::Horizontal : area.width() >= area.height();
    const int across = horizontal ? area.height() : area.width();
    // A horizontal slider 60 pixels high gets a thickness of 40 and a thumb length of 30.
    const int grown = metric == PM_SliderLength ? across / 2 : across * 2 / 3;
    return std::max(base, grown);
}

} // namespace quellor
