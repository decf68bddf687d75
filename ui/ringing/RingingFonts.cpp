#include "ui/ringing/RingingFonts.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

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

QString ElideToLabel(const QString& text, const QFont& font, QSize label)
{
    const QFontMetrics metrics(font);
    // Where each line starts when the text is wrapped to the label's width, for as many lines
    // as could possibly fit.
    const int most = label.height() / std::max(1, metrics.height() / 2) + 2;
    std::vector<int> starts;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine();
         line.isValid() && static_cast<int>(starts.size()) < most; line = layout.createLine()) {
        line.setLineWidth(label.width());
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    if (starts.empty())
        return {};

    // The first k - 1 lines whole and the rest shortened into the k-th, for the largest k whose
    // lines the label holds as it draws them.
    auto compose = [&](std::size_t k) {
        QStringList lines;
        for (std::size_t i = 0; i + 1 < k; ++i)
            lines << text.mid(starts[i], starts[i + 1] - starts[i]).trimmed();
        lines << metrics.elidedText(text.mid(starts[k - 1]).simplified(), Qt::ElideRight,
                                    label.width());
        return lines.join(QLatin1Char('\n'));
    };
    for (std::size_t k = starts.size(); k > 1; --k) {
        QString shown = compose(k);
        QRect drawn =
            metrics.boundingRect(QRect(0, 0, label.width(), 1 << 20), Qt::AlignHCenter, shown);
        if (drawn.height() <= label.height())
            return shown;
    }
    return compose(1);
}

} // namespace quellor
