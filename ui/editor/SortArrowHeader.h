#pragma once

#include <QHeaderView>
#include <QPixmap>

#include <array>

namespace quellor {

// The file list's column header: each section may show one of three images to the right of its
// text (0 none, 1 the arrow up, 2 the arrow down), as the header of the platform's list view
// shows a bitmap beside its text.
class SortArrowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortArrowHeader(QWidget* parent);

    // The three images, in the order none, up, down.
    void setImages(std::array<QPixmap, 3> images);
    void setImage(int section, int image);
    int image(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    std::array<QPixmap, 3> m_images;
    std::array<int, 8> m_shown{};
};

} // namespace quellor
