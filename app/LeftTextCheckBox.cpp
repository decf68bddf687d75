/*
 * Paints a check box with its indicator at the right edge and its text on the left, and lets a
 * click anywhere in the widget toggle it.
 */
#include "app/LeftTextCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quellor {

void LeftTextCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The indicator's size comes from the current style, so the layout follows the platform's
    // metrics.
    const int boxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int boxHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);

    QStyleOptionButton box = option;
    // The box sits 1 pixel in from the right edge and is centred vertically. In a 200×20 widget
    // with a 13×13 indicator, its rect is (186, 3, 13, 13).
    box.rect = QRect(width() - boxWidth - 1, (height() - boxHeight) / 2, boxWidth, boxHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    // The text gets everything left of the box minus a 4-pixel gap, never less than zero, and is
    // clipped there, so a long text loses its end.
    QRect textArea(0, 0, std::max(0, box.rect.left() - 4), height());
    painter.setClipRect(textArea);
    style()->drawItemText(&painter, textArea,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds the text area, 1 pixel in at the top and bottom.
        focus.rect = textArea.adjusted(0, 1, 0, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool LeftTextCheckBox::hitButton(const QPoint& pos) const
{
    // Any point inside the widget, on the text or on the box, toggles it.
    return rect().contains(pos);
}

} // namespace quellor
