/*
 * Finds the Exif orientation of a JPEG and turns decoded pixels upright for it.
 * JpegExifOrientation walks the JPEG segments up to the first Exif APP1 segment and hands its TIFF
 * payload to TiffOrientation. TiffOrientation reads the first directory through TTiffReader. Any
 * failure along the way yields 1, meaning the pixels are shown as stored. UprightImage is
 * independent of the parsing and only needs the value returned.
 */
#include "classlib/pictures/exif_orientation.h"

#include <QTransform>
#include <cstdint>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

// Reads within one segment; every read is checked against its end.
class TTiffReader {
public:
    TTiffReader(const uchar* data, qsizetype size, bool bigEndian) : FData(data), FSize(size), FBig(bigEndian) {}
    // True when n bytes starting at at lie inside the segment. It is written as n <= FSize - at so
    // that the sum cannot overflow. U16 and U32 do no checks of their own, so callers test Has
    // first.
    bool Has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at <= FSize && n <= FSize - at; }
    uint16_t U16(qsizetype at) const
    {
        return FBig ? uint16_t(FData[at] << 8 | FData[at + 1]) : uint16_t(FData[at + 1] << 8 | FData[at]);
    }
    uint32_t U32(qsizetype at) const
    {
        // A four-byte value is built from two 16-bit halves: high half first for big-endian data
        // ("MM"), low half first for little-endian data ("II").
        return FBig ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
    }

private:
    const uchar* FData;
    qsizetype FSize;
    bool FBig;
};

// The orientation in a TIFF header and its first directory; 1 when absent.
int TiffOrientation(const uchar* tiff, qsizetype size)
{
    if (size < 8)
        return 1;
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else
        return 1;
    const TTiffReader r(tiff, size, big);
    if (r.U16(2) != 42)
        return 1;
    // The offset of the first directory is counted from the start of the TIFF header, not from the
    // start of the JPEG.
    const qsizetype ifd = qsizetype(r.U32(4));
    if (!r.Has(ifd, 2))
        return 1;
    const int count = r.U16(ifd);
    for (int i = 0; i < count; ++i) {
        // Each 12-byte entry follows the two-byte count and holds the tag, the type, the value
        // count, then the value or its offset. For example, the third entry of a directory at 8
        // starts at 8 + 2 + 2 * 12 = 34.
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        if (!r.Has(entry, 12))
            return 1;
        if (r.U16(entry) != kOrientationTag)
            continue;
        const uint16_t type = r.U16(entry + 2);
        if (r.U32(entry + 4) < 1)
            return 1;
        // The value lies in the entry itself, first in the four bytes.
        const uint32_t value = type == kTypeShort ? r.U16(entry + 8) : type == kTypeLong ? r.U32(entry + 8) : 0;
        // Types other than SHORT and LONG give 0, and so 1, as do values above 8.
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

} // namespace

int JpegExifOrientation(const QByteArray& jpeg)
{
    const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return 1;
    qsizetype at = 2;
    // The segments before the picture data; the first Exif one counts.
    while (at + 4 <= size) {
        if (d[at] != 0xFF)
            return 1;
        const uchar marker = d[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // Standalone markers (TEM and the restart markers) carry no length field and take only
        // their two bytes.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data, or its end
            return 1;
        // The big-endian length counts its own two bytes but not the marker. A segment at 2 with
        // length 16 ends at 2 + 2 + 16 = 20, where the next marker is looked for.
        const qsizetype length = qsizetype(d[at + 2]) << 8 | d[at + 3];
        if (length < 2 || length > size - at - 2)
            return 1;
        const uchar* payload = d + at + 4;
        const qsizetype payloadSize = length - 2;
        if (marker == 0xE1 && payloadSize >= 6 && QByteArray::fromRawData(reinterpret_cast<const char*>(payload), 6) ==
                                                      QByteArray("Exif\0\0", 6))
            return TiffOrientation(payload + 6, payloadSize - 6);
        at += 2 + length;
    }
    return 1;
}

QImage UprightImage(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        // On Qt's y-down coordinates, rotate(90) turns clockwise on screen. Cases 5 and 7 add a
        // mirror to that quarter turn.
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}
