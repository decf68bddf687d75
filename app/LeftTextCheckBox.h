#pragma once

#include <QCheckBox>

namespace quellor {

// A check box with its text on the left, as the platform draws the left-text style: the text
// starts at the left edge and is cut where it meets the box at the right edge. (Qt's
// right-to-left check box would align the text to the right and cut off its beginning.)
class LeftTextCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace quellor
