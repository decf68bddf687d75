#pragma once

#include <QCheckBox>

class QStyleOptionButton;

namespace quellor {

// A check box as the platform draws its styles. With the left-text style the text starts at the
// left edge and is cut where it meets the box at the right edge (Qt's right-to-left check box
// would align it to the right and cut off its beginning); with the multi-line style the text
// wraps within the control's height. Its box grows with a large font, as the platform's does.
// Otherwise it is Qt's check box.
class CheckBoxControl : public QCheckBox {
    Q_OBJECT
public:
    CheckBoxControl(const QString& text, bool leftText, bool multiLine, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The side of the box: the style's, or three quarters of a large font's height.
    int boxSide(const QStyleOptionButton& option) const;

    bool m_leftText;
    bool m_multiLine;
};

} // namespace quellor
