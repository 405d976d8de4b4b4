#pragma once
// A JPEG's Exif segment, shared by the picture tests and the fuzz seeds.
#include <QByteArray>
#include <cstdint>

namespace TestSupport {

// An Exif segment as a camera writes it: the TIFF header in either byte
// order, a first directory holding a make and the orientation tag.
inline QByteArray ExifSegment(int orientation, bool bigEndian, uint32_t directoryAt = 8)
{
    QByteArray tiff;
    auto u16 = [&](uint16_t v) {
        tiff += bigEndian ? char(v >> 8) : char(v & 0xFF);
        tiff += bigEndian ? char(v & 0xFF) : char(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(bigEndian ? uint16_t(v >> 16) : uint16_t(v & 0xFFFF));
        u16(bigEndian ? uint16_t(v & 0xFFFF) : uint16_t(v >> 16));
    };
    tiff += bigEndian ? "MM" : "II";
    u16(42);
    u32(directoryAt);
    u16(2);
    u16(0x010F); // make: "Tel" in the entry
    u16(2);
    u32(4);
    tiff += QByteArray("Tel\0", 4);
    u16(0x0112);
    u16(3);
    u32(1);
    u16(uint16_t(orientation));
    u16(0);
    u32(0);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

} // namespace TestSupport
