#include "tools/rc/Art.h"

#include "resources/format/ResourceFormats.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quellor::rc {

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF; // the transparent colour of the arrows and the toolbar

std::vector<std::uint8_t> Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// Sets pixels from rows of characters: '#' in the given colour, anything else left alone.
void Stamp(QImage& image, int left, int top, std::initializer_list<const char*> rows, QRgb colour)
{
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            if (row[x] == '#')
                image.setPixel(left + x, y, colour);
        }
        ++y;
    }
}

// A round lamp lit from the upper left, on white (the list's transparent colour). The edge is
// kept hard: soft edge pixels would show as a pale ring on the highlighted row.
QImage Lamp(QColor light, QColor base, QColor dark)
{
    QImage round(16, 16, QImage::Format_ARGB32);
    round.fill(Qt::transparent);
    {
        QPainter p(&round);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient shade(QPointF(8, 8), 7, QPointF(5.5, 5));
        shade.setColorAt(0.0, light);
        shade.setColorAt(0.55, base);
        shade.setColorAt(1.0, dark);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QRectF(1, 1, 14, 14));
    }
    QImage lamp(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QRgb pixel = round.pixel(x, y);
            lamp.setPixel(x, y, qAlpha(pixel) < 110 ? 0xFFFFFFFF : (pixel | 0xFF000000));
        }
    }
    return lamp;
}

// Three 16 x 16 images on magenta: nothing, a triangle pointing up, one pointing down.
QImage HeaderArrows()
{
    QImage image(48, 16, QImage::Format_RGB32);
    image.fill(kMagenta);
    const QRgb grey = 0xFF505050;
    for (int row = 0; row < 4; ++row) {
        for (int x = 8 - row; x <= 8 + row; ++x) {
            image.setPixel(16 + x - 1, 6 + row, grey); // up: widest row at the bottom
            image.setPixel(32 + x - 1, 9 - row, grey); // down: widest row at the top
        }
    }
    return image;
}

// Five 16 x 15 buttons on magenta: ok, cancel, split view, folders only, files only.
QImage Toolbar()
{
    QImage image(80, 15, QImage::Format_RGB32);
    image.fill(kMagenta);
    const QRgb ink = 0xFF101010;

    // "ok" in bold letters.
    Stamp(image, 1, 5, {" #### ", "##  ##", "##  ##", "##  ##", "##  ##", " #### "}, ink);
    Stamp(
        image, 8, 2,
        {"##    ", "##    ", "##    ", "##  ##", "## ## ", "####  ", "####  ", "## ## ", "##  ##"},
        ink);

    QPainter p(&image);
    // A red cross.
    p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(16 + 3.5, 3.5), QPointF(16 + 12.5, 11.5));
    p.drawLine(QPointF(16 + 12.5, 3.5), QPointF(16 + 3.5, 11.5));

    // Two panes, one above the other.
    p.setPen(QColor(0x30, 0x30, 0x30));
    for (int top : {1, 8}) {
        p.setBrush(Qt::white);
        p.drawRect(32 + 1, top, 13, 5);
        p.fillRect(32 + 2, top + 1, 12, 1, QColor(0x20, 0x40, 0xA0));
    }

    // A folder.
    p.setPen(QColor(0x70, 0x50, 0x00));
    p.setBrush(QColor(0xF0, 0xC8, 0x40));
    p.drawRect(48 + 1, 3, 6, 2);
    p.setBrush(QColor(0xF8, 0xD8, 0x60));
    p.drawRect(48 + 1, 5, 13, 8);

    // A list: bullets and lines.
    for (int row = 0; row < 4; ++row) {
        int y = 2 + row * 3;
        p.fillRect(64 + 2, y, 2, 2, QColor(0x20, 0x40, 0xA0));
        p.fillRect(64 + 5, y, 9, 2, QColor(0x30, 0x30, 0x30));
    }
    p.end();
    return image;
}

// The program icon: a round red alarm clock with two bells, drawn for one size.
QImage AlarmClock(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const bool detailed = size >= 32;
    const QColor rim(0x60, 0x08, 0x08);

    // Feet.
    p.setPen(QPen(rim, 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(78, 210), QPointF(56, 242));
    p.drawLine(QPointF(178, 210), QPointF(200, 242));

    // Bells and the hammer between them.
    QLinearGradient brass(QPointF(0, 10), QPointF(0, 90));
    brass.setColorAt(0, QColor(0xFF, 0xE0, 0x70));
    brass.setColorAt(1, QColor(0xC0, 0x80, 0x10));
    p.setPen(QPen(QColor(0x70, 0x48, 0x00), 6));
    p.setBrush(brass);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(128 + side * 70, 64);
        p.rotate(side * 38);
        QPainterPath bell;
        bell.moveTo(-46, 22);
        bell.cubicTo(-46, -40, 46, -40, 46, 22);
        bell.closeSubpath();
        p.drawPath(bell);
        p.restore();
    }
    p.setPen(QPen(rim, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(128, 44), QPointF(128, 20));

    // Body and face.
    QRadialGradient body(QPointF(104, 110), 120);
    body.setColorAt(0, QColor(0xF0, 0x50, 0x40));
    body.setColorAt(1, QColor(0xA8, 0x10, 0x10));
    p.setPen(QPen(rim, 6));
    p.setBrush(body);
    p.drawEllipse(QPointF(128, 140), 98, 98);
    p.setPen(detailed ? QPen(QColor(0x90, 0x80, 0x70), 3) : Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFB, 0xF0));
    p.drawEllipse(QPointF(128, 140), 76, 76);

    if (detailed) {
        for (int hour = 0; hour < 12; ++hour) {
            double angle = hour * M_PI / 6;
            bool major = hour % 3 == 0;
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), major ? 9 : 5, Qt::SolidLine, Qt::FlatCap));
            double inner = major ? 52 : 58;
            p.drawLine(QPointF(128 + inner * std::sin(angle), 140 - inner * std::cos(angle)),
                       QPointF(128 + 68 * std::sin(angle), 140 - 68 * std::cos(angle)));
        }
    }

    // Hands at ten past ten.
    auto hand = [&](double degrees, double length, double width, QColor colour) {
        double angle = degrees * M_PI / 180;
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(128, 140),
                   QPointF(128 + length * std::sin(angle), 140 - length * std::cos(angle)));
    };
    hand(305, 40, detailed ? 12 : 20, QColor(0x20, 0x20, 0x20));
    hand(60, 58, detailed ? 8 : 16, QColor(0x20, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(QPointF(128, 140), 9, 9);
    p.end();
    return image;
}

} // namespace

std::vector<std::uint8_t> DrawArt(ResourceType type, const std::string& name)
{
    if (type == ResourceType::Bitmap) {
        if (name == "lamp-red")
            return Png(
                Lamp(QColor(0xFF, 0xB0, 0xA8), QColor(0xD8, 0x20, 0x18), QColor(0x78, 0x00, 0x00)));
        if (name == "lamp-green")
            return Png(
                Lamp(QColor(0xC0, 0xFF, 0xB0), QColor(0x28, 0xB0, 0x28), QColor(0x00, 0x58, 0x00)));
        if (name == "header-arrows")
            return Png(HeaderArrows());
        if (name == "toolbar")
            return Png(Toolbar());
    }
    if (type == ResourceType::Icon && name == "alarm-clock") {
        std::vector<std::vector<std::uint8_t>> images;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            images.push_back(Png(AlarmClock(size)));
        return SerializeIconGroup(images);
    }
    return {};
}

} // namespace quellor::rc
