#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace quellor {

// The ringing windows' typeface, asked for by name: "Times New Roman" (fontconfig gives its
// metric twin Liberation Serif where the font itself is missing), or any serif face.
inline const QString kRingingFace = QStringLiteral("Times New Roman");

// The face at a size in points as the handheld's 96-dpi screen draws it, grown with the dialog
// scale.
QFont PointFont(int points, double scale);

// The title's and the message's font: the largest size from 30 points down to 6 whose text,
// word-wrapped and centred, fits the label. A text that does not fit even at 6 points keeps
// that size and is cut off (ElideToLabel).
struct TextFit {
    QFont font;
    int points = 0;
    bool fits = false;
};
inline constexpr int kFitStartPoints = 30;
inline constexpr int kFitMinimumPoints = 6;
TextFit FitTextToLabel(const QString& text, QSize label, double scale);

// What a label too small for its text shows of it: the lines that fit whole, a word too long for
// a line broken where the line ends, and the last line ending in "…".
QString ElideToLabel(const QString& text, const QFont& font, QSize label);

} // namespace quellor
