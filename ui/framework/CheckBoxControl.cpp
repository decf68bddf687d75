/*
 * Draws a check box itself only when it must differ from Qt's: with text on the left, with wrapped
 * text, or with a box that a large font has grown past the style's size. paintEvent and hitButton
 * apply the same test. Either both fall back to QCheckBox, or both use the custom layout, in which
 * the whole control answers clicks.
 */
#include "ui/framework/CheckBoxControl.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace quellor {

CheckBoxControl::CheckBoxControl(const QString& text, bool leftText, bool multiLine,
                                 QWidget* parent)
    : QCheckBox(text, parent), m_leftText(leftText), m_multiLine(multiLine)
{}

// Takes the larger of the style's indicator width and three quarters of the font height. A
// 24-pixel font gives 18, which replaces a 13-pixel style box; a 12-pixel font gives 9, so the
// style's 13 stands.
int CheckBoxControl::boxSide(const QStyleOptionButton& option) const
{
    return std::max(style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this),
                    fontMetrics().height() * 3 / 4);
}

void CheckBoxControl::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int styleBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    if (!m_leftText && !m_multiLine && boxSide(option) == styleBox)
        return QCheckBox::paintEvent(event);

    QStylePainter painter(this);
    const int boxWidth = boxSide(option);
    const int boxHeight =
        std::max(style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this), boxWidth);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);

    QStyleOptionButton box = option;
    // With text on the left the box ends one pixel short of the right edge, and the text area
    // stops a label gap before the box.
    int boxLeft = m_leftText ? width() - boxWidth - 1 : 0;
    box.rect = QRect(boxLeft, (height() - boxHeight) / 2, boxWidth, boxHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    QRect textArea =
        m_leftText ? QRect(0, 0, std::max(0, box.rect.left() - gap), height())
                   : QRect(boxWidth + gap, 0, std::max(0, width() - boxWidth - gap), height());
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (m_multiLine)
        flags |= Qt::TextWordWrap;
    painter.setClipRect(textArea);
    style()->drawItemText(&painter, textArea, flags, palette(), isEnabled(), text(),
                          QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame is the text area inset by one pixel at the top and bottom.
        focus.rect = textArea.adjusted(0, 1, 0, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool CheckBoxControl::hitButton(const QPoint& pos) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int styleBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    if (!m_leftText && !m_multiLine && boxSide(option) == styleBox)
        return QCheckBox::hitButton(pos);
    // The custom layout puts the text where Qt's own hit test does not expect it, so the whole
    // rectangle counts as the button.
    return rect().contains(pos);
}

} // namespace quellor
