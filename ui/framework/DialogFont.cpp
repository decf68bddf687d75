#include "ui/framework/DialogFont.h"

#include <QFontMetrics>
#include <QStringList>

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
        int best = 4;
        for (int pixels = 4; pixels <= 200; ++pixels) {
            font.setPixelSize(pixels);
            QSize units = DialogBaseUnits(font);
            if (units.width() > maxWidth || units.height() > maxHeight)
                break;
            best = pixels;
        }
        it = chosen.emplace(key, best).first;
    }
    font.setPixelSize(it->second);
    return font;
}

} // namespace quellor
