/*
 * Each handler notes the current row, lets the list handle the tap or key, and signals only when
 * the row then differs.
 */
#include "ui/framework/ListBoxControl.h"

namespace quellor {

void ListBoxControl::mousePressEvent(QMouseEvent* event)
{
    int before = currentRow();
    QListWidget::mousePressEvent(event);
    if (currentRow() != before)
        emit userSelectionChanged();
}

void ListBoxControl::keyPressEvent(QKeyEvent* event)
{
    int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before)
        emit userSelectionChanged();
}

} // namespace quellor
