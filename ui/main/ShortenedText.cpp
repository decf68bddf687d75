#include "ui/main/ShortenedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace quellor {

QString ShortenedText(const QString& text, int width, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The widths of the starts grow with their length, so the longest start that fits is found
    // by halving instead of one measurement per character: a title of ten thousand characters
    // is measured some fourteen times, not ten thousand.
    qsizetype low = 0, high = text.size() - 1; // the answer lies in [low, high], or is none
    qsizetype best = -1;
    while (low <= high) {
        qsizetype middle = low + (high - low) / 2;
        // A start never ends between the halves of a surrogate pair.
        qsizetype cut = middle;
        if (cut > 0 && text[cut - 1].isHighSurrogate())
            --cut;
        if (metrics.horizontalAdvance(text.left(cut) + dots) < width) {
            best = cut;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best < 0 ? dots : text.left(best) + dots;
}

void DrawShortenedText(QPainter& painter, const QString& text, const QRect& rect, int horizontal)
{
    const QString shown = ShortenedText(text, rect.width(), painter.fontMetrics());
    painter.drawText(
        rect,
        static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
        shown);
}

} // namespace quellor
