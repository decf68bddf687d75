#pragma once

#include "resources/format/ResourceSet.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quellor {

// Pictures from the program's resources. A missing or unreadable resource gives a null image,
// pixmap or icon.
QImage LoadBitmapImage(const ResourceSet& resources, int id);
QPixmap LoadBitmap(const ResourceSet& resources, int id);
QIcon LoadIcon(const ResourceSet& resources, int id);
// The icon at one size, from the image of that size or scaled from the next larger one.
QPixmap LoadIconPixmap(const ResourceSet& resources, int id, int size);

// The picture with every pixel of the given colour made transparent, as image lists and
// toolbars treat their mask colour (white for the list lamps, magenta for the arrows).
QImage WithMaskColour(const QImage& image, QRgb transparent);

} // namespace quellor
