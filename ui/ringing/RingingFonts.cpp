#include "ui/ringing/RingingFonts.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include <cmath>

namespace quellor {

QFont PointFont(int points, double scale)
{
    QFont font;
    font.setFamilies({kRingingFace, QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * scale))));
    return font;
}

TextFit FitTextToLabel(const QString& text, QSize label, double scale)
{
    TextFit fit;
    // One point at a time, as the platform's fit does, but never below the floor: a text that
    // cannot fit would otherwise shrink the font for ever.
    for (int points = kFitStartPoints; points >= kFitMinimumPoints; --points) {
        fit.font = PointFont(points, scale);
        fit.points = points;
        QRect measured = QFontMetrics(fit.font).boundingRect(
            QRect(QPoint(), label), Qt::TextWordWrap | Qt::AlignHCenter, text);
        if (measured.height() <= label.height() && measured.width() <= label.width()) {
            fit.fits = true;
            break;
        }
    }
    return fit;
}

} // namespace quellor
