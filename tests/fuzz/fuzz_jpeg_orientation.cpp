// fuzz-layer: tv_classlib
// The Exif orientation of a JPEG from arbitrary bytes: always one of the eight,
// and the picture turned by it keeps its pixels, sides swapped from 5 on.
#include "classlib/pictures/exif_orientation.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int orientation = JpegExifOrientation(bytes);
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
    QImage stored(3, 2, QImage::Format_RGB32);
    stored.fill(Qt::white);
    const QImage upright = UprightImage(stored, orientation);
    if (upright.width() != (orientation >= 5 ? 2 : 3) || upright.height() != (orientation >= 5 ? 3 : 2))
        __builtin_trap();
    return 0;
}
