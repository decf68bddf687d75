#include "ui/framework/DialogFont.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace quellor {

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixels(int units, int base, int divisor)
{
    long long product = static_cast<long long>(units) * base;
    long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor
                                         : -((-product + half) / divisor));
}

QFont DialogFont(const QString& face, int pointSize, double scale)
{
    QFont font;
    font.setFamilies({face, QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);

    // Measuring takes a few dozen font loads; the answer is the same for every window.
    using Key = std::tuple<QString, int, long>;
    static std::map<Key, int> chosen;
    Key key{face, pointSize, std::lround(scale * 1000)};
    auto it = chosen.find(key);
    if (it == chosen.end()) {
        double points = pointSize > 0 ? pointSize : 8;
        double maxWidth = 6.0 * scale * points / 8;
        double maxHeight = 13.0 * scale * points / 8;
        auto fits = [&](int pixels) {
            font.setPixelSize(pixels);
            QSize units = DialogBaseUnits(font);
            return units.width() <= maxWidth && units.height() <= maxHeight;
        };
        // The largest size that fits, from 4 to 200 pixels (4 when none does). The units grow
        // with the size, so the search starts near the answer, a little below the height the
        // line may have, and steps to it: two or three fonts loaded instead of a dozen.
        int best = std::clamp(static_cast<int>(maxHeight / 1.25), 4, 200);
        if (fits(best)) {
            while (best < 200 && fits(best + 1))
                ++best;
        } else {
            while (best > 4 && !fits(--best)) {
            }
        }
        it = chosen.emplace(key, best).first;
    }
    font.setPixelSize(it->second);
    return font;
}

} // namespace quellor
