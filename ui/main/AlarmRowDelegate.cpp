/*
 * Lays out and draws each row of the alarm list. SetImageList sets the lamp images and scales the
 * lamp and margin sizes. RowGeometry places the lamp, the highlight and the text inside a cell.
 * paint and sizeHint both use it, together with WidthBesideText, so the width a row asks for
 * matches the width drawn.
 */
#include "ui/main/AlarmRowDelegate.h"

#include "ui/main/ShortenedText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace quellor {

namespace {

// The text's inner offset is two blanks wide in the row's font; for example, a 4-pixel blank gives
// 8.
int Offset(const QFontMetrics& metrics)
{
    return 2 * metrics.horizontalAdvance(QLatin1Char(' '));
}

} // namespace

void AlarmRowDelegate::SetImageList(const std::array<QPixmap, 2>& images, double scale)
{
    m_images = images;
    // For example, scale 1.5 gives a 24-pixel lamp and a 3-pixel margin, while a scale below 1
    // keeps the 16 and 2 minimums.
    m_lamp = std::max(16, static_cast<int>(std::lround(16 * scale)));
    m_margin = std::max(2, static_cast<int>(std::lround(2 * scale)));
}

AlarmRowDelegate::Geometry AlarmRowDelegate::RowGeometry(const QRect& cell,
                                                         const QFontMetrics& metrics) const
{
    Geometry g;
    // The lamp is centred vertically; for example, a 20-pixel cell with a 16-pixel lamp puts its
    // top 2 pixels down.
    g.icon =
        QRect(cell.left() + m_margin, cell.top() + (cell.height() - m_lamp) / 2, m_lamp, m_lamp);
    // QRect::right() is the last pixel inside, so the label starts one past it.
    const int labelLeft = g.icon.right() + 1 + m_margin;
    g.highlight = QRect(QPoint(labelLeft, cell.top()), cell.bottomRight());
    const int offset = Offset(metrics);
    g.text = g.highlight.adjusted(offset / 2, 0, -offset, 0);
    return g;
}

int AlarmRowDelegate::WidthBesideText(const QFontMetrics& metrics) const
{
    const int offset = Offset(metrics);
    // This is the sum of the parts RowGeometry lays out: a margin, the lamp, a margin, half an
    // offset before the text and a full offset after it. With the defaults and an offset of 8 this
    // is 2+16+2+4+8 = 32.
    return 2 * m_margin + m_lamp + offset / 2 + offset;
}

void AlarmRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool current = view && view->currentIndex() == index;
    const bool focused = current && view->hasFocus();
    const QPalette& palette = option.palette;

    painter->save();
    painter->setFont(option.font);
    const Geometry g = RowGeometry(option.rect, QFontMetrics(option.font));
    // The lamp's place shows the list's own colour, whatever the style would put under a
    // selected row.
    painter->fillRect(option.rect, palette.brush(QPalette::Base));
    if (current) {
        painter->fillRect(g.highlight, palette.brush(QPalette::Highlight));
        painter->setPen(palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(palette.color(QPalette::Text));
    }
    // Keeps long text and the focus frame inside this row's cell.
    painter->setClipRect(option.rect);

    const int image = index.data(kImageRole).toInt();
    // An index outside 0 or 1, or a null pixmap, leaves the lamp's place blank.
    if (image >= 0 && image < static_cast<int>(m_images.size()) && !m_images[image].isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(g.icon, m_images[image]);
    }
    DrawShortenedText(*painter, index.data(Qt::DisplayRole).toString(), g.text, Qt::AlignLeft);

    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(option.widget);
        focus.rect = g.highlight;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = palette.color(QPalette::Highlight);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize AlarmRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // For example, a 15-pixel font, a 16-pixel lamp and a 2-pixel margin give a row 18 pixels
    // high.
    const int height = std::max(metrics.height(), m_lamp) + m_margin;
    return {text + WidthBesideText(metrics), height};
}

} // namespace quellor
