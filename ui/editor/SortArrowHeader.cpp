/*
 * Draws a chosen image beside the text of each column header section. setImages supplies the three
 * pixmaps (none, up, down) and setImage picks one per section. paintSection draws the style's
 * section background and label, then places the pixmap after the text. A section whose image is 0,
 * or whose pixmap is null, falls back to the default header painting. Only sections 0 to 7 can
 * hold an image.
 */
#include "ui/editor/SortArrowHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace quellor {

SortArrowHeader::SortArrowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void SortArrowHeader::setImages(std::array<QPixmap, 3> images)
{
    m_images = std::move(images);
    viewport()->update();
}

void SortArrowHeader::setImage(int section, int image)
{
    // m_shown has eight slots, so a section outside 0 to 7 is ignored. An image number outside 0
    // to 2 is stored as 0, which shows no arrow.
    if (section < 0 || section >= static_cast<int>(m_shown.size()))
        return;
    m_shown[static_cast<std::size_t>(section)] = image >= 0 && image < 3 ? image : 0;
    updateSection(section);
}

int SortArrowHeader::image(int section) const
{
    if (section < 0 || section >= static_cast<int>(m_shown.size()))
        return 0;
    return m_shown[static_cast<std::size_t>(section)];
}

void SortArrowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QPixmap& arrow = m_images[static_cast<std::size_t>(image(logicalIndex))];
    // Image 0 is the none image and is never drawn; a missing pixmap also leaves the section as Qt
    // paints it.
    if (image(logicalIndex) == 0 || arrow.isNull()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    // The text keeps its alignment in what is left beside the image; the image follows the text.
    const QSize size = arrow.deviceIndependentSize().toSize();
    QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    // The label gives up the image's width plus a 2-pixel gap on its right, so the text is aligned
    // within what remains.
    label.setRight(label.right() - size.width() - 2);
    option.rect = label;
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);

    const int textWidth = option.fontMetrics.horizontalAdvance(option.text);
    // Right-aligned text ends at the shrunk label's edge, so the arrow goes into the reserved
    // space. Otherwise the arrow follows the text by 2 pixels, capped at that same space, so long
    // text cannot push it past the section.
    int x = (option.textAlignment & Qt::AlignRight)
                ? label.right() + 2
                : std::min(label.left() + textWidth + 2, label.right() + 2);
    painter->drawPixmap(x, rect.top() + (rect.height() - size.height()) / 2, arrow);
    painter->restore();
}

QSize SortArrowHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The width of the up image is added whichever image is shown. A section's preferred width
    // therefore stays the same when its arrow changes.
    if (!m_images[1].isNull())
        size.rwidth() += m_images[1].deviceIndependentSize().toSize().width() + 2;
    return size;
}

} // namespace quellor
