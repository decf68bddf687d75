#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

namespace quellor {

// Draws the rows of the alarm list. The current row (the one with the keyboard's focus mark,
// at most one) is highlighted from its text's left edge to the end of the column whether or not
// the list has the focus; every row shows its lamp and its text, shortened with "..." when the
// column is too narrow; the current row gets a focus rectangle only while the list has the
// keyboard focus.
//
// A row is laid out from the left edge of the column: a margin, the lamp, a margin, then the
// label, whose text starts half an offset in and ends an offset before the column's end (the
// offset is the width of two blanks).
class AlarmRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Data roles of the list's items.
    static constexpr int kImageRole = Qt::UserRole + 1; // 0 inactive, 1 active

    explicit AlarmRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // The small image list: image 0 and image 1. `scale` is the window's dialog scale; the lamps
    // and margins grow with it.
    void SetImageList(const std::array<QPixmap, 2>& images, double scale);
    int lampSize() const { return m_lamp; }
    int margin() const { return m_margin; }

    // Where the parts of a row go, for a row in `cell` drawn with `metrics`.
    struct Geometry {
        QRect icon;
        QRect highlight; // the label: from the end of the lamp to the end of the cell
        QRect text;
    };
    Geometry RowGeometry(const QRect& cell, const QFontMetrics& metrics) const;
    // The room a row needs beside its text, so that a text of `textWidth` pixels is shown whole.
    int WidthBesideText(const QFontMetrics& metrics) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::array<QPixmap, 2> m_images;
    int m_lamp = 16;
    int m_margin = 2;
};

} // namespace quellor
