#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace quellor {

// The platform's up-down control: two small arrow buttons that step a number within a range,
// usually shown in an edit beside them (its buddy). With the align-right style it docks onto
// its buddy's right edge and narrows the buddy by its own width, each time a buddy is set; with
// the buddy-integer style every step writes the number into the buddy and every click first
// reads it back from there.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(std::uint32_t style, QWidget* parent);

    void SetRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }

    void SetPos(int pos);
    int GetPos() const;

    // Returns the previous buddy.
    QWidget* SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }

    // One step as a click on the upper (+1) or lower (-1) arrow does.
    void Step(int direction);

    QSize sizeHint() const override;

signals:
    // The position changed through the arrows.
    void stepped(int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void writeBuddy();

    std::uint32_t m_style;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    QPointer<QWidget> m_buddy;
};

} // namespace quellor
