/*
 * Implements the up-down control as a widget that keeps a range and a position, and whose style
 * bits decide whether it docks beside a buddy and mirrors its number there. Clicks and Step move
 * the position, and writeBuddy copies it into a line-edit buddy. GetPos reads the buddy back
 * first, so a typed value is where the next step starts.
 */
#include "ui/framework/UpDownControl.h"

#include "resources/format/WindowStyles.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace quellor {

using namespace quellor::style;

UpDownControl::UpDownControl(std::uint32_t style, QWidget* parent) : QWidget(parent), m_style(style)
{
    // With no focus policy, a click on the arrows leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void UpDownControl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

void UpDownControl::SetPos(int pos)
{
    // The range may be given upside down, so the clamp uses its smaller and larger ends.
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    writeBuddy();
}

int UpDownControl::GetPos() const
{
    if ((m_style & UDS_SETBUDDYINT) != 0) {
        if (auto* edit = qobject_cast<QLineEdit*>(m_buddy.data())) {
            bool ok = false;
            int value = edit->text().toInt(&ok);
            // Text that does not parse as a number falls back to the stored position.
            if (ok)
                return value;
        }
    }
    return m_pos;
}

QWidget* UpDownControl::SetBuddy(QWidget* buddy)
{
    QWidget* previous = m_buddy;
    m_buddy = buddy;
    if (buddy && (m_style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
        QRect area = buddy->geometry();
        int width = this->width();
        if ((m_style & UDS_ALIGNRIGHT) != 0) {
            // A buddy spanning x 10 to 109 with a 16-pixel-wide control puts the control at x 94
            // and leaves the buddy 84 wide.
            setGeometry(area.right() - width + 1, area.top(), width, area.height());
            buddy->setGeometry(area.adjusted(0, 0, -width, 0));
        } else {
            setGeometry(area.left(), area.top(), width, area.height());
            buddy->setGeometry(area.adjusted(width, 0, 0, 0));
        }
    }
    return previous;
}

void UpDownControl::Step(int direction)
{
    int pos = GetPos();
    // The upper arrow moves towards the upper end of the range, whichever way round it is.
    int step = m_upper >= m_lower ? direction : -direction;
    int low = std::min(m_lower, m_upper), high = std::max(m_lower, m_upper);
    int next = pos + step;
    if (next < low || next > high) {
        // Without wrap the step stops at the end of the range; with wrap it jumps to the opposite
        // end.
        if ((m_style & UDS_WRAP) == 0)
            next = std::clamp(next, low, high);
        else
            next = next < low ? high : low;
    }
    // A step held at an end changes nothing and emits no signal. A buddy value outside the range
    // is still pulled into it.
    if (next == pos && pos >= low && pos <= high)
        return;
    m_pos = next;
    writeBuddy();
    emit stepped(m_pos);
}

QSize UpDownControl::sizeHint() const
{
    return {16, 22};
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        painter.drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                              arrow);
    }
}

void UpDownControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QWidget::mousePressEvent(event);
    Step(event->position().y() < height() / 2.0 ? +1 : -1);
    event->accept();
}

void UpDownControl::writeBuddy()
{
    if ((m_style & UDS_SETBUDDYINT) == 0)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(m_buddy.data()))
        edit->setText(QString::number(m_pos));
}

} // namespace quellor
