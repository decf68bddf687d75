/*
 * Paints a title strip, but only when m_title is set, and then hands the same painter to
 * PaintContents for the derived dialog's drawing.
 */
#include "ui/theme/TitledDialog.h"

#include <QPainter>

namespace quellor {

CTitledDialog::CTitledDialog(int templateId, WindowContext& context, QWidget* parent)
    : CDialog(templateId, context, parent)
{}

void CTitledDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    map.onPaint(this, &CTitledDialog::OnPaint);
}

void CTitledDialog::PaintContents(QPainter&) {}

void CTitledDialog::OnPaint(QPainter& painter)
{
    if (!m_title.isEmpty()) {
        const int right = rect().right();
        // Save and restore keep the strip's font and pen from leaking into PaintContents.
        painter.save();
        painter.setFont(m_titleStrip.m_font);
        painter.setPen(QColor(0, 0, 156));
        // One line, vertically centred, cut at the right edge.
        painter.drawText(QRect(QPoint(8, 0), QPoint(right, m_titleStrip.m_height - 1)),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
        painter.setPen(QPen(Qt::black, 1));
        // The text box ends at m_height - 1, so the line sits just beneath it. With height 22, the
        // text fills rows 0 to 21 and the line is row 22.
        painter.drawLine(0, m_titleStrip.m_height, right, m_titleStrip.m_height);
        painter.restore();
    }
    PaintContents(painter);
}

} // namespace quellor
