/*
 * Turns the bitmap and icon bytes of a resource set into Qt images. Decode reads one picture
 * through Qt's image loaders, and icons are decoded image by image from their group. For the
 * compiled-in set, each icon id is decoded once and kept for the process. LoadIconPixmap picks one
 * size from those images, and WithMaskColour makes one colour transparent.
 */
#include "ui/framework/ResourceImages.h"

#include "resources/format/ResourceFormats.h"

#include <climits>
#include <map>

namespace quellor {

namespace {

QImage Decode(std::span<const std::uint8_t> bytes)
{
    QImage image;
    // loadFromData takes an int length, so an empty span or one longer than INT_MAX stays a null
    // image.
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX))
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    return image;
}

std::vector<QImage> DecodeIconImages(const ResourceSet& resources, int id)
{
    std::vector<QImage> images;
    auto group = ParseIconGroup(resources.find(ResourceType::Icon, id));
    if (!group)
        return images;
    for (auto bytes : *group) {
        QImage image = Decode(bytes);
        // Images that fail to decode are skipped, so a group may give fewer images than it lists,
        // or none at all.
        if (!image.isNull())
            images.push_back(image);
    }
    return images;
}

// The program icon is asked for by the application and by each window as it opens; its sizes up
// to 256 pixels are decoded once for the process. Only the compiled-in set is kept: it lives as
// long as the process and never changes.
std::vector<QImage> IconImages(const ResourceSet& resources, int id)
{
    if (&resources != &BuiltInResources())
        return DecodeIconImages(resources, id);
    static std::map<int, std::vector<QImage>> decoded;
    auto it = decoded.find(id);
    if (it == decoded.end())
        it = decoded.emplace(id, DecodeIconImages(resources, id)).first;
    return it->second;
}

} // namespace

QImage LoadBitmapImage(const ResourceSet& resources, int id)
{
    return Decode(resources.find(ResourceType::Bitmap, id));
}

QPixmap LoadBitmap(const ResourceSet& resources, int id)
{
    return QPixmap::fromImage(LoadBitmapImage(resources, id));
}

QIcon LoadIcon(const ResourceSet& resources, int id)
{
    QIcon icon;
    for (const QImage& image : IconImages(resources, id))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QPixmap LoadIconPixmap(const ResourceSet& resources, int id, int size)
{
    const QImage* best = nullptr;
    std::vector<QImage> images = IconImages(resources, id);
    // An exact width wins. Otherwise the narrowest wider image is kept: widths 16, 32 and 48 asked
    // for at 24 give 32, scaled down.
    for (const QImage& image : images) {
        if (image.width() == size)
            return QPixmap::fromImage(image);
        if (image.width() > size && (!best || image.width() < best->width()))
            best = &image;
    }
    // With nothing wider, the group's last image is scaled up instead.
    if (!best && !images.empty())
        best = &images.back();
    if (!best)
        return {};
    return QPixmap::fromImage(
        best->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QImage WithMaskColour(const QImage& image, QRgb transparent)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the match by forcing it full on both sides; a matching pixel becomes 0,
    // fully transparent.
    const QRgb key = transparent | 0xFF000000;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000) == key)
                line[x] = 0;
        }
    }
    return out;
}

} // namespace quellor
