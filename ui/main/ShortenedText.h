#pragma once

#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

namespace quellor {

// A text shortened to a width: the text itself when it is no wider; otherwise the longest start
// of it followed by "..." that is narrower than the width, or "..." alone when even the first
// character with "..." is not.
QString ShortenedText(const QString& text, int width, const QFontMetrics& metrics);

// Draws the text shortened to the rectangle's width: one line, vertically centred, aligned as
// `horizontal` says (left, right or centred), with no prefix characters and no clipping.
void DrawShortenedText(QPainter& painter, const QString& text, const QRect& rect, int horizontal);

} // namespace quellor
