/*
 * Paints each file list cell on the colour the callback returns for its column, then lets the base
 * delegate draw the content over it. It then draws a light grey line along the cell's bottom and
 * right edges; together these edges form the grid.
 */
#include "ui/editor/SortedColumnDelegate.h"

#include <QPainter>

namespace quellor {

SortedColumnDelegate::SortedColumnDelegate(std::function<QColor(int)> background, QObject* parent)
    : QStyledItemDelegate(parent), m_background(std::move(background))
{}

void SortedColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->fillRect(option.rect, m_background(index.column()));
    QStyledItemDelegate::paint(painter, option, index);
    // Saving and restoring the painter keeps the grey pen from leaking into the painting of later
    // cells.
    painter->save();
    painter->setPen(QColor(192, 192, 192));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

} // namespace quellor
