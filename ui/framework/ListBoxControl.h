#pragma once

#include <QListWidget>

namespace quellor {

// The platform's list box. Unlike Qt's list, it tells its dialog of a selection change only when
// the user made it (a tap or a key), never when the program selected an entry.
class ListBoxControl : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void userSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quellor
