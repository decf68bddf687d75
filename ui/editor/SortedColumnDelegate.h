#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace quellor {

// Draws the file list's cells: the sorted column on a pale blue, the others on white, with grid
// lines between rows and columns; the cell's content is drawn by Qt as usual on top.
class SortedColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `background` gives the colour of a column.
    SortedColumnDelegate(std::function<QColor(int column)> background, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<QColor(int)> m_background;
};

} // namespace quellor
